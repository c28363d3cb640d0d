// Runs the update client's window tests from inside the event loop, as the
// program runs the client: socket events, timers and posted events arrive
// the way they do in the program.

#include "NetGuiTest.h"

#include "tests/support/TempFolder.h"
#include "widgets/ModalService.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/window.h>

namespace {

int testResult = 1;
std::string workingFolder;

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}

class NetTestApp : public wxApp {
public:
    bool OnInit() override {
        wxInitAllImageHandlers();
        wxSetAssertHandler(FailOnAssert);
        wxLog::SetActiveTarget(new wxLogStderr);
        // A modal window nobody expected fails the test instead of waiting.
        ModalService::SetAnswerer([](const ModalRequest& request) {
            ADD_FAILURE() << "unexpected modal window: " << request.message.utf8_str().data();
            return ModalAnswer{};
        });
        CallAfter([this] {
            testResult = RUN_ALL_TESTS();
            ExitMainLoop();
        });
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(NetTestApp);

namespace NetGuiTest {

bool Pump(int ms, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        if (done && done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

NetSettings LocalSettings(int port, const std::string& publicKey) {
    NetSettings settings;
    // The test's working folder stands for the program's folder.
    settings.folder = workingFolder;
    settings.server = "127.0.0.1";
    settings.port = port;
    settings.publicKey = publicKey;
    return settings;
}

void NoteDestruction(wxWindow& window, bool& gone) {
    window.Bind(wxEVT_DESTROY, [&gone, &window](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == &window) gone = true;
        event.Skip();
    });
}

// Plain stand-ins for the program's pictures, which the program hands in.
wxBitmap Face(const wxString& label, int width, int height) {
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(50, 50, 50)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(90, 90, 90)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, width, height);
    dc.SetTextForeground(wxColour(235, 235, 235));
    const wxSize text = dc.GetTextExtent(label);
    dc.DrawText(label, (width - text.x) / 2, (height - text.y) / 2);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

DialogPictures Pictures() {
    DialogPictures pictures;
    pictures.logo = Face("Korvadin", 200, 49);
    pictures.buttonFace = Face;
    return pictures;
}

std::string Screenshot(const wxWindow& window, const std::string& name) {
    Pump(300);
    const wxRect rect = window.GetScreenRect();
    const std::string path = std::string(KORVADIN_SCREENSHOT_DIR) + "/" + name;
    const std::string crop = std::to_string(rect.width) + "x" + std::to_string(rect.height) + "+" +
                             std::to_string(rect.x) + "+" + std::to_string(rect.y);
    std::remove(path.c_str());
    if (std::system(("import -window root -crop " + crop + " '" + path + "'").c_str()) != 0)
        return {};
    return path;
}

}  // namespace NetGuiTest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    // The client works in its working folder: one of its own per run.
    const TempFolder folder("net-gui");
    if (::chdir(folder.Path().c_str()) != 0) return 2;
    workingFolder = folder.Path();
    wxApp::SetInstance(new NetTestApp);
    wxEntry(argc, argv);
    return testResult;
}
