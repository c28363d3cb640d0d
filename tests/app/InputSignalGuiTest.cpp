#include "GuiTestApp.h"

#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "tracks/TrackPanel.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

// After gtest: Xlib defines macros (None, Bool) that gtest uses as names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

struct Signal {
    int type;
    std::string device;
    std::vector<unsigned char> message;
    bool operator==(const Signal& o) const {
        return type == o.type && device == o.device && message == o.message;
    }
};

std::ostream& operator<<(std::ostream& out, const Signal& s) {
    out << "{" << s.type << ", " << s.device << ", [";
    for (unsigned char b : s.message) out << int(b) << " ";
    return out << "]}";
}

// Real input through the X server, as a person would give it; the program's
// signals are recorded where they would enter the engine.
class InputSignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        GuiTest::App().SetSignalSender([this](int type, const std::string& device, int index,
                                              std::vector<unsigned char>& message) {
            EXPECT_EQ(index, 0);
            sent.push_back({type, device, message});
        });
        // Let the splash go, so the pointer and the focus are the main window's.
        GuiTest::Pump(MyApp::SPLASH_MS + 1500, [] {
            for (wxWindow* window : wxTopLevelWindows)
                if (window != GuiTest::App().mainFrame && window->IsShown()) return false;
            return true;
        });
        wxWindow* target = GuiTest::Panel().trackPanel;
        const wxPoint centre = target->GetScreenRect().GetPosition() + wxSize(40, 40);
        XTestFakeMotionEvent(display, -1, centre.x, centre.y, CurrentTime);
        XFlush(display);
        GuiTest::Frame().Raise();
        GuiTest::Panel().SetFocus();
        GuiTest::Pump(300);
        sent.clear();
    }

    void TearDown() override {
        GuiTest::App().SetSignalSender(nullptr);
        if (display) XCloseDisplay(display);
    }

    void Button(unsigned button) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        XFlush(display);
    }

    Display* display = nullptr;
    std::vector<Signal> sent;
};

TEST_F(InputSignalTest, AKeyPressAndReleaseReachTheEngineOnceEachEvenWhenHeld) {
    wxUIActionSimulator keys;
    ASSERT_TRUE(keys.KeyDown('g'));
    // Held past the keyboard's auto-repeat delay.
    GuiTest::Pump(900);
    ASSERT_TRUE(keys.KeyUp('g'));
    GuiTest::Pump(10000, [this] { return sent.size() >= 2; });
    GuiTest::Pump(200);

    const std::vector<Signal> expected = {{4, "Device: Keyboard", {'G', 1, 64}},
                                          {4, "Device: Keyboard", {'G', 0, 0}}};
    EXPECT_EQ(sent, expected);
}

// A settings dialog with a text field in focus and a Cancel button: the
// dialog itself takes Escape (and Return) before any key-down is made.
TEST_F(InputSignalTest, KeysPressedInADialogReachTheEngineOnceEach) {
    struct Case {
        const char* name;
        int key;
        unsigned char code;
    };
    const Case cases[] = {
        {"Escape, which the dialog takes as Cancel", WXK_ESCAPE, 27},
        {"Return", WXK_RETURN, 13},
        {"a letter", 'h', 'H'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new wxDialog(&GuiTest::Frame(), wxID_ANY, "Settings");
        auto* field = new wxTextCtrl(dialog, wxID_ANY, "");
        new wxButton(dialog, wxID_CANCEL, "Cancel", wxPoint(0, 40));
        dialog->Show();
        GuiTest::Pump(10000, [field] { return field->IsShownOnScreen(); });
        field->SetFocus();
        GuiTest::Pump(200);
        sent.clear();

        wxUIActionSimulator keys;
        ASSERT_TRUE(keys.KeyDown(c.key));
        GuiTest::Pump(100);
        ASSERT_TRUE(keys.KeyUp(c.key));
        GuiTest::Pump(10000, [this] { return sent.size() >= 2; });
        GuiTest::Pump(100);
        dialog->Destroy();
        GuiTest::Pump(100);

        const std::vector<Signal> expected = {{4, "Device: Keyboard", {c.code, 1, 64}},
                                              {4, "Device: Keyboard", {c.code, 0, 0}}};
        EXPECT_EQ(sent, expected);
    }
}

TEST_F(InputSignalTest, EachWheelNotchReachesTheEngineExactlyOnce) {
    struct Case {
        const char* name;
        std::vector<unsigned> buttons;  // X buttons 4 (away from the user) and 5 (towards)
        bool atOnce;                    // all notches in one go, as a fast turn gives them
        std::vector<unsigned char> values;
    };
    const Case cases[] = {
        {"one notch up", {4}, false, {1}},
        {"one notch down", {5}, false, {0}},
        {"three notches up then one down", {4, 4, 4, 5}, false, {1, 1, 1, 0}},
        {"a fast turn of three notches", {4, 4, 4}, true, {1, 1, 1}},
        {"a fast turn of two notches down", {5, 5}, true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        for (unsigned button : c.buttons) {
            Button(button);
            if (!c.atOnce) GuiTest::Pump(60);
        }
        GuiTest::Pump(400);
        std::vector<Signal> expected;
        for (unsigned char value : c.values) expected.push_back({5, "Device: Mouse", {value}});
        EXPECT_EQ(sent, expected);
    }
}

}  // namespace
