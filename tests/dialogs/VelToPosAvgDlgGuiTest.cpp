// The velocity and position average view over a multi-zone pad whose hits
// go through Process::Send, so the engine fills the rings the view reads:
// the dots it draws, the points its curve takes and its once-a-second redraw
// on the GUI clock.

#include "dialogs/VelToPosAvgDlg.h"
#include "tests/engine/EngineFixture.h"
#include "tests/widgets/GuiTestSupport.h"
#include "WindowShot.h"
#include "widgets/GCurve.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int FIRST_INPUT_NOTE = 38;  // zone z listens to note 38 + 2z
const wxColour RED(200, 0, 0);
const wxColour BLUE(0, 0, 200);

class AverageViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TrackRecord& pad = AddTrigger(0);
        pad.zoneCount = 2;
        for (int zone = 0; zone < 2; ++zone) {
            pad.inputId[zone] = MidiInput(0, FIRST_INPUT_NOTE + 2 * zone);
            pad.noteOff[zone] = false;
        }
        clock.Stop();
        clock.SetTimeSource(time.Source());
        strip = new wxFrame(nullptr, wxID_ANY, "strip", wxPoint(0, 0), wxSize(82, 510));
        view = new VelToPosAvgDlg(
            strip, [this] { return found ? &store->tracks[1] : nullptr; }, clock);
    }
    void TearDown() override {
        strip->Destroy();
        wxTheApp->ProcessIdle();
        EngineTest::TearDown();
    }

    // One resolved hit: both zones report at once.
    void Hit(bool rim, int head, int edge) {
        store->tracks[1].lastZoneIsRim = rim;
        Advance(100);
        Midi({0x99, FIRST_INPUT_NOTE, static_cast<unsigned char>(head)});
        Midi({0x99, FIRST_INPUT_NOTE + 2, static_cast<unsigned char>(edge)});
    }
    // The view drawn into a picture of its size.
    wxBitmap Picture() {
        return Drawn(500, 300, *wxWHITE, [this](wxDC& dc) { view->Draw(dc); });
    }
    // Every pixel of the plot that is neither white nor an axis, as (x, y, colour).
    static std::vector<std::string> Dots(const wxBitmap& picture) {
        const wxImage image = picture.ConvertToImage();
        std::vector<std::string> dots;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 500; ++x) {
                if (x >= 160 && y >= 20 && x < 410 && y < 220) continue;  // the curve's place
                const wxColour c(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
                if (c == *wxWHITE || c == *wxBLACK) continue;
                dots.push_back(std::to_string(x) + "," + std::to_string(y) +
                               (c == RED    ? " red"
                                : c == BLUE ? " blue"
                                            : " other"));
            }
        return dots;
    }

    SteppedTime time{5000};
    GuiClock clock;
    wxFrame* strip = nullptr;
    VelToPosAvgDlg* view = nullptr;
    bool found = true;
};

TEST_F(AverageViewTest, WithoutResolvedHitsOnlyTheAxesShow) {
    EXPECT_EQ(view->GetTitle(), "Velocity / Position Average");
    EXPECT_EQ(view->GetClientSize(), wxSize(500, 300));
    EXPECT_EQ(view->GetParent(), strip);
    EXPECT_EQ(view->Curve()->GetPosition(), wxPoint(160, 20));
    const wxBitmap picture = Picture();
    EXPECT_TRUE(Dots(picture).empty());
    for (int i = 20; i <= 146; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PixelOf(picture, 20, i), *wxBLACK);
        EXPECT_EQ(PixelOf(picture, i + 1, 147), *wxBLACK);
    }
    EXPECT_EQ(PixelOf(picture, 21, 146), *wxWHITE);
    EXPECT_EQ(view->Curve()->points, (std::vector<wxPoint>{{0, 200}, {250, 0}}));

    // A track that is gone draws the same.
    found = false;
    EXPECT_TRUE(Dots(Picture()).empty());
}

TEST_F(AverageViewTest, DotsShowTheAveragesOfTheResolvedHits) {
    Hit(true, 100, 50);   // velocity 100 at position 63
    Hit(false, 100, 50);  // velocity 100 at position 31
    Hit(false, 50, 100);  // velocity 100 at position 96
    Hit(false, 80, 80);   // velocity 80 at position 64
    // Red at x = 21 + velocity, y = 19 + average position; blue at
    // x = 21 + position, y = 19 + average velocity.
    std::vector<std::string> expected = {"52,119 blue", "84,119 blue",  "85,99 blue",
                                         "101,83 red",  "117,119 blue", "121,82 red"};
    std::vector<std::string> dots = Dots(Picture());
    std::sort(dots.begin(), dots.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a) < std::stoi(b);
    });
    EXPECT_EQ(dots, expected);

    // The velocity averages became points of the curve, on its 250 x 200 field.
    EXPECT_EQ(view->Curve()->points,
              (std::vector<wxPoint>{{0, 200}, {157, 100}, {196, 99}, {250, 0}}));
    // A velocity keeps the first point it gave, though its average moves.
    Hit(false, 100, 50);  // position 31: the average is 55 now
    dots = Dots(Picture());
    EXPECT_NE(std::find(dots.begin(), dots.end(), "121,74 red"), dots.end());
    EXPECT_EQ(view->Curve()->points[2], wxPoint(196, 99));
}

TEST_F(AverageViewTest, RedrawsOnceASecondOnTheGuiClockAndTheCloseBoxOnlyHides) {
    int paints = 0;
    view->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    view->Show();
    Settle(20);
    // Shown, the curve keeps its own place and size.
    EXPECT_EQ(view->Curve()->GetRect(), wxRect(160, 20, 250, 200));
    const int subscribers = clock.SubscriberCount();
    Hit(true, 100, 50);
    time.Advance(999);
    clock.Tick();
    Settle(20);
    EXPECT_EQ(view->Curve()->points.size(), 2u) << "redrawn before a second was up";
    time.Advance(1);
    clock.Tick();
    SettleUntil([this] { return view->Curve()->points.size() == 3; }, 100);
    EXPECT_EQ(view->Curve()->points.size(), 3u);
    // The new point repaints the curve, and with it the view once more; then both rest.
    Settle(20);
    const int paintsAfterRedraw = paints;
    Settle(30);
    EXPECT_EQ(paints, paintsAfterRedraw);

    view->Close();
    EXPECT_FALSE(view->IsShown());
    EXPECT_FALSE(view->IsBeingDeleted());
    // The redraw ends with the window.
    view->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(clock.SubscriberCount(), subscribers - 1);
}

// Leaves a picture of the view after a few hundred hits for a person to look at.
TEST_F(AverageViewTest, Screenshot) {
    for (int i = 0; i < 300; ++i) {
        const int head = 20 + (i * 37) % 100;
        const int edge = 20 + (i * 53) % 100;
        Hit(i % 3 == 0, head, edge);
    }
    view->Show();
    Settle(30);
    EXPECT_TRUE(SaveWindowShot(*view, "velocity-position-average.png"));
}

}  // namespace
