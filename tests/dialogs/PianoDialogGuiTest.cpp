/*
 * Drives the piano dialog with synthetic mouse events on its keyboard and checks the exact MIDI
 * bytes it sends. A recording output stands in for the real MIDI outputs. Each test gets a fresh
 * dialog built on that recorder and pumped until it is laid out, and the dialog is destroyed
 * afterwards. The tests cover which pixel plays which note, the scroll selector's range, what the
 * close box does, and a saved screenshot.
 */
#include "dialogs/PianoDialog.h"
#include "dialogs/PianoKeys.h"
#include "engine/MidiOutput.h"
#include "tests/widgets/GuiTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Keeps every message in the order sent, so a test can compare whole byte sequences and count how
// many went out.
class RecordingOutputs : public MidiOutput {
public:
    void Send(std::vector<unsigned char>& message) override { sent.push_back(message); }
    std::vector<Bytes> sent;
};

class PianoTest : public ::testing::Test {
protected:
    void SetUp() override {
        piano = new PianoDialog(nullptr, outputs);
        Pump();
    }
    void TearDown() override {
        piano->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    // Yields 20 times with 5 ms sleeps, about 100 ms, so layout, paint and scroll events queued by
    // the dialog get handled; Yield(true) only yields when not already yielding.
    static void Pump() {
        for (int i = 0; i < 20; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
    }
    RecordingOutputs outputs;
    PianoDialog* piano = nullptr;
};

TEST_F(PianoTest, AClickedKeySendsOneDrumNoteOnAndReleaseSendsNothing) {
    EXPECT_EQ(piano->GetTitle(), "Piano");
    EXPECT_EQ(piano->GetSize(), wxSize(600, 300));
    // Lower band of the far-left key plays note 0: 0x98 is a note-on on channel 10 (0x90 plus
    // channel index 9), with velocity 64.
    Mouse(piano->keyboard, wxEVT_LEFT_DOWN, 10, 150);
    ASSERT_EQ(outputs.sent.size(), 1u);
    EXPECT_EQ(outputs.sent[0], (Bytes{0x98, 0, 64}));
    EXPECT_EQ(piano->keyboard->pressed.count(0), 1u);
    // Releasing sends no note-off but still clears the pressed set.
    Mouse(piano->keyboard, wxEVT_LEFT_UP, 10, 150);
    EXPECT_EQ(outputs.sent.size(), 1u);
    EXPECT_TRUE(piano->keyboard->pressed.empty());

    // The upper band at x 40 is the black key, note 1; a double-click in the lower band counts as
    // a fresh press of note 0.
    Mouse(piano->keyboard, wxEVT_LEFT_DOWN, 40, 100);
    Mouse(piano->keyboard, wxEVT_LEFT_DCLICK, 40, 150);
    ASSERT_EQ(outputs.sent.size(), 3u);
    EXPECT_EQ(outputs.sent[1], (Bytes{0x98, 1, 64}));
    EXPECT_EQ(outputs.sent[2], (Bytes{0x98, 0, 64}));
}

TEST_F(PianoTest, TheLabelRowAndThePixelsPastG8SendNothing) {
    // y 30 falls in the label row above the keys and x 3125 lies past G8; SendNote drops notes
    // outside 0..127.
    Mouse(piano->keyboard, wxEVT_LEFT_DOWN, 40, 30);
    Mouse(piano->keyboard, wxEVT_LEFT_DOWN, 3125, 100);
    piano->SendNote(128);
    piano->SendNote(-1);
    EXPECT_TRUE(outputs.sent.empty());
    EXPECT_TRUE(piano->keyboard->pressed.empty());
}

// Dragging the selector to the right end of the miniature scrolls the
// keyboard to its end, where G8 is in view.
TEST_F(PianoTest, TheSelectorAtTheRightEndShowsG8) {
    // Positions far past either end are clamped: the far right scrolls the keyboard left (negative
    // x), and the far left returns it to 0.
    piano->MoveSelectorTo(100000);
    Pump();
    const int x = piano->KeyboardX();
    EXPECT_LT(x, 0);
    // PressedX gives G8's left edge in keyboard coordinates; adding the scroll offset puts it in
    // dialog coordinates.
    const int g8Left = PianoKeys::PressedX(127) + x;
    EXPECT_LT(g8Left, piano->GetClientSize().x) << "G8 is in view";
    piano->MoveSelectorTo(-100000);
    EXPECT_EQ(piano->KeyboardX(), 0);
}

TEST_F(PianoTest, CloseHidesTheWindowAndTheSelector) {
    // A close event sent as the window's close box would send it only hides the dialog, and its
    // selector hides with it.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, piano->GetId());
    piano->GetEventHandler()->ProcessEvent(close);
    EXPECT_FALSE(piano->IsShown());
    EXPECT_FALSE(piano->selector->IsShown());
    piano->Show();
    EXPECT_TRUE(piano->selector->IsShown());
}

TEST_F(PianoTest, Screenshot) {
    piano->Move(10, 10);
    Mouse(piano->keyboard, wxEVT_LEFT_DOWN, 60, 100);
    Mouse(piano->keyboard, wxEVT_LEFT_DOWN, 100, 200);
    Pump();
    piano->Update();
    Pump();
    const wxRect rect = piano->GetScreenRect();
    const std::string file = std::string(KORVADIN_SCREENSHOT_DIR) + "/piano.png";
    // Builds ImageMagick's WxH+X+Y crop geometry from the dialog's screen rectangle and grabs that
    // part of the root window.
    const std::string crop = std::to_string(rect.width) + "x" + std::to_string(rect.height) + "+" +
                             std::to_string(rect.x) + "+" + std::to_string(rect.y);
    ASSERT_EQ(std::system(("import -window root -crop " + crop + " '" + file + "'").c_str()), 0);
}

}  // namespace
