#include "tracks/TriggerPictures.h"

#include "widgets/GKnob.h"

#include <map>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/font.h>
#include <wx/module.h>

namespace TriggerPictures {

namespace {

const wxColour TEXT_LIGHT(215, 215, 215);
const wxColour EDGE_DARK(20, 20, 20);
const wxColour TAB_FACE(55, 57, 62);

// The pre-gain knob: a round knob turning inside a ring of the background.
// The knob draws its picture from a fixed corner, so the ring's centre is
// that corner plus half the picture.
constexpr int KNOB_SIZE = 25;
constexpr int KNOB_RADIUS = 11;
constexpr int KNOB_RING_RADIUS = 17;
const wxPoint KNOB_CENTRE(GKnob::DRAW_X + KNOB_SIZE / 2, GKnob::DRAW_Y + KNOB_SIZE / 2);
const wxColour KNOB_MASK(255, 0, 254);  // the colour the knob leaves transparent

// A picture of the size, filled with the colour, with a memory context on it.
struct Canvas {
    wxBitmap picture;
    wxMemoryDC dc;
    Canvas(const wxSize& size, const wxColour& background) : picture(size.x, size.y) {
        dc.SelectObject(picture);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
    }
    wxBitmap Done() {
        dc.SelectObject(wxNullBitmap);
        return picture;
    }
    void Box(const wxRect& area, const wxColour& fill, const wxColour& edge, int radius = 0) {
        dc.SetPen(wxPen(edge));
        dc.SetBrush(wxBrush(fill));
        if (radius > 0)
            dc.DrawRoundedRectangle(area, radius);
        else
            dc.DrawRectangle(area);
    }
    void Text(const wxString& text, const wxRect& area, const wxColour& colour, int points,
              bool bold = true) {
        wxFontInfo info(points);
        info.Family(wxFONTFAMILY_SWISS);
        if (bold) info.Bold();
        dc.SetFont(wxFont(info));
        dc.SetTextForeground(colour);
        dc.DrawLabel(text, area, wxALIGN_CENTRE);
    }
};

wxColour ButtonFace(Look look) {
    switch (look) {
        case Look::Hover:
            return wxColour(92, 96, 104);
        case Look::Pressed:
            return wxColour(38, 40, 44);
        default:
            return wxColour(72, 75, 82);
    }
}

// ---- The drawings ----

wxBitmap DrawTab(const wxString& label, const wxSize& size, bool selected, bool hover) {
    Canvas c(size, WINDOW_BACKGROUND);
    const wxColour face = selected ? PAGE_BACKGROUND : hover ? wxColour(75, 78, 85) : TAB_FACE;
    c.Box(wxRect(0, 0, size.x, size.y + 4), face, selected ? PAGE_BACKGROUND : EDGE_DARK, 5);
    c.Text(label, wxRect(wxPoint(0, 0), size),
           selected ? SELECTED_TEXT
           : hover  ? *wxWHITE
                    : TEXT_LIGHT,
           10);
    return c.Done();
}

wxBitmap DrawButton(const wxString& label, const wxSize& size, Look look) {
    Canvas c(size, PAGE_BACKGROUND);
    c.Box(wxRect(wxPoint(0, 0), size), ButtonFace(look), EDGE_DARK, 4);
    const int shift = look == Look::Pressed ? 1 : 0;
    c.Text(label, wxRect(shift, shift, size.x, size.y), look == Look::Hover ? *wxWHITE : TEXT_LIGHT,
           9);
    return c.Done();
}

wxBitmap DrawFolder(Look look) {
    Canvas c(wxSize(40, 37), PAGE_BACKGROUND);
    const wxColour body = look == Look::Hover     ? wxColour(240, 200, 90)
                          : look == Look::Pressed ? wxColour(170, 130, 40)
                                                  : wxColour(215, 170, 60);
    c.Box(wxRect(4, 6, 14, 6), body, EDGE_DARK, 2);
    c.Box(wxRect(4, 10, 32, 22), body, EDGE_DARK, 2);
    return c.Done();
}

wxBitmap DrawInput(InputKind kind) {
    switch (kind) {
        case InputKind::Keyboard: {
            Canvas c(wxSize(200, 135), PAGE_BACKGROUND);
            c.Box(wxRect(5, 25, 190, 90), wxColour(50, 50, 54), EDGE_DARK, 8);
            for (int row = 0; row < 4; ++row)
                for (int key = 0; key < 12 - (row == 3 ? 8 : 0); ++key)
                    c.Box(wxRect(15 + key * 14 + row * 4, 35 + row * 18, 12, 14),
                          wxColour(200, 200, 205), EDGE_DARK, 2);
            c.Box(wxRect(70, 89, 60, 14), wxColour(200, 200, 205), EDGE_DARK, 2);
            c.Text("Keyboard", wxRect(0, 117, 200, 16), TEXT_LIGHT, 9);
            return c.Done();
        }
        case InputKind::Audio: {
            Canvas c(wxSize(216, 108), PAGE_BACKGROUND);
            c.Box(wxRect(5, 10, 206, 70), wxColour(40, 42, 46), EDGE_DARK, 6);
            c.dc.SetPen(wxPen(wxColour(120, 220, 120), 2));
            int lastY = 45;
            for (int x = 12; x < 204; x += 4) {
                const int y = 45 + static_cast<int>((x % 37 - 18) * (204 - x) / 120);
                c.dc.DrawLine(x - 4, lastY, x, y);
                lastY = y;
            }
            c.Text("Audio", wxRect(0, 86, 216, 18), TEXT_LIGHT, 9);
            return c.Done();
        }
        case InputKind::Midi: {
            Canvas c(wxSize(200, 97), PAGE_BACKGROUND);
            c.dc.SetPen(wxPen(EDGE_DARK, 2));
            c.dc.SetBrush(wxBrush(wxColour(45, 45, 50)));
            c.dc.DrawCircle(100, 40, 34);
            c.dc.SetBrush(wxBrush(wxColour(200, 200, 205)));
            const wxPoint pins[] = {{78, 40}, {84, 24}, {100, 18}, {116, 24}, {122, 40}};
            for (const wxPoint& pin : pins) c.dc.DrawCircle(pin, 4);
            c.Box(wxRect(94, 66, 12, 6), wxColour(200, 200, 205), EDGE_DARK);
            c.Text("Midi", wxRect(0, 78, 200, 18), TEXT_LIGHT, 9);
            return c.Done();
        }
        case InputKind::Joystick:
        default: {
            Canvas c(wxSize(200, 145), PAGE_BACKGROUND);
            c.Box(wxRect(50, 95, 100, 30), wxColour(45, 45, 50), EDGE_DARK, 6);
            c.Box(wxRect(96, 30, 8, 66), wxColour(160, 160, 165), EDGE_DARK);
            c.dc.SetPen(wxPen(EDGE_DARK));
            c.dc.SetBrush(wxBrush(wxColour(200, 40, 40)));
            c.dc.DrawCircle(100, 28, 14);
            c.dc.DrawCircle(130, 106, 6);
            c.Text("Joystick", wxRect(0, 127, 200, 16), TEXT_LIGHT, 9);
            return c.Done();
        }
    }
}

wxBitmap DrawSliderTrack(const wxSize& size, const wxString& caption, bool focused) {
    Canvas c(size, PAGE_BACKGROUND);
    const int middle = size.x / 2;
    c.Box(wxRect(middle - 2, 4, 5, size.y - 8), focused ? wxColour(60, 60, 70) : EDGE_DARK,
          EDGE_DARK);
    // The caption runs down the left edge, one letter under the other, in
    // light letters beside the thumbs, which run down the middle.
    c.dc.SetFont(wxFont(wxFontInfo(7).Family(wxFONTFAMILY_SWISS).Bold()));
    c.dc.SetTextForeground(TEXT_LIGHT);
    const int step = caption.length() > 0 ? std::min(12, (size.y - 16) / int(caption.length())) : 0;
    const int side = size.x >= 24 ? 0 : -100;  // narrow tracks carry no caption
    for (size_t k = 0; k < caption.length(); ++k)
        if (side >= 0) c.dc.DrawText(caption.Mid(k, 1), side, 8 + int(k) * step);
    return c.Done();
}

wxBitmap DrawSliderThumb(const wxSize& size, bool reddish, bool focused) {
    Canvas c(size, PAGE_BACKGROUND);
    wxColour face = reddish ? wxColour(190, 70, 60) : wxColour(180, 182, 188);
    if (focused) face = reddish ? wxColour(240, 110, 90) : wxColour(235, 235, 240);
    c.Box(wxRect(wxPoint(0, 0), size), face, EDGE_DARK, 2);
    c.dc.SetPen(wxPen(EDGE_DARK));
    c.dc.DrawLine(2, size.y / 2, size.x - 2, size.y / 2);
    return c.Done();
}

wxBitmap DrawKnobBackground() {
    Canvas c(wxSize(45, 50), PAGE_BACKGROUND);
    c.Text("Pre Gain", wxRect(0, 0, 45, 10), wxColour(40, 40, 40), 6);
    c.dc.SetPen(wxPen(wxColour(60, 60, 60)));
    c.dc.SetBrush(*wxTRANSPARENT_BRUSH);
    c.dc.DrawCircle(KNOB_CENTRE, KNOB_RING_RADIUS);
    return c.Done();
}

wxBitmap DrawKnob() {
    // Drawn pixel by pixel so that no smoothed edge mixes the mask colour
    // into the knob: what is not knob stays fully transparent.
    const wxColour face(60, 62, 68), pointer(230, 150, 50);
    wxImage image(KNOB_SIZE, KNOB_SIZE);
    const int middle = KNOB_SIZE / 2;  // the point the knob turns about
    for (int y = 0; y < KNOB_SIZE; ++y)
        for (int x = 0; x < KNOB_SIZE; ++x) {
            const int dx = x - middle, dy = y - middle;
            const int squared = dx * dx + dy * dy;
            wxColour ink = KNOB_MASK;
            if (squared <= KNOB_RADIUS * KNOB_RADIUS) ink = face;
            if (squared > (KNOB_RADIUS - 1) * (KNOB_RADIUS - 1) && ink == face) ink = EDGE_DARK;
            // The pointer rests at 9 o'clock: the knob's turn for the value 0
            // (7.07 radians, anticlockwise) brings it to 7:30, the middle of
            // the range to 12 o'clock and the maximum to 4:30.
            if (dx <= 0 && dx >= 3 - KNOB_RADIUS && dy >= -1 && dy <= 1) ink = pointer;
            image.SetRGB(x, y, ink.Red(), ink.Green(), ink.Blue());
        }
    // No mask of its own: the knob masks the colour when it draws the turn.
    return wxBitmap(image);
}

wxBitmap DrawBorder(const wxSize& size) {
    Canvas c(size, PAGE_BACKGROUND);
    return c.Done();
}

// Every settings window shows the same pictures, and live mode builds a
// window per track: each picture is drawn once and then shared (copies of a
// picture share its pixels; nothing draws into them). The store empties when
// wxWidgets shuts down, while the window system is still there.
class SharedPictures : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override { store.clear(); }

    template <class Draw>
    static wxBitmap Get(const wxString& key, Draw draw) {
        auto found = store.find(key);
        if (found == store.end()) found = store.emplace(key, draw()).first;
        return found->second;
    }

private:
    static inline std::map<wxString, wxBitmap> store;
    wxDECLARE_DYNAMIC_CLASS(SharedPictures);
};
wxIMPLEMENT_DYNAMIC_CLASS(SharedPictures, wxModule);

wxString Key(const char* kind, const wxString& label, const wxSize& size, int look) {
    return wxString::Format("%s|%dx%d|%d|", kind, size.x, size.y, look) + label;
}

}  // namespace

wxBitmap TabPicture(const wxString& label, const wxSize& size, bool selected, bool hover) {
    return SharedPictures::Get(Key("tab", label, size, selected * 2 + hover),
                               [&] { return DrawTab(label, size, selected, hover); });
}

wxBitmap Button(const wxString& label, const wxSize& size, Look look) {
    return SharedPictures::Get(Key("button", label, size, static_cast<int>(look)),
                               [&] { return DrawButton(label, size, look); });
}

wxBitmap Folder(Look look) {
    return SharedPictures::Get(Key("folder", "", wxSize(), static_cast<int>(look)),
                               [&] { return DrawFolder(look); });
}

wxBitmap Input(InputKind kind) {
    return SharedPictures::Get(Key("input", "", wxSize(), static_cast<int>(kind)),
                               [&] { return DrawInput(kind); });
}

wxBitmap SliderTrackPicture(const wxSize& size, const wxString& caption, bool focused) {
    return SharedPictures::Get(Key("track", caption, size, focused),
                               [&] { return DrawSliderTrack(size, caption, focused); });
}

wxBitmap SliderThumb(const wxSize& size, bool reddish, bool focused) {
    return SharedPictures::Get(Key("thumb", "", size, reddish * 2 + focused),
                               [&] { return DrawSliderThumb(size, reddish, focused); });
}

wxBitmap KnobBackground() {
    return SharedPictures::Get(Key("knob background", "", wxSize(), 0), DrawKnobBackground);
}

wxBitmap Knob() {
    return SharedPictures::Get(Key("knob", "", wxSize(), 0), DrawKnob);
}

wxBitmap Border(const wxSize& size) {
    return SharedPictures::Get(Key("border", "", size, 0), [&] { return DrawBorder(size); });
}

}  // namespace TriggerPictures
