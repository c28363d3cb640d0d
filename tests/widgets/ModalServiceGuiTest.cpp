#include "widgets/ModalService.h"

#include "tests/support/TempFolder.h"
#include "tests/widgets/FileDialogTypist.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>

#include "tests/support/XWindowFacts.h"

namespace {

TEST(ModalService, AnswererSeesEveryRequestAndItsAnswerComesBack) {
    ModalAnswer yes;
    yes.code = wxYES;
    ScopedModalAnswerer answerer(yes);

    EXPECT_EQ(ModalService::ShowMessageBox("Save Changes Before Exiting ?", "Korvadin",
                                           wxYES_NO | wxCANCEL | wxSTAY_ON_TOP),
              wxYES);
    ASSERT_EQ(answerer.Requests().size(), 1u);
    const ModalRequest& r = answerer.Requests()[0];
    EXPECT_EQ(r.kind, ModalRequest::Kind::Message);
    EXPECT_EQ(r.message, "Save Changes Before Exiting ?");
    EXPECT_EQ(r.caption, "Korvadin");
    EXPECT_TRUE(r.style & wxSTAY_ON_TOP);
    EXPECT_TRUE(r.style & wxCANCEL);
}

TEST(ModalService, FileAndFolderRequestsCarryTheirSettings) {
    ScopedModalAnswerer answerer([](const ModalRequest& request) {
        ModalAnswer a;
        a.code = wxID_OK;
        a.directory = request.kind == ModalRequest::Kind::Dir ? "/tmp/samples" : "/tmp/kits";
        if (request.kind == ModalRequest::Kind::File) a.fileName = "rock.kvd";
        return a;
    });

    const ModalAnswer file = ModalService::ShowFileDialog(
        nullptr, "Load Track On Startup", "/tmp/kits", "", "Korvadin Data (*.kvd)|*.kvd",
        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    EXPECT_TRUE(file.Confirmed());
    EXPECT_EQ(file.GetPath(), wxFileName("/tmp/kits", "rock.kvd").GetFullPath());

    const ModalAnswer dir =
        ModalService::ShowDirDialog(nullptr, "Choose the sample folder", "/tmp");
    EXPECT_EQ(dir.GetPath(), "/tmp/samples");

    ASSERT_EQ(answerer.Requests().size(), 2u);
    const ModalRequest& f = answerer.Requests()[0];
    EXPECT_EQ(f.kind, ModalRequest::Kind::File);
    EXPECT_EQ(f.message, "Load Track On Startup");
    EXPECT_EQ(f.wildcard, "Korvadin Data (*.kvd)|*.kvd");
    EXPECT_EQ(f.name, "filedlg");
    EXPECT_TRUE(f.style & wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(answerer.Requests()[1].kind, ModalRequest::Kind::Dir);
    EXPECT_EQ(answerer.Requests()[1].defaultDir, "/tmp");
}

// A chooser asked to start in a folder that is not there (no "Samples" or
// "Kits" folder yet) starts in the nearest folder above it that is.
TEST(ModalService, AChooserForAMissingFolderStartsInTheNearestFolderAboveIt) {
    const TempFolder temp("start");
    const wxString root = temp.Path();
    ASSERT_TRUE(wxFileName::Mkdir(root + "/Kits"));
    const struct {
        const char* what;
        wxString asked, starts;
    } cases[] = {
        {"there", root + "/Kits", root + "/Kits"},
        {"missing", root + "/Samples", root},
        {"missing two deep", root + "/Samples/Funk", root},
        {"missing under one that is there", root + "/Kits/Old/", root + "/Kits"},
        {"none given", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wxFileName::DirName(ModalService::StartFolder(c.asked)).GetPath(),
                  wxFileName::DirName(c.starts).GetPath());
    }
}

// The program's own dialogs that run modally (the set-up wizard) go through
// the service too: an answerer stands in for the run, which is never shown;
// without one the dialog's own modal run ends when the dialog ends it.
TEST(ModalService, OwnDialogsRunModallyOrAreAnsweredWithoutARun) {
    wxDialog dialog(nullptr, wxID_ANY, "Drum Setup Wizard");
    {
        ModalAnswer finished;
        finished.code = wxID_OK;
        ScopedModalAnswerer answerer(finished);
        EXPECT_EQ(ModalService::ShowModal(dialog), wxID_OK);
        ASSERT_EQ(answerer.Requests().size(), 1u);
        const ModalRequest& r = answerer.Requests()[0];
        EXPECT_EQ(r.kind, ModalRequest::Kind::Window);
        EXPECT_EQ(r.window, &dialog);
        EXPECT_EQ(r.message, "Drum Setup Wizard");
        EXPECT_FALSE(dialog.IsShown());
    }
    const ModalService::Answerer previous = ModalService::GetAnswerer();
    ModalService::SetAnswerer(nullptr);
    bool ranModally = false;
    dialog.CallAfter([&dialog, &ranModally] {
        ranModally = dialog.IsModal();
        dialog.EndModal(wxID_CANCEL);
    });
    const int code = ModalService::ShowModal(dialog);
    ModalService::SetAnswerer(previous);
    EXPECT_EQ(code, wxID_CANCEL);
    EXPECT_TRUE(ranModally);
    EXPECT_FALSE(dialog.IsShown());
}

// The program ending (a close request, a termination signal) ends the box
// open at that moment, whatever its kind, as Cancel (a Yes/No question as
// No), and answers every box asked for afterwards the same way at once,
// without showing it.
TEST(ModalService, EndingTheOpenBoxesAnswersThemCancelOrNoAndShowsNoMore) {
    wxDialog own(nullptr, wxID_ANY, "Drum Setup Wizard");
    const struct {
        const char* name;
        std::function<int()> show;
        int ended;
    } cases[] = {
        {"message box",
         [] {
             return ModalService::ShowMessageBox(
                 "Error downloading update, please try again later.", "", wxOK | wxSTAY_ON_TOP);
         },
         wxCANCEL},
        {"question",
         [] {
             return ModalService::ShowMessageBox("Would you like Korvadin to download this update now?",
                                                 "Download Update?", wxYES_NO | wxSTAY_ON_TOP);
         },
         wxNO},
        {"question with cancel",
         [] {
             return ModalService::ShowMessageBox("Save Changes Before Exiting ?", "Korvadin",
                                                 wxYES_NO | wxCANCEL);
         },
         wxCANCEL},
        {"file dialog",
         [] {
             return ModalService::ShowFileDialog(nullptr, "Load Kit", "/tmp", "",
                                                 "Korvadin Data (*.kvd)|*.kvd", wxFD_OPEN)
                 .code;
         },
         wxID_CANCEL},
        {"folder chooser",
         [] { return ModalService::ShowDirDialog(nullptr, "Choose the sample folder", "/tmp").code; },
         wxID_CANCEL},
        {"own dialog", [&own] { return ModalService::ShowModal(own); }, wxID_CANCEL},
    };
    const ModalService::Answerer previous = ModalService::GetAnswerer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalService::SetAnswerer(nullptr);
        // The close request comes while the box is up, as a timer of the
        // program would bring it.
        int endedBoxes = -1;
        wxTimer request;
        request.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (ModalService::OpenBoxes() > 0 && endedBoxes < 0)
                endedBoxes = ModalService::EndOpenBoxes();
        });
        request.Start(50);
        const int answer = c.show();
        request.Stop();
        EXPECT_EQ(endedBoxes, 1) << "the box was not open when the request came";
        EXPECT_EQ(answer, c.ended);
        EXPECT_EQ(ModalService::OpenBoxes(), 0);

        // Asked for while the program ends: answered at once, never shown
        // (an answerer standing in for the window sees nothing).
        ScopedModalAnswerer shown(ModalAnswer{});
        EXPECT_EQ(c.show(), c.ended);
        EXPECT_TRUE(shown.Requests().empty());
        ModalService::StopEnding();
    }
    ModalService::SetAnswerer(previous);
    EXPECT_FALSE(ModalService::Ending());
}

// The window system's own box, as the user sees it on a desktop: its title
// bar shows the caption it was asked with, "Message" (the caption of most of
// the program's boxes) too, and it belongs to the window it was asked for and
// lies above it.
TEST(ModalService, ARealBoxShowsItsCaptionAndLiesAboveItsWindow) {
    using namespace x_window_facts;
    XFacts x;
    ASSERT_TRUE(x.Connected());
    if (!x.WindowManagerRuns())
        GTEST_SKIP() << "a title bar and a stacking need a window manager (the test services run one)";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Korvadin 0.521", wxPoint(100, 100), wxSize(600, 400));
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return XidOf(*frame) && x.Viewable(XidOf(*frame)); }, 5000));
    const Window owner = XidOf(*frame);

    const struct {
        const char* caption;
        const char* text;
    } cases[] = {
        {"Message", "Please select an audio device"},
        {"Message", "Cannot find /home/drummer/Images/snare.bmp"},
        {"Delete?", "Are you sure you want to delete this track ?"},
    };
    const ModalService::Answerer previous = ModalService::GetAnswerer();
    ModalService::SetAnswerer(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool seen = false;
        std::string title;
        bool above = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        wxTimer look;
        look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (ModalService::OpenBoxes() == 0 || ModalService::Ending()) return;
            for (Window box : x.TransientsOf(owner)) {
                if (!x.Viewable(box)) continue;
                seen = true;
                title = x.Title(box);
                above = x.IsOver(box, owner);
            }
            if (seen || std::chrono::steady_clock::now() > deadline) ModalService::EndOpenBoxes();
        });
        look.Start(50);
        ModalService::ShowMessageBox(c.text, c.caption, wxOK | wxCENTRE, frame);
        look.Stop();
        ModalService::StopEnding();
        ASSERT_TRUE(seen) << "no box of the window came on the screen";
        EXPECT_EQ(title, c.caption);
        EXPECT_TRUE(above) << "the box lies under its window";
    }
    ModalService::SetAnswerer(previous);
    frame->Destroy();
}

TEST(ModalService, ScopedAnswererRestoresThePreviousOne) {
    const bool before = ModalService::HasAnswerer();
    {
        ModalAnswer no;
        no.code = wxNO;
        ScopedModalAnswerer outer(no);
        {
            ModalAnswer cancel;
            cancel.code = wxCANCEL;
            ScopedModalAnswerer inner(cancel);
            EXPECT_EQ(ModalService::ShowMessageBox("q", "c", wxYES_NO | wxCANCEL), wxCANCEL);
        }
        EXPECT_EQ(ModalService::ShowMessageBox("q", "c", wxYES_NO), wxNO);
        EXPECT_EQ(outer.Requests().size(), 1u);
    }
    EXPECT_EQ(ModalService::HasAnswerer(), before);
}

// The answer of the real dialog is the path typed into it, not the folder
// the dialog showed plus the typed name.
TEST(ModalService, ARealFileDialogAnswersThePathTypedIntoIt) {
    const TempFolder temp("typed");
    const wxString root = temp.Path();
    const wxString shown = root + "/Kits";
    const wxString elsewhere = root + "/elsewhere";
    ASSERT_TRUE(wxFileName::Mkdir(shown) && wxFileName::Mkdir(elsewhere));
    const wxString typed = elsewhere + "/groove.kvd";
    wxFFile(typed, "w").Write("kit");

    struct Case {
        const char* name;
        long style;
    };
    const Case cases[] = {{"save", wxFD_SAVE}, {"open", wxFD_OPEN | wxFD_FILE_MUST_EXIST}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialogTypist typist(typed);
        const ModalAnswer answer = ModalService::ShowFileDialog(
            nullptr, "Tracks", shown, "", "Korvadin Data (*.kvd)|*.kvd", c.style);
        EXPECT_EQ(typist.DialogTitle(), "Tracks");
        ASSERT_TRUE(answer.Confirmed());
        EXPECT_EQ(answer.GetPath(), typed);
        EXPECT_EQ(answer.directory, elsewhere);
        EXPECT_EQ(answer.fileName, "groove.kvd");
    }
}

// GTK offers a proposed name with only its stem selected: a name typed over
// it with its extension is the file meant, without the offered extension
// again after it; a name typed without one keeps the offered extension.
TEST(ModalService, ANameTypedOverTheOfferedOneGetsNoSecondExtension) {
    const TempFolder temp("typedname");
    const wxString folder = temp.Path();
    const struct {
        const char* typed;
        const char* meant;
    } cases[] = {{"b.seq", "b.seq"}, {"c", "c.seq"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScopedModalAnswerer answers(ModalAnswer{});
        FileDialogTypist typist(c.typed);
        const ModalAnswer answer = ModalService::ShowFileDialog(
            nullptr, "Save Korvadin Sequence", folder, "a.seq", "Korvadin Sequence (*.seq)|*.seq",
            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        ASSERT_TRUE(answer.Confirmed());
        EXPECT_EQ(answer.fileName, c.meant);
        EXPECT_EQ(answer.GetPath(), folder + "/" + c.meant);
        EXPECT_TRUE(answers.Requests().empty());
    }
}

// GTK asked about overwriting the name its field read; the file meant is
// asked about here, and is only replaced on Yes.
TEST(ModalService, ATypedNameOfAFileThatExistsIsAskedAboutBeforeItIsReplaced) {
    const TempFolder temp("typedexisting");
    const wxString folder = temp.Path();
    wxFFile(folder + "/b.seq", "w").Write("an earlier groove");
    for (const int reply : {wxNO, wxYES}) {
        SCOPED_TRACE(reply == wxYES ? "Yes" : "No");
        ModalAnswer replied;
        replied.code = reply;
        ScopedModalAnswerer answers(replied);
        FileDialogTypist typist("b.seq");
        const ModalAnswer answer = ModalService::ShowFileDialog(
            nullptr, "Save Korvadin Sequence", folder, "a.seq", "Korvadin Sequence (*.seq)|*.seq",
            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        ASSERT_EQ(answers.Requests().size(), 1u);
        const ModalRequest& question = answers.Requests()[0];
        EXPECT_EQ(question.message, "A file named \"b.seq\" already exists. Do you want to replace it?");
        EXPECT_EQ(question.caption, "Save Korvadin Sequence");
        EXPECT_TRUE(question.style & wxYES_NO);
        EXPECT_EQ(answer.Confirmed(), reply == wxYES);
        if (reply == wxYES) {
            EXPECT_EQ(answer.fileName, "b.seq");
        }
    }
}

// A folder chooser asked to start in a folder that is missing takes a path
// typed into it (GTK would otherwise open "Recent", where typing goes nowhere).
TEST(ModalService, AFolderChooserForAMissingFolderAnswersThePathTypedIntoIt) {
    const TempFolder temp("typedfolder");
    const wxString root = temp.Path();
    const wxString elsewhere = root + "/elsewhere";
    ASSERT_TRUE(wxFileName::Mkdir(elsewhere));
    FileDialogTypist typist(elsewhere + "/");
    const ModalAnswer answer =
        ModalService::ShowDirDialog(nullptr, "Choose the sample folder", root + "/Samples");
    EXPECT_EQ(typist.DialogTitle(), "Choose the sample folder");
    ASSERT_TRUE(answer.Confirmed());
    EXPECT_EQ(wxFileName::DirName(answer.directory).GetPath(),
              wxFileName::DirName(elsewhere).GetPath());
}

}  // namespace
