/*
 * Paints the built-in pictures of the strips and the track panel at run time: the strip
 * background, the setup button in three looks, the slider groove, the knob and the logo. All but
 * the logo come in a plain and a focused variant. Each picture is a lambda handed to PaintPicture
 * with its size and, for all but the strip, a colour. Fill and Frame set pen and brush themselves
 * before each rectangle, and later steps paint over earlier ones.
 */
#include "tracks/StripPictures.h"

#include "widgets/PaintPicture.h"

#include <wx/font.h>

namespace StripPictures {

namespace {

const wxColour STRIP_FACE(58, 60, 64);
const wxColour STRIP_EDGE(34, 35, 38);
const wxColour STRIP_LIGHT(84, 87, 92);
const wxColour FOCUS_ACCENT(232, 140, 40);
const wxColour NAME_WELL(25, 25, 25);
const wxColour TEXT_LIGHT(220, 220, 220);

// Where the strip's name field and picture tile sit: the picture frames them.
// The meters sit elsewhere on the two kinds of strip and draw their own well.
const wxRect NAME_FRAME(10, 28, 65, 41);
// The frame around the strip's picture tile; its inside is left unpainted.
const wxRect TILE_FRAME(9, 105, 64, 64);

// Pen and brush share the colour, so the rectangle covers exactly the given area with no outline
// of another colour.
void Fill(wxDC& dc, const wxRect& area, const wxColour& colour) {
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(area);
}

// The transparent brush leaves the inside as painted before; only the one-pixel outline is drawn.
void Frame(wxDC& dc, const wxRect& area, const wxColour& colour) {
    dc.SetPen(wxPen(colour));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(area);
}

}  // namespace

// The strip picture gets no colour argument; the first fill paints the whole 85 x 510 face itself.
wxBitmap Strip(bool focused) {
    return PaintPicture({STRIP_PICTURE_WIDTH, STRIP_HEIGHT}, [&](wxMemoryDC& dc) {
        const wxColour face = focused ? wxColour(68, 70, 76) : STRIP_FACE;
        Fill(dc, wxRect(0, 0, STRIP_PICTURE_WIDTH, STRIP_HEIGHT), face);
        // A raised edge on the left, a shadow on the right: strips touch each other.
        Fill(dc, wxRect(0, 0, 1, STRIP_HEIGHT), STRIP_LIGHT);
        // The shadow takes columns 80 and 81, the last two of the 82 the strip shows; columns 82
        // to 84 keep the face colour.
        Fill(dc, wxRect(80, 0, 2, STRIP_HEIGHT), STRIP_EDGE);
        // The top band carries the focus look.
        Fill(dc, wxRect(1, 0, 79, 20), focused ? FOCUS_ACCENT : wxColour(44, 46, 50));
        // A thinner stripe inside the top band, lighter than the band in both states.
        Fill(dc, wxRect(6, 8, 68, 4), focused ? wxColour(255, 200, 120) : wxColour(70, 72, 78));
        Frame(dc, NAME_FRAME, focused ? FOCUS_ACCENT : STRIP_EDGE);
        // The well sits one pixel inside the frame so the frame stays visible: the 65 x 41 frame
        // at (10, 28) gives a 63 x 39 well at (11, 29).
        Fill(
            dc,
            wxRect(NAME_FRAME.x + 1, NAME_FRAME.y + 1, NAME_FRAME.width - 2, NAME_FRAME.height - 2),
            NAME_WELL);
        Frame(dc, TILE_FRAME, focused ? FOCUS_ACCENT : STRIP_EDGE);
        // A foot band closes the strip.
        Fill(dc, wxRect(1, STRIP_HEIGHT - 30, 79, 30), wxColour(44, 46, 50));
        dc.SetPen(wxPen(focused ? FOCUS_ACCENT : STRIP_LIGHT));
        dc.DrawLine(6, STRIP_HEIGHT - 16, 74, STRIP_HEIGHT - 16);
    });
}

// Six bitmaps per strip come from this: three looks, each plain and focused. The colour given
// matches the strip face of the same focus state, as seen around the rounded body's corners.
wxBitmap SetupButton(ButtonLook look, bool focused) {
    return PaintPicture({BUTTON_WIDTH, BUTTON_HEIGHT}, focused ? wxColour(68, 70, 76) : STRIP_FACE,
                        [&](wxMemoryDC& dc) {
                            wxColour body = look == ButtonLook::Hover     ? wxColour(96, 100, 108)
                                            : look == ButtonLook::Pressed ? wxColour(40, 42, 46)
                                                                          : wxColour(78, 81, 88);
                            dc.SetPen(wxPen(focused ? FOCUS_ACCENT : STRIP_EDGE));
                            dc.SetBrush(wxBrush(body));
                            dc.DrawRoundedRectangle(1, 1, BUTTON_WIDTH - 2, BUTTON_HEIGHT - 2, 4);
                            dc.SetFont(wxFont(wxFontInfo(10).Bold()));
                            dc.SetTextForeground(focused ? wxColour(255, 210, 150) : TEXT_LIGHT);
                            const wxString label = "Setup";
                            const wxSize extent = dc.GetTextExtent(label);
                            // The pressed look moves the label one pixel right and down; otherwise
                            // it is centred, e.g. a 40-pixel-wide label starts at (72 - 40) / 2 =
                            // 16.
                            const int shift = look == ButtonLook::Pressed ? 1 : 0;
                            dc.DrawText(label, (BUTTON_WIDTH - extent.x) / 2 + shift,
                                        (BUTTON_HEIGHT - extent.y) / 2 + shift);
                        });
}

wxBitmap SliderGroove(bool focused) {
    return PaintPicture(
        {SLIDER_WIDTH, SLIDER_HEIGHT}, focused ? wxColour(68, 70, 76) : STRIP_FACE,
        [&](wxMemoryDC& dc) {
            // Scale marks left of the groove, every tenth of the range.
            dc.SetPen(wxPen(focused ? FOCUS_ACCENT : STRIP_LIGHT));
            // The marks span only the range the knob's centre line can reach: with a knob of 34
            // that is rows 17 to 279.
            const int top = KNOB_HEIGHT / 2, bottom = SLIDER_HEIGHT - KNOB_HEIGHT / 2;
            for (int mark = 0; mark <= 10; ++mark) {
                // Mark 5 falls at 17 + 262 * 5 / 10 = 148; marks 0, 5 and 10 are the long ones.
                const int y = top + (bottom - top) * mark / 10;
                const int length = mark % 5 == 0 ? 10 : 6;
                dc.DrawLine(4, y, 4 + length, y);
            }
            // The groove the knob runs in.
            Fill(dc, wxRect(SLIDER_WIDTH / 2 - 2, top, 5, bottom - top), wxColour(18, 18, 20));
            Fill(dc, wxRect(SLIDER_WIDTH / 2 - 1, top + 1, 3, bottom - top - 2),
                 focused ? wxColour(120, 72, 20) : wxColour(44, 46, 50));
        });
}

wxBitmap Knob(bool focused) {
    // A one-pixel border in the given colour around a grey body, lighter in the top six rows and
    // darker in the bottom six.
    return PaintPicture({KNOB_WIDTH, KNOB_HEIGHT}, wxColour(30, 30, 32), [&](wxMemoryDC& dc) {
        Fill(dc, wxRect(1, 1, KNOB_WIDTH - 2, KNOB_HEIGHT - 2), wxColour(150, 152, 158));
        Fill(dc, wxRect(1, 1, KNOB_WIDTH - 2, 6), wxColour(190, 192, 198));
        Fill(dc, wxRect(1, KNOB_HEIGHT - 7, KNOB_WIDTH - 2, 6), wxColour(110, 112, 118));
        // The line that marks the value.
        Fill(dc, wxRect(1, KNOB_HEIGHT / 2 - 1, KNOB_WIDTH - 2, 3),
             focused ? FOCUS_ACCENT : wxColour(30, 30, 32));
    });
}

// The text goes on twice: a dark copy three pixels right and down as a shadow, then the light copy
// over it, then an accent bar 318 pixels wide near the bottom.
wxBitmap PanelLogo() {
    return PaintPicture({LOGO_WIDTH, LOGO_HEIGHT}, PANEL_GREY, [&](wxMemoryDC& dc) {
        dc.SetFont(wxFont(wxFontInfo(40).Bold().Family(wxFONTFAMILY_SWISS)));
        dc.SetTextForeground(wxColour(70, 70, 70));
        dc.DrawText("Korvadin", 6, 8);
        dc.SetTextForeground(wxColour(150, 150, 150));
        dc.DrawText("Korvadin", 3, 5);
        Fill(dc, wxRect(4, LOGO_HEIGHT - 12, LOGO_WIDTH - 40, 4), FOCUS_ACCENT);
    });
}

}  // namespace StripPictures
