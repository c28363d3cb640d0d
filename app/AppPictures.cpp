#include "app/AppPictures.h"

#include "widgets/PaintPicture.h"

#include <algorithm>

namespace {

// The program's colours: dark panels like the main window, an amber accent
// for the drum head.
const wxColour PANEL_DARK(50, 50, 50);
const wxColour PANEL_MID(90, 90, 90);
const wxColour ACCENT(240, 160, 40);
const wxColour TEXT_LIGHT(235, 235, 235);

// A drum seen from above: shell, head and a stick mark, centred at (cx, cy).
void DrawDrum(wxGraphicsContext& gc, double cx, double cy, double radius) {
    gc.SetPen(wxPen(TEXT_LIGHT, std::max(1, int(radius / 8))));
    gc.SetBrush(wxBrush(ACCENT));
    gc.DrawEllipse(cx - radius, cy - radius, 2 * radius, 2 * radius);
    gc.SetPen(wxPen(PANEL_DARK, std::max(1, int(radius / 10))));
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    const double inner = radius * 0.62;
    gc.DrawEllipse(cx - inner, cy - inner, 2 * inner, 2 * inner);
    gc.SetBrush(wxBrush(PANEL_DARK));
    const double dot = radius * 0.18;
    gc.DrawEllipse(cx - dot, cy - dot, 2 * dot, 2 * dot);
}

// The name in the largest bold type up to 62 % of the height that still fits
// the width: the desktop's font sizes differ, and a cut name looks broken.
void DrawWordmark(wxGraphicsContext& gc, double x, double y, double height, double maxWidth) {
    double w = 0, h = 0, descent, leading;
    for (int points = int(height * 0.62); points >= 6; --points) {
        gc.SetFont(wxFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS).Bold()), TEXT_LIGHT);
        gc.GetTextExtent("Korvadin", &w, &h, &descent, &leading);
        if (w <= maxWidth) break;
    }
    gc.DrawText("Korvadin", x, y + (height - h) / 2);
}

}  // namespace

namespace AppPictures {

wxBitmap Logo() {
    return PaintSmoothPicture({LOGO_WIDTH, LOGO_HEIGHT}, PANEL_MID, [](wxGraphicsContext& gc) {
        DrawDrum(gc, 24, LOGO_HEIGHT / 2.0, 19);
        DrawWordmark(gc, 52, 0, LOGO_HEIGHT, LOGO_WIDTH - 52 - 4);
    });
}

wxBitmap Splash(const wxString& version) {
    return PaintSmoothPicture(
        {SPLASH_WIDTH, SPLASH_HEIGHT}, PANEL_DARK, [&](wxGraphicsContext& gc) {
            // Concentric rings spreading from a hit, right of the name.
            for (int ring = 0; ring < 5; ++ring) {
                const double r = 40 + ring * 22;
                gc.SetPen(wxPen(
                    wxColour(ACCENT.Red(), ACCENT.Green(), ACCENT.Blue(), 200 - ring * 35), 3));
                gc.SetBrush(*wxTRANSPARENT_BRUSH);
                gc.DrawEllipse(450 - r, 111 - r, 2 * r, 2 * r);
            }
            DrawDrum(gc, 450, 111, 34);
            DrawWordmark(gc, 36, 44, 80, 450 - 34 - 36 - 8);
            gc.SetFont(wxFont(wxFontInfo(13).Family(wxFONTFAMILY_SWISS)), TEXT_LIGHT);
            gc.DrawText("Drum hits into MIDI", 40, 140);
            gc.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)), wxColour(180, 180, 180));
            gc.DrawText("Version " + version, 40, 190);
        });
}

wxIcon AppIcon() {
    wxBitmap bitmap =
        PaintSmoothPicture({ICON_SIZE, ICON_SIZE}, PANEL_DARK, [](wxGraphicsContext& gc) {
            DrawDrum(gc, ICON_SIZE / 2.0, ICON_SIZE / 2.0, ICON_SIZE / 2.0 - 2);
        });
    wxIcon icon;
    icon.CopyFromBitmap(bitmap);
    return icon;
}

wxBitmap ButtonFace(const wxString& label, int width, int height) {
    return PaintSmoothPicture({width, height}, PANEL_DARK, [&](wxGraphicsContext& gc) {
        gc.SetPen(wxPen(PANEL_MID, 1));
        gc.SetBrush(*wxTRANSPARENT_BRUSH);
        gc.DrawRectangle(0.5, 0.5, width - 1, height - 1);
        gc.SetFont(wxFont(wxFontInfo(std::max(7, height * 2 / 5)).Family(wxFONTFAMILY_SWISS)),
                   TEXT_LIGHT);
        double w, h, descent, leading;
        gc.GetTextExtent(label, &w, &h, &descent, &leading);
        gc.DrawText(label, (width - w) / 2, (height - h) / 2);
    });
}

}  // namespace AppPictures
