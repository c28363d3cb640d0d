// Builds a window with one of each control, drawn with pictures made here at
// run time, and writes a screenshot of it (the path is set by the build).

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/stattext.h>

#include "GuiTestSupport.h"
#include "widgets/GButton.h"
#include "widgets/GCurve.h"
#include "widgets/GImage.h"
#include "widgets/GImageSelector.h"
#include "widgets/GKnob.h"
#include "widgets/GMeter.h"
#include "widgets/GNumberBox.h"
#include "widgets/GScrollBar.h"
#include "widgets/GSlider.h"
#include "widgets/TextEdit.h"

namespace {

// Draws a 72 x 27 button face: the rounded rectangle is inset by one pixel so its grey outline
// stays inside the bitmap, and the label is centred from its measured extent; a label 30 wide
// starts at (72 - 30) / 2 = 21.
wxBitmap ButtonPicture(const wxString& label, const wxColour& face) {
    return Drawn(72, 27, wxColour(20, 20, 20), [&](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(120, 120, 120)));
        dc.SetBrush(wxBrush(face));
        dc.DrawRoundedRectangle(1, 1, 70, 25, 5);
        dc.SetTextForeground(*wxWHITE);
        const wxSize t = dc.GetTextExtent(label);
        dc.DrawText(label, (72 - t.x) / 2, (27 - t.y) / 2);
    });
}

// Draws a 45 x 296 track whose outline colour shows focus. The black groove runs from y 12 to 284,
// and ticks fall every 17 rows from 12, so 12 + 17k < 284 gives 16 ticks.
wxBitmap TrackPicture(bool focused) {
    return Drawn(45, 296, wxColour(28, 28, 28), [&](wxDC& dc) {
        dc.SetPen(wxPen(focused ? wxColour(90, 140, 200) : wxColour(60, 60, 60)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, 45, 296);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(20, 12, 5, 272);
        dc.SetPen(wxPen(wxColour(70, 70, 70)));
        for (int y = 12; y < 284; y += 17) dc.DrawLine(8, y, 14, y);
    });
}

// Draws a 31 x 20 thumb in the given colour, with a white line along row 10 and a dark outline
// drawn last so it stays on top.
wxBitmap ThumbPicture(const wxColour& face) {
    return Drawn(31, 20, face, [&](wxDC& dc) {
        dc.SetPen(*wxWHITE_PEN);
        dc.DrawLine(3, 10, 28, 10);
        dc.SetPen(wxPen(wxColour(40, 40, 40)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, 31, 20);
    });
}

// Draws 11 ticks on a 60 x 60 dial around (30, 30), starting at 225 degrees and stepping down 27
// each, so the last is at 225 - 270 = -45 degrees. The sine is subtracted because screen y grows
// downward.
wxBitmap KnobBackground() {
    return Drawn(60, 60, wxColour(28, 28, 28), [](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(90, 90, 90)));
        for (int i = 0; i <= 10; ++i) {
            const double a = (225 - i * 27) * M_PI / 180;
            dc.DrawLine(30 + int(22 * std::cos(a)), 30 - int(22 * std::sin(a)),
                        30 + int(28 * std::cos(a)), 30 - int(28 * std::sin(a)));
        }
    });
}

// Draws a grey disc of radius 16 in the middle of 36 x 36, with a 3-pixel white line from the
// centre to x 31.
wxBitmap KnobPicture() {
    // Magenta (255, 0, 254) is the knob's transparent colour.
    return Drawn(36, 36, wxColour(255, 0, 254), [](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(30, 30, 30)));
        dc.SetBrush(wxBrush(wxColour(110, 110, 115)));
        dc.DrawCircle(18, 18, 16);
        dc.SetPen(wxPen(*wxWHITE, 3));
        dc.DrawLine(18, 18, 31, 18);
    });
}

class GalleryTest : public ControlTest {};

TEST_F(GalleryTest, WindowWithOneOfEachControlIsPaintedAndSaved) {
    // 420 rows leave room for the scroll bar's host panel, which starts at y 360 and is 30 high.
    frame->SetSize(760, 420);
    panel->SetBackgroundColour(wxColour(45, 45, 48));

    new GButton(panel, 1, wxPoint(10, 10), ButtonPicture("OK", wxColour(60, 90, 60)),
                ButtonPicture("OK", wxColour(80, 130, 80)),
                ButtonPicture("OK", wxColour(40, 60, 40)));
    auto* toggled =
        new GButton(panel, 2, wxPoint(90, 10), ButtonPicture("Cancel", wxColour(90, 60, 60)));
    toggled->toggled = false;
    // A GImage shows a fixed picture; here it is a 160 x 27 strip of orange text.
    new GImage(panel, 3, wxPoint(170, 10), Drawn(160, 27, wxColour(20, 20, 20), [](wxDC& dc) {
                   dc.SetTextForeground(wxColour(230, 160, 40));
                   dc.DrawText("Korvadin", 8, 5);
               }));

    auto* meter = new GMeter(panel, 4, wxPoint(10, 50), wxSize(10, 250), false);
    auto* slider = new GSlider(panel, 5, wxPoint(30, 50), 0, "level", TrackPicture(false),
                               TrackPicture(true), ThumbPicture(wxColour(150, 150, 150)),
                               wxBitmap(), wxBitmap(), ThumbPicture(wxColour(200, 170, 90)));
    // With a range of 0 to 200, the value 140 puts the thumb 70% of the way along.
    slider->SetRange(0, 200);
    slider->SetValue(0, 140);
    auto* zones = new GSlider(panel, 6, wxPoint(85, 50), 0, "zones", TrackPicture(true),
                              TrackPicture(true), ThumbPicture(wxColour(150, 150, 150)), wxBitmap(),
                              wxBitmap(), ThumbPicture(wxColour(200, 170, 90)));
    zones->SetRange(0, 127);
    zones->AddThumb();
    zones->focused = true;

    auto* knob =
        new GKnob(panel, 7, wxPoint(140, 50), 0, "pregain", KnobBackground(), KnobPicture());
    knob->SetRange(0, 1000);
    knob->SetValue(700);
    // Called after SetRange and SetValue so that the angle it works out comes from both.
    knob->UpdateAngle();

    auto* number = new GNumberBox(panel, 8, "", wxPoint(140, 120), wxSize(50, 20));
    number->SetRange(1, 127);
    number->SetValue(64);
    new TextEdit(panel, 9, wxPoint(140, 150), wxSize(60, 40),
                 wxTE_MULTILINE | wxTE_CENTRE | wxBORDER_NONE, "Kick");

    // The tile loads its picture from a BMP file, as the strips do.
    const wxString bmp = wxFileName::CreateTempFileName("kvgallery") + ".bmp";
    // Drawn on magenta and saved as a temporary BMP, so the tile goes through its real
    // file-loading path.
    Drawn(60, 60, wxColour(255, 0, 255), [](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(200, 200, 200), 2));
        dc.SetBrush(wxBrush(wxColour(150, 40, 40)));
        dc.DrawEllipse(8, 14, 44, 32);
        dc.SetBrush(wxBrush(wxColour(220, 220, 220)));
        dc.DrawEllipse(8, 10, 44, 20);
    }).SaveFile(bmp, wxBITMAP_TYPE_BMP);
    auto* tile = new GImageSelector(panel, 10, wxPoint(140, 200), wxSize(60, 60));
    tile->SetImagePath(bmp);

    auto* curve = new GCurve(panel, 11, wxPoint(220, 50));
    curve->points = {{0, 200}, {80, 130}, {170, 60}, {250, 0}};
    curve->SetLimiterLow(5);
    curve->SetLimiterHigh(122);
    curve->SetFloor(20);
    curve->SetFloorAmount(50);
    curve->SetCeiling(110);
    curve->SetCeilingAmount(50);

    auto* host = new wxPanel(panel, wxID_ANY, wxPoint(0, 360), wxSize(760, 30));
    host->SetBackgroundColour(wxColour(30, 30, 30));
    auto* content = new wxPanel(host, wxID_ANY, wxPoint(0, 0), wxSize(760, 15));
    auto* bar = new GScrollBar(host, content, 12, 0);
    // Set before the first paint, so the bar's thumb already has its place when the shot is taken.
    bar->SetContentSize(760, 1400);

    frame->Raise();
    frame->Update();
    // 20 rounds of 10 ms sleep and event handling, about 200 ms, let the window system deliver the
    // first paints.
    Settle(20);
    meter->SetLevel(80);  // after the first paints, so that the bar stands in the shot
    meter->Update();
    wxYield();

    // The shot is copied from the screen and not drawn off screen, so the frame must be raised,
    // painted and uncovered by then.
    const wxRect area(panel->GetScreenPosition(), panel->GetClientSize());
    wxBitmap shot(area.GetSize(), 24);
    {
        // The inner block ends the memory DC, which releases the bitmap before it is saved and
        // read.
        wxMemoryDC dc(shot);
        wxScreenDC screen;
        dc.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    ASSERT_TRUE(shot.SaveFile(KV_GALLERY_PNG, wxBITMAP_TYPE_PNG)) << KV_GALLERY_PNG;
    wxRemoveFile(bmp);

    // A few pixels of what was painted: the meter's bottom row, the curve's red
    // limiter band, the scroll thumb's grey.
    const wxPoint m = meter->GetPosition();
    // The shot starts at the panel's client origin, so positions relative to the panel index it
    // directly; y + 249 is the last row of the 250-high meter.
    EXPECT_EQ(PixelOf(shot, m.x + 5, m.y + 249), wxColour(0, 255, 0));
    const wxPoint c = curve->GetPosition();
    EXPECT_EQ(PixelOf(shot, c.x + 120, c.y + 1), wxColour(200, 0, 0));
    // The bar's parent is the host panel and not the panel, so its offset in the shot comes from
    // the difference of screen positions.
    const wxPoint b = bar->GetScreenPosition() - panel->GetScreenPosition();
    EXPECT_EQ(PixelOf(shot, b.x + bar->thumbX + 5, b.y + 7), wxColour(50, 50, 50));
}

}  // namespace
