/*
 * Draws the piano's bitmaps at run time from PianoKeys' geometry, so that the painted keys line up
 * with NoteAt's ranges and with PressedX. Keyboard paints the white keys and their labels, then
 * the black keys over them. Miniature shrinks that bitmap, and PressedKey paints one flat overlay
 * for each key colour.
 */
#include "dialogs/PianoPictures.h"

#include "widgets/PaintPicture.h"
#include "dialogs/PianoKeys.h"

#include <wx/image.h>

namespace PianoPictures {

namespace {
const wxColour LABEL_ROW(30, 30, 30);
const wxColour LABEL_TEXT(200, 200, 200);
const wxColour WHITE_KEY(236, 236, 228);
const wxColour KEY_EDGE(60, 60, 60);
const wxColour BLACK_KEY(20, 20, 20);
const wxColour PRESSED_WHITE(150, 190, 240);
const wxColour PRESSED_BLACK(40, 90, 170);

// Left edges of the white keys within an octave, from its first pixel.
const int WHITE_LEFT[7] = {0, 42, 84, 126, 167, 209, 251};
// The note offset of each white key, matched to WHITE_LEFT by index.
const int WHITE_NOTE[7] = {0, 2, 4, 5, 7, 9, 11};
}  // namespace

wxBitmap Keyboard() {
    using namespace PianoKeys;
    return PaintPicture({WIDTH, HEIGHT}, LABEL_ROW, [&](wxMemoryDC& dc) {
        dc.SetFont(wxFontInfo(8));
        dc.SetTextForeground(LABEL_TEXT);
        const int keyTop = LABEL_BOTTOM + 1;
        for (int octave = 0; octave < OCTAVES; ++octave) {
            // Each octave starts 5 pixels in and steps by 292, the same as PressedX: 5 +
            // WHITE_LEFT[k] equals PRESSED_DX of that white key.
            const int left = 5 + OCTAVE_WIDTH * octave;
            for (int white = 0; white < 7; ++white) {
                const int note = 12 * octave + WHITE_NOTE[white];
                // Notes rise with the index, so the first note past 127 ends the loop; in octave
                // 10 the white keys stop after G.
                if (note >= NOTES) break;
                const int x = left + WHITE_LEFT[white];
                dc.SetPen(wxPen(KEY_EDGE));
                dc.SetBrush(wxBrush(WHITE_KEY));
                // Keys run from row 40 to two pixels short of the bottom, 213 - 40 - 2 = 171 rows
                // high.
                dc.DrawRectangle(x, keyTop, 42, HEIGHT - keyTop - 2);
                const wxString name = NoteName(note);
                const wxSize extent = dc.GetTextExtent(name);
                // C's label sits higher, at y = 8, than the others at 22; each label is centred in
                // the 42-pixel key.
                dc.DrawText(name, x + (42 - extent.x) / 2, white == 0 ? 8 : 22);
            }
            // The black keys are drawn after the white ones so that they cover the white keys'
            // edges. Each sits at its pressed overlay's x and reaches row 133, where NoteAt's
            // upper band ends.
            for (int key : {1, 3, 6, 8, 10}) {
                const int note = 12 * octave + key;
                if (note >= NOTES) break;
                dc.SetPen(wxPen(BLACK_KEY));
                dc.SetBrush(wxBrush(BLACK_KEY));
                dc.DrawRectangle(PressedX(note), keyTop, BLACK_PRESSED_WIDTH,
                                 BLACK_BOTTOM - keyTop + 1);
            }
        }
    });
}

wxBitmap Miniature(const wxBitmap& keyboard) {
    wxImage image = keyboard.ConvertToImage();
    // 590 x 40 is 3128 x 213 divided by about 5.3, which is the dialog's SCALE.
    return wxBitmap(image.Scale(590, 40, wxIMAGE_QUALITY_BOX_AVERAGE));
}

wxBitmap PressedKey(bool black) {
    using namespace PianoKeys;
    const wxSize size = black ? wxSize(BLACK_PRESSED_WIDTH, BLACK_PRESSED_HEIGHT)
                              : wxSize(WHITE_PRESSED_WIDTH, WHITE_PRESSED_HEIGHT);
    return PaintPicture(size, [&](wxMemoryDC& dc) {
        dc.SetPen(wxPen(KEY_EDGE));
        dc.SetBrush(wxBrush(black ? PRESSED_BLACK : PRESSED_WHITE));
        dc.DrawRectangle(wxPoint(0, 0), size);
    });
}

}  // namespace PianoPictures
