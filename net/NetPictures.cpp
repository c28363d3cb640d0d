/*
 * Draws the error window's picture at run time and derives a button face's hover and pressed looks
 * by changing its lightness. DialogPictures::Face falls back to a plain bitmap of the asked size
 * when no face maker was handed in, so the layout keeps its sizes.
 */
#include "net/NetPictures.h"

#include "widgets/PaintPicture.h"

#include <wx/image.h>

namespace {

const wxColour BACKGROUND(50, 50, 50);
const wxColour SIGN(200, 50, 40);
const wxColour TEXT_LIGHT(235, 235, 235);
constexpr int LIGHTER = 130;
constexpr int DARKER = 75;

wxBitmap ChangeLightness(const wxBitmap& face, int amount) {
    // An invalid bitmap is handed back as it is instead of being converted to an image;
    // wxImage::ChangeLightness lightens above 100 and darkens below, so LIGHTER gives the hover
    // look and DARKER the pressed one.
    if (!face.IsOk()) return face;
    return wxBitmap(face.ConvertToImage().ChangeLightness(amount));
}

}  // namespace

wxBitmap DialogPictures::Face(const wxString& label, int width, int height) const {
    return buttonFace ? buttonFace(label, width, height) : wxBitmap(width, height);
}

namespace NetPictures {

wxBitmap ErrorPicture() {
    return PaintSmoothPicture({ERROR_WIDTH, ERROR_HEIGHT}, BACKGROUND, [](wxGraphicsContext& gc) {
        // A warning triangle with an exclamation mark.
        const double cx = ERROR_WIDTH / 2.0, top = 18, size = 110;
        wxGraphicsPath triangle = gc.CreatePath();
        // With cx = 376 / 2 = 188, top 18 and size 110, the apex is at (188, 18) and the base runs
        // from about x 124.2 to 251.8 at y 128.
        triangle.MoveToPoint(cx, top);
        triangle.AddLineToPoint(cx + size * 0.58, top + size);
        triangle.AddLineToPoint(cx - size * 0.58, top + size);
        triangle.CloseSubpath();
        gc.SetPen(wxPen(TEXT_LIGHT, 3));
        gc.SetBrush(wxBrush(SIGN));
        gc.DrawPath(triangle);
        gc.SetPen(*wxTRANSPARENT_PEN);
        gc.SetBrush(wxBrush(TEXT_LIGHT));
        // The bar spans y 50 to 96 and the dot y 102 to 116, so both stay inside the triangle,
        // whose base is at y 128.
        gc.DrawRoundedRectangle(cx - 6, top + 32, 12, 46, 5);
        gc.DrawEllipse(cx - 7, top + 84, 14, 14);

        gc.SetFont(wxFont(wxFontInfo(15).Family(wxFONTFAMILY_SWISS).Bold()), TEXT_LIGHT);
        const wxString title = "Sorry, Korvadin crashed.";
        double w, h, descent, leading;
        gc.GetTextExtent(title, &w, &h, &descent, &leading);
        // Each text is centred by its measured width; the title at y 148 sits below the triangle's
        // base.
        gc.DrawText(title, (ERROR_WIDTH - w) / 2, 148);
        gc.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)), TEXT_LIGHT);
        const wxString apology[] = {"Please send us the error report, so that",
                                    "we can find what went wrong and mend it."};
        double y = 186;
        for (const wxString& line : apology) {
            gc.GetTextExtent(line, &w, &h, &descent, &leading);
            gc.DrawText(line, (ERROR_WIDTH - w) / 2, y);
            // Each apology line moves down by its own height plus a 6-pixel gap.
            y += h + 6;
        }
    });
}

wxBitmap Lighter(const wxBitmap& face) {
    return ChangeLightness(face, LIGHTER);
}

wxBitmap Darker(const wxBitmap& face) {
    return ChangeLightness(face, DARKER);
}

}  // namespace NetPictures
