// The full velocity control over a live track, run modally as the settings
// window runs it: what a slider moves is what the next hit through
// Process::Send plays, Ok keeps it, Cancel and the close box put it back.

#include "dialogs/VelocityDialog.h"
#include "tests/engine/EngineFixture.h"
#include "tests/widgets/GuiTestSupport.h"
#include "WindowShot.h"
#include "widgets/GButton.h"
#include "widgets/GSlider.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include <wx/timer.h>

namespace {

constexpr int PAD_NOTE = 36;

class VelocityDialogTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TrackRecord& pad = AddTrigger(MidiInput(0, PAD_NOTE));
        pad.noteOff[0] = false;
        // A map other than the identity, so that putting it back shows.
        for (int zone = 0; zone < TrackRecord::ZONES; ++zone)
            for (int k = 0; k < VelocityDialog::SLIDERS; ++k) pad.velocityCurve[zone][k] = 127 - k;
        original = Map(0);
    }

    TrackRecord& Pad() { return store->tracks[1]; }
    std::vector<int> Map(int zone) {
        return std::vector<int>(Pad().velocityCurve[zone],
                                Pad().velocityCurve[zone] + VelocityDialog::SLIDERS);
    }
    TrackLookup Lookup() {
        return [this] { return &store->tracks[1]; };
    }

    // One pad hit of the given velocity; the velocity played, 0 when none.
    int Hit(int velocity) {
        Advance(100);
        const size_t before = output.sent.size();
        Midi({0x99, PAD_NOTE, static_cast<unsigned char>(velocity)});
        return output.sent.size() > before ? output.sent.back()[2] : 0;
    }

    // Runs the window modally; `inside` runs in its loop. A window that is
    // still open after 5 s fails the test instead of hanging it.
    static int RunModal(VelocityDialog& dialog, const std::function<void()>& inside) {
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
            ADD_FAILURE() << "the window did not end its modal loop";
            dialog.EndModal(wxID_ABORT);
        });
        guard.StartOnce(5000);
        dialog.CallAfter(inside);
        return dialog.ShowModal();
    }

    static void Press(VelocityDialog& dialog, int id) {
        auto* button = dynamic_cast<GButton*>(dialog.FindWindow(id));
        ASSERT_NE(button, nullptr);
        Mouse(button, wxEVT_LEFT_DOWN, 5, 5);
        Mouse(button, wxEVT_LEFT_UP, 5, 5);
    }
    // Moves slider k by `steps` wheel notches, as the user does.
    static void Turn(VelocityDialog& dialog, int k, int steps) {
        for (int i = 0; i < std::abs(steps); ++i) Wheel(dialog.Slider(k), steps > 0 ? 1 : -1);
    }
    // Drags slider k's thumb `dy` pixels (negative: up).
    static void Drag(VelocityDialog& dialog, int k, int dy) {
        GSlider* slider = dialog.Slider(k);
        const GSliderThumb& thumb = slider->Thumb(0);
        const int x = thumb.x + thumb.width / 2;
        const int y = thumb.y + thumb.height / 2;
        Mouse(slider, wxEVT_LEFT_DOWN, x, y);
        ::Drag(slider, x, y + dy);
        Mouse(slider, wxEVT_LEFT_UP, x, y + dy);
    }

    std::vector<int> original;
};

TEST_F(VelocityDialogTest, TheZonesMapStandsAsABarGraphOf127Sliders) {
    auto* dialog = new VelocityDialog(nullptr, Lookup(), 0);
    EXPECT_EQ(dialog->GetTitle(), "Full Velocity Control");
    EXPECT_EQ(dialog->GetClientSize(), wxSize(800, 340));
    EXPECT_EQ(dialog->GetBackgroundColour(), wxColour(90, 90, 90));
    for (int k = 0; k < VelocityDialog::SLIDERS; ++k) {
        SCOPED_TRACE(k);
        GSlider* slider = dialog->Slider(k);
        EXPECT_EQ(slider->GetId(), 200 + k);
        EXPECT_EQ(slider->GetPosition(), wxPoint(13 + 6 * k, 10));
        EXPECT_EQ(slider->GetSize(), wxSize(6, 254));
        EXPECT_EQ(slider->GetMin(), 1.0f);
        EXPECT_EQ(slider->GetMax(), 127.0f);
        EXPECT_EQ(slider->GetValue(0), static_cast<float>(original[k]));
        EXPECT_EQ(slider->Thumb(0).defaultValue, static_cast<float>(k + 1));
    }
    EXPECT_EQ(dialog->FindWindow(VelocityDialog::ID_OK)->GetRect(), wxRect(564, 280, 72, 27));
    EXPECT_EQ(dialog->FindWindow(VelocityDialog::ID_CANCEL)->GetRect(), wxRect(635, 280, 72, 27));
    dialog->Destroy();
}

TEST_F(VelocityDialogTest, AMovedSliderPlaysFromTheNextHitAndOkKeepsIt) {
    auto* dialog = new VelocityDialog(nullptr, Lookup(), 0);
    int playedWhileOpen = 0;
    const int code = RunModal(*dialog, [&] {
        Drag(*dialog, 0, -400);  // slider 0 to the top
        EXPECT_EQ(Pad().velocityCurve[0][0], 127);
        playedWhileOpen = Hit(1);
        Press(*dialog, VelocityDialog::ID_OK);
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(playedWhileOpen, 127);
    // The window outlives its own loop: its caller destroys it.
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    dialog->Destroy();

    std::vector<int> expected = original;
    expected[0] = 127;
    EXPECT_EQ(Map(0), expected);
    EXPECT_EQ(Hit(1), 127);
}

TEST_F(VelocityDialogTest, CancelAndTheCloseBoxPutBackTheMapTheWindowFound) {
    const struct {
        const char* name;
        std::function<void(VelocityDialog&)> end;
    } cases[] = {
        {"Cancel", [](VelocityDialog& d) { Press(d, VelocityDialog::ID_CANCEL); }},
        {"close box", [](VelocityDialog& d) { d.Close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new VelocityDialog(nullptr, Lookup(), 0);
        int playedWhileOpen = 0;
        const int code = RunModal(*dialog, [&] {
            Turn(*dialog, 10, 5);     // input 11: 117 -> 122
            Turn(*dialog, 126, -20);  // input 127: 1, already the lowest
            Drag(*dialog, 60, 400);   // input 61: to the bottom, 1
            playedWhileOpen = Hit(11);
            c.end(*dialog);
        });
        EXPECT_EQ(code, wxID_CANCEL);
        EXPECT_EQ(playedWhileOpen, 122);
        dialog->Destroy();
        EXPECT_EQ(Map(0), original);
        EXPECT_EQ(Hit(11), 117);
    }
}

TEST_F(VelocityDialogTest, ADoubleClickWritesTheIdentityEntry) {
    auto* dialog = new VelocityDialog(nullptr, Lookup(), 0);
    GSlider* slider = dialog->Slider(20);
    const GSliderThumb& thumb = slider->Thumb(0);
    Mouse(slider, wxEVT_LEFT_DCLICK, thumb.x + 1, thumb.y + 1);
    Mouse(slider, wxEVT_LEFT_UP, thumb.x + 1, thumb.y + 1);
    EXPECT_EQ(slider->GetValue(0), 21.0f);
    EXPECT_EQ(Pad().velocityCurve[0][20], 21);
    EXPECT_EQ(Hit(21), 21);
    dialog->Close();  // not modal: the window goes by itself
    EXPECT_EQ(Pad().velocityCurve[0][20], original[20]);
}

TEST_F(VelocityDialogTest, OnlyTheZoneItWasGivenChanges) {
    const std::vector<int> zone1 = Map(1);
    auto* dialog = new VelocityDialog(nullptr, Lookup(), 2);
    Turn(*dialog, 0, -3);
    EXPECT_EQ(Pad().velocityCurve[2][0], 124);
    EXPECT_EQ(Map(0), original);
    EXPECT_EQ(Map(1), zone1);
    dialog->Close();
    EXPECT_EQ(Map(2), original);
}

TEST_F(VelocityDialogTest, RunningTheWindowEndsItsLoopAndThenDestroysIt) {
    auto windows = [] {
        int count = 0;
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<VelocityDialog*>(window)) ++count;
        return count;
    };
    wxTheApp->ProcessIdle();
    const int before = windows();
    wxTimer press;
    press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<VelocityDialog*>(window); dialog && dialog->IsModal()) {
                Turn(*dialog, 5, -2);
                Press(*dialog, VelocityDialog::ID_OK);
            }
    });
    press.StartOnce(100);
    EXPECT_EQ(RunVelocityDialog(nullptr, Lookup(), 0), wxID_OK);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(windows(), before);
    EXPECT_EQ(Pad().velocityCurve[0][5], original[5] - 2);
}

// Leaves a picture of the window over an S-shaped map for a person to look at.
TEST_F(VelocityDialogTest, Screenshot) {
    for (int k = 0; k < VelocityDialog::SLIDERS; ++k) {
        const double x = (k - 63) / 20.0;
        Pad().velocityCurve[0][k] = 1 + static_cast<int>(126 / (1 + std::exp(-x)));
    }
    auto* dialog = new VelocityDialog(nullptr, Lookup(), 0);
    dialog->Show();
    Settle(30);
    EXPECT_TRUE(SaveWindowShot(*dialog, "velocity-dialog.png"));
    dialog->Close();
}

}  // namespace
