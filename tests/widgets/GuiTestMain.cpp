// Starts wxWidgets with a minimal application object, then runs the tests.
// Listing the tests (ctest's discovery) needs no display.

#include <cstdio>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "widgets/GTimer.h"
#include "widgets/GuiClock.h"
#include "widgets/ModalService.h"

class GuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);

// A failed wx check must fail the test, not open a dialog that waits.
static void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets (is DISPLAY set?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    wxSetAssertHandler(FailOnAssert);
    wxLog::SetActiveTarget(new wxLogStderr);

    // No test may ever wait on a modal window: one nobody expected fails the test.
    ModalService::SetAnswerer([](const ModalRequest& request) {
        ADD_FAILURE() << "unexpected modal window: " << request.message.utf8_str().data();
        return ModalAnswer{};
    });
    GuiClock clock;
    GTimer::Create(clock);

    const int result = RUN_ALL_TESTS();

    GTimer::Destroy();
    ModalService::SetAnswerer({});
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
