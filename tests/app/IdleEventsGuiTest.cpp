#include "GuiTestApp.h"

#include "app/MainPanel.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/window.h>

namespace {

// Each pass of the event loop walks the program's windows for idle and
// user-interface updates: only the windows that ask for them get them, so a
// kit of many strips and settings windows costs nothing between events.
TEST(IdleEvents, OnlyWindowsThatAskGetIdleAndUpdateEvents) {
    EXPECT_EQ(wxIdleEvent::GetMode(), wxIDLE_PROCESS_SPECIFIED);
    EXPECT_EQ(wxUpdateUIEvent::GetMode(), wxUPDATE_UI_PROCESS_SPECIFIED);

    struct Case {
        long extraStyle;
        bool getsIdle;
        bool getsUpdate;
    };
    for (const Case& c : {Case{0, false, false}, Case{wxWS_EX_PROCESS_IDLE, true, false},
                          Case{wxWS_EX_PROCESS_UI_UPDATES, false, true}}) {
        SCOPED_TRACE(c.extraStyle);
        auto* window = new wxWindow();
        window->SetExtraStyle(c.extraStyle);
        window->Create(&GuiTest::Panel(), wxID_ANY, wxPoint(0, 0), wxSize(20, 20));
        int idles = 0, updates = 0;
        window->Bind(wxEVT_IDLE, [&idles](wxIdleEvent& event) {
            ++idles;
            event.Skip();
        });
        window->Bind(wxEVT_UPDATE_UI, [&updates](wxUpdateUIEvent& event) {
            ++updates;
            event.Skip();
        });
        GuiTest::Pump(20);
        wxTheApp->ProcessIdle();
        EXPECT_EQ(idles > 0, c.getsIdle);
        EXPECT_EQ(updates > 0, c.getsUpdate);
        window->Destroy();
    }
}

}  // namespace
