/*
 * Paints the four device pictures of the controller track's input page at run time instead of
 * loading them from files. Device picks the size and drawing function for a kind and hands both to
 * PaintPicture, together with the page colour as background. Every drawing function starts from
 * Outline and uses the shared colour constants. All coordinates are fixed pixels chosen for the
 * sizes in Device, so a drawing and its size must change together. The kind None yields an empty
 * wxBitmap.
 */
#include "tracks/MidiCCPictures.h"

#include "widgets/PaintPicture.h"
#include "widgets/PageTabs.h"

namespace MidiCCPictures {

namespace {

const wxColour BODY(55, 55, 55);
const wxColour EDGE(200, 200, 200);
const wxColour DETAIL(150, 150, 150);
const wxColour TEXT(200, 200, 200);

wxFont LabelFont(int points) {
    return wxFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS).Bold());
}

// Sets a 2-pixel EDGE pen and the given fill; every shape drawn until the next pen or brush change
// gets both, which is why the drawing functions switch the pen off before solid details.
void Outline(wxDC& dc, const wxColour& fill) {
    dc.SetPen(wxPen(EDGE, 2));
    dc.SetBrush(wxBrush(fill));
}

void DrawMidi(wxDC& dc) {
    // A five-pin socket beside its name.
    Outline(dc, BODY);
    dc.DrawCircle(48, 48, 40);
    dc.SetBrush(wxBrush(EDGE));
    dc.DrawRectangle(43, 8, 10, 8);  // the key notch
    const wxPoint pins[] = {{22, 50}, {29, 32}, {48, 25}, {67, 32}, {74, 50}};
    // Without a pen each pin is a plain EDGE dot of radius 5, laid on an arc across the upper half
    // of the socket.
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (const wxPoint& pin : pins) dc.DrawCircle(pin, 5);
    dc.SetFont(LabelFont(22));
    dc.SetTextForeground(TEXT);
    dc.DrawText("MIDI", 102, 32);
}

void DrawGameDevice(wxDC& dc) {
    Outline(dc, BODY);
    dc.DrawRoundedRectangle(10, 30, 180, 80, 35);
    dc.DrawEllipse(15, 70, 55, 70);  // the grips
    dc.DrawEllipse(130, 70, 55, 70);
    // The body is painted again 2 pixels inside and without a pen, still in BODY, so the grips'
    // outlines inside the body are covered and body and grips read as one shape.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRoundedRectangle(12, 32, 176, 76, 34);
    // The cross of the direction pad.
    dc.SetBrush(wxBrush(DETAIL));
    dc.DrawRectangle(33, 63, 36, 12);
    dc.DrawRectangle(45, 51, 12, 36);
    // Four buttons in a diamond.
    const wxPoint buttons[] = {{150, 54}, {164, 69}, {150, 84}, {136, 69}};
    for (const wxPoint& button : buttons) dc.DrawCircle(button, 7);
    dc.DrawRoundedRectangle(86, 60, 12, 6, 2);
    dc.DrawRoundedRectangle(102, 60, 12, 6, 2);
    dc.SetPen(wxPen(EDGE, 2));
    dc.DrawLine(100, 30, 100, 5);  // the cable
}

void DrawKeyboard(wxDC& dc) {
    Outline(dc, BODY);
    dc.DrawRoundedRectangle(4, 25, 192, 95, 8);
    dc.SetPen(wxPen(DETAIL, 1));
    dc.SetBrush(wxBrush(wxColour(80, 80, 80)));
    constexpr int KEY = 14;
    constexpr int GAP = 3;
    // The four rows are 17 pixels apart, and each row starts 5 pixels further right; keys are
    // added while they end by x 188. Row 0, starting at 12, gets 10 keys (the last at x 165); row
    // 3, starting at 27, gets 9.
    for (int row = 0; row < 4; ++row) {
        const int y = 34 + row * (KEY + GAP);
        const int indent = 12 + row * 5;
        for (int x = indent; x + KEY <= 188; x += KEY + GAP) dc.DrawRectangle(x, y, KEY, KEY);
    }
    // The space bar takes the slot of a fifth row: y = 34 + 4 × 17 = 102, ending at 116, inside
    // the body's bottom at 120.
    dc.DrawRectangle(52, 34 + 4 * (KEY + GAP), 96, KEY);  // the space bar
    dc.SetPen(wxPen(EDGE, 2));
    dc.DrawLine(100, 25, 100, 3);
}

void DrawMouse(wxDC& dc) {
    Outline(dc, BODY);
    dc.DrawRoundedRectangle(42, 18, 66, 92, 30);
    dc.SetPen(wxPen(DETAIL, 2));
    dc.DrawLine(43, 55, 107, 55);  // between body and buttons
    dc.DrawLine(75, 19, 75, 55);
    dc.SetBrush(wxBrush(EDGE));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRoundedRectangle(71, 27, 9, 20, 4);  // the wheel
    dc.SetPen(wxPen(EDGE, 2));
    dc.DrawLine(75, 18, 75, 2);
}

}  // namespace

// On the input page's colour, so that the pictures sit on it without an edge.
wxBitmap Device(InputPicture kind) {
    // The sizes here must match the coordinates used in each drawing function, or parts of a
    // picture are cut off.
    switch (kind) {
        case InputPicture::Midi:
            return PaintPicture(wxSize(200, 97), PageTabs::PAGE_COLOUR, DrawMidi);
        case InputPicture::GameDevice:
            return PaintPicture(wxSize(200, 145), PageTabs::PAGE_COLOUR, DrawGameDevice);
        case InputPicture::Keyboard:
            return PaintPicture(wxSize(200, 135), PageTabs::PAGE_COLOUR, DrawKeyboard);
        case InputPicture::Mouse:
            return PaintPicture(wxSize(150, 114), PageTabs::PAGE_COLOUR, DrawMouse);
        case InputPicture::None:
            break;
    }
    // Reached for None, and for any value the switch does not name; the default-constructed
    // wxBitmap is not valid (IsOk() is false).
    return wxBitmap();
}

}  // namespace MidiCCPictures
