/*
 * Drives the kit commands (new, open, save, exit, start-up load) against the track panel's live
 * store with scripted answers, and checks what they ask, what they write and what they leave
 * alone. The fixture gives KitCommands the store, the kit folder and file name members and a title
 * callback, then installs a modal answerer that records every question or dialog in `requests` and
 * answers it from the front of `replies`. Each test queues its answers before the command that
 * asks for them, and teardown fails a test that left answers unused. Saved files land in the
 * working folder.
 */
#include "TrackPanelFixture.h"

#include "tests/dialogs/WindowShot.h"
#include "tests/support/TextInBody.h"
#include "tests/support/StderrCapture.h"
#include "tracks/KitCommands.h"
#include "tracks/KitTitle.h"
#include "storage/KitFile.h"
#include "widgets/MissingPictures.h"
#include "widgets/GSlider.h"
#include "widgets/TextEdit.h"

#include <deque>
#include <fstream>
#include <iterator>
#include <functional>
#include <wx/arrstr.h>
#include <wx/filedlg.h>
#include <wx/image.h>

// Last: it brings Xlib's macros.
#include "tests/support/DrawnAlready.h"

namespace TracksTest {
namespace {

// Handed to KitCommands; the expected titles below begin with this same number.
const char* const VERSION = "0.521";

// The whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<char> Bytes(const wxString& path) {
    std::ifstream file(path.ToStdString(), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

// One answer of the person at the screen: a button of a question, or a file
// chosen (or cancelled) in a file dialog.
struct Reply {
    // `answer` is a button id for a message box or a dialog result for a file dialog; folder and
    // file matter only for file dialogs.
    Reply(int answer, const wxString& chosenFolder = {}, const wxString& chosenFile = {})
        : code(answer), folder(chosenFolder), file(chosenFile) {}
    int code;
    wxString folder;
    wxString file;
};

// The kit commands on the track panel's live store, with the person's
// answers given in advance and every question and dialog noted.
class KitCommandsTest : public TrackPanelTest {
protected:
    void SetUp() override {
        TrackPanelTest::SetUp();
        // The kit starts with no folder of its own; the tests expect this member to follow the
        // commands (set by Open, reset by New).
        kitFolder = KitCommands::NoKitFolder();
        kit = std::make_unique<KitCommands>(*store, kitFolder, kitFileName, mainPanel, VERSION,
                                            [this](const wxString& text) { title = text; });
        kit->TakeKitSnapshot();
        // Every modal request is noted first, so a test can check it even when no answer was
        // queued; with none queued the test fails and gets a default answer.
        answerer = std::make_unique<ScopedModalAnswerer>([this](const ModalRequest& request) {
            requests.push_back(request);
            ModalAnswer answer;
            if (replies.empty()) {
                ADD_FAILURE() << "unexpected: " << request.message << " " << request.caption;
                return answer;
            }
            const Reply reply = replies.front();
            replies.pop_front();
            answer.code = reply.code;
            answer.directory = reply.folder;
            answer.fileName = reply.file;
            return answer;
        });
    }

    void TearDown() override {
        // The answerer goes before the leftover check and before the kit, and the kit before the
        // base fixture's teardown, since it was built on the base fixture's store and panel.
        answerer.reset();
        EXPECT_TRUE(replies.empty()) << "answers left that nobody asked for";
        kit.reset();
        TrackPanelTest::TearDown();
    }

    // Two tracks of both kinds, edited through their strips.
    void BuildKit() {
        trackPanel->AddTriggerTrack();
        trackPanel->AddMidiCCTrack();
        Strip(1)->nameEdit->SetValue("Snare");
        Strip(2)->nameEdit->SetValue("Hi-Hat");
        // Non-default input, curve and note values, so the byte comparison after a reload covers
        // more than the names.
        store->tracks[1].inputId[0] = INPUT_ID_MIDI + 38;
        store->tracks[1].curvePoints[1] = {{0, 190}, {120, 90}, {250, 5}};
        store->tracks[2].midiNote[0] = 4;
        Pump(20);
    }

    // Saves the kit as `name` in the working folder.
    void SaveAs(const wxString& name) {
        // Queued before the call: the save dialog is answered from the queue while SaveKit runs.
        replies.push_back({wxID_OK, workFolder, name});
        ASSERT_TRUE(kit->SaveKit(true));
    }

    void Open(const wxString& name) {
        replies.push_back({wxID_OK, workFolder, name});
        kit->OpenKit();
    }

    const ModalRequest& Asked(size_t i) const { return requests.at(i); }

    wxString kitFolder;
    wxString kitFileName;
    wxString title = "Korvadin 0.521";
    std::unique_ptr<KitCommands> kit;
    std::deque<Reply> replies;
    std::unique_ptr<ScopedModalAnswerer> answerer;
};

// While a kit loads, the small window says so in its body, whole: its title
// alone left a blank bar where no title bar is drawn. It is drawn before the
// load holds the loop: under a window manager it stayed an empty black bar
// through a whole load, and GTK printed a warning for its size.
TEST_F(KitCommandsTest, LoadingWindowSaysLoadingTracksInItsBody) {
    StderrCapture stderrCapture;
    wxDialog* loading = KitCommands::ShowLoadingWindow(mainPanel);
    const std::string written = stderrCapture.Text();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(DrawnAlready(*loading));
    EXPECT_EQ(written.find("Gtk-"), std::string::npos) << written;
    EXPECT_EQ(loading->GetTitle(), "Loading Tracks . . .");
    EXPECT_EQ(loading->GetParent(), mainPanel);
    EXPECT_TRUE(loading->IsShown());
    ExpectTextInBody(*loading, "Loading Tracks . . .");
    loading->Raise();
    Pump(300);
    EXPECT_TRUE(SaveWindowShot(*loading, "loading-tracks.png"));
    loading->Destroy();
    Pump(20);
}

TEST_F(KitCommandsTest, SavedKitLoadsBackIntoStripsAndSavesAgainToTheSameBytes) {
    BuildKit();
    SaveAs("Rock");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(Asked(0).kind, ModalRequest::Kind::File);
    EXPECT_EQ(Asked(0).message, "Save Tracks");
    EXPECT_EQ(Asked(0).wildcard, "Korvadin Data (*.kvd)|*.kvd");
    EXPECT_EQ(Asked(0).defaultDir, KitCommands::KitsFolder());
    EXPECT_TRUE(Asked(0).style & wxFD_OVERWRITE_PROMPT);
    // The name chosen without an extension is stored with ".kvd" added, and the title shows it
    // without one.
    EXPECT_EQ(kitFileName, "Rock.kvd");
    EXPECT_EQ(title, "Korvadin 0.521  -  Rock");
    EXPECT_FALSE(kit->IsKitModified());

    // The kit was just saved, so New clears the tracks with no question, and only `replies` being
    // empty proves nothing was asked.
    kit->NewKit();  // nothing changed: no question
    EXPECT_EQ(store->trackCount, 0);
    EXPECT_EQ(title, "Korvadin 0.521  -  Rock") << "New keeps the title";

    Open("Rock.kvd");
    ASSERT_EQ(store->trackCount, 2);
    EXPECT_EQ(Strip(1)->nameEdit->GetValue(), "Snare");
    EXPECT_EQ(Strip(2)->nameEdit->GetValue(), "Hi-Hat");
    EXPECT_NE(dynamic_cast<MidiCC*>(Strip(2)), nullptr);
    EXPECT_EQ(store->tracks[1].curvePoints[1].size(), 3u);
    EXPECT_EQ(kitFolder, workFolder);
    EXPECT_FALSE(kit->IsKitModified());

    // Saving the reloaded kit under a second name and comparing the bytes shows that a load then
    // save loses or changes nothing.
    SaveAs("Rock again.kvd");
    const std::vector<char> first = Bytes(workFolder + "/Rock.kvd");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Bytes(workFolder + "/Rock again.kvd"), first);
    EXPECT_EQ(title, "Korvadin 0.521  -  Rock again.kvd");
}

TEST_F(KitCommandsTest, PlainSaveWritesTheKitsOwnFileWithoutAskingOnceItHasOne) {
    BuildKit();
    SaveAs("Jazz");
    Strip(1)->nameEdit->SetValue("Rim");
    EXPECT_TRUE(kit->IsKitModified());
    // A plain save of a kit that has a file must add no request at all.
    const size_t asked = requests.size();
    EXPECT_TRUE(kit->SaveKit(false));
    EXPECT_EQ(requests.size(), asked);
    EXPECT_FALSE(kit->IsKitModified());

    // After New the kit has no file again: the next plain Save asks.
    kit->NewKit();
    // The Cancel answers the save dialog that this plain save now opens, and a cancelled save
    // reports false.
    replies.push_back({wxID_CANCEL});
    EXPECT_FALSE(kit->SaveKit(false));
    EXPECT_EQ(requests.back().message, "Save Tracks");
}

// Each command asks about unsaved changes and goes on as the answer says.
struct QuestionCase {
    const char* name;
    // Only ConfirmExit reports whether it went on; the New and Open lambdas always return true, so
    // their Cancel cases still expect goesOn.
    std::function<bool(KitCommands&)> command;  // true: the command went through
    const char* caption;
    // Folders left empty here are filled with the working folder by the test.
    std::vector<Reply> replies;  // the question's answer, then any file dialogs
    bool goesOn;
    bool saved;
};

class UnsavedChangesQuestion : public KitCommandsTest,
                               public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(UnsavedChangesQuestion, IsAskedAndAnsweredEachWay) {
    const QuestionCase& c = GetParam();
    BuildKit();
    SaveAs("Before");
    Strip(1)->nameEdit->SetValue("Changed");  // an unsaved edit
    // Requests from the setup save are dropped, so index 0 is the unsaved-changes question.
    requests.clear();
    for (const Reply& reply : c.replies)
        replies.push_back(
            {reply.code, reply.folder.empty() ? workFolder : reply.folder, reply.file});

    const bool wentOn = c.command(*kit);

    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(Asked(0).message, "Save Changes Before Exiting ?");
    EXPECT_EQ(Asked(0).caption, c.caption);
    // Masking with all three flags and comparing to all three requires each of them to be set.
    EXPECT_EQ(Asked(0).style & (wxYES_NO | wxCANCEL | wxSTAY_ON_TOP),
              wxYES_NO | wxCANCEL | wxSTAY_ON_TOP);
    EXPECT_EQ(wentOn, c.goesOn);
    // Yes saves the edit into the kit's own file first.
    std::vector<char> before = Bytes(workFolder + "/Before.kvd");
    const std::string text(before.begin(), before.end());
    EXPECT_EQ(text.find("Changed") != std::string::npos, c.saved);
}

const QuestionCase QUESTION_CASES[] = {
    {"NewNo",
     [](KitCommands& k) {
         k.NewKit();
         return true;
     },
     "Zolbe Monitor",
     {{wxNO}},
     true,
     false},
    {"NewYes",
     [](KitCommands& k) {
         k.NewKit();
         return true;
     },
     "Zolbe Monitor",
     {{wxYES}},
     true,
     true},
    {"NewCancel",
     [](KitCommands& k) {
         k.NewKit();
         return true;
     },
     "Zolbe Monitor",
     {{wxCANCEL}},
     true,
     false},
    {"OpenNo",
     [](KitCommands& k) {
         k.OpenKit();
         return true;
     },
     "Zolbe Monitor",
     {{wxNO}, {wxID_CANCEL}},
     true,
     false},
    {"OpenYes",
     [](KitCommands& k) {
         k.OpenKit();
         return true;
     },
     "Zolbe Monitor",
     {{wxYES}, {wxID_CANCEL}},
     true,
     true},
    {"OpenCancel",
     [](KitCommands& k) {
         k.OpenKit();
         return true;
     },
     "Zolbe Monitor",
     {{wxCANCEL}},
     true,
     false},
    {"ExitNo", [](KitCommands& k) { return k.ConfirmExit(); }, "Korvadin", {{wxNO}}, true, false},
    {"ExitYes", [](KitCommands& k) { return k.ConfirmExit(); }, "Korvadin", {{wxYES}}, true, true},
    {"ExitCancel",
     [](KitCommands& k) { return k.ConfirmExit(); },
     "Korvadin",
     {{wxCANCEL}},
     false,
     false},
};

INSTANTIATE_TEST_SUITE_P(Commands, UnsavedChangesQuestion, ::testing::ValuesIn(QUESTION_CASES),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(KitCommandsTest, NewAndOpenDoWhatTheAnswerSays) {
    BuildKit();
    SaveAs("Before");
    Strip(1)->nameEdit->SetValue("Changed");

    // Assignment replaces the whole queue, so no answer from an earlier step carries over.
    replies = {{wxCANCEL}};
    kit->NewKit();
    EXPECT_EQ(store->trackCount, 2) << "Cancel keeps the kit";
    EXPECT_TRUE(kit->IsKitModified());

    replies = {{wxCANCEL}};
    kit->OpenKit();
    // After Cancel the last request is still the question itself, so no file dialog followed.
    EXPECT_EQ(requests.back().kind, ModalRequest::Kind::Message) << "no open dialog after Cancel";

    replies = {{wxNO}, {wxID_OK, workFolder, "Before.kvd"}};
    kit->OpenKit();
    EXPECT_EQ(requests.back().message, "Load Tracks");
    EXPECT_TRUE(requests.back().style & wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(Strip(1)->nameEdit->GetValue(), "Snare") << "No drops the edit and loads the file";

    Strip(1)->nameEdit->SetValue("Changed");
    replies = {{wxNO}};
    kit->NewKit();
    EXPECT_EQ(store->trackCount, 0);
    EXPECT_EQ(kitFolder, KitCommands::NoKitFolder());
    EXPECT_FALSE(kit->IsKitModified());
    // New resets the folder but keeps the file name.
    EXPECT_EQ(kitFileName, "Before.kvd") << "New keeps the name";
}

// Files that must not replace the live kit.
struct BadFile {
    const char* name;
    // The byte strings hold zero bytes, so they are built with explicit lengths; the empty one
    // writes no file, which gives the missing-file case.
    std::string bytes;  // empty: the file does not exist
    const char* message;
};

class BadKitFile : public KitCommandsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadKitFile, LeavesTheLiveKitItsFileNameAndTitleAsTheyWere) {
    const BadFile& bad = GetParam();
    BuildKit();
    SaveAs("Good");
    Strip(2)->nameEdit->SetValue("Unsaved edit");
    if (!bad.bytes.empty()) std::ofstream(workFolder + "/Bad.kvd", std::ios::binary) << bad.bytes;
    TrackStrip* first = Strip(1);
    requests.clear();

    // No to the question, the file chosen in the open dialog, then OK on the error box: three
    // requests, the error box third.
    replies = {{wxNO}, {wxID_OK, workFolder, "Bad.kvd"}, {wxOK}};
    kit->OpenKit();

    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(Asked(2).caption, "");
    EXPECT_TRUE(Asked(2).style & wxSTAY_ON_TOP);
    // An empty expected message only requires that some reason is shown.
    if (*bad.message) {
        EXPECT_EQ(Asked(2).message, bad.message);
    } else {
        EXPECT_FALSE(Asked(2).message.empty()) << "the file layer's reason";
    }
    ASSERT_EQ(store->trackCount, 2);
    // The same strip object as before the failed open means the strips were never rebuilt.
    EXPECT_EQ(Strip(1), first) << "the strips were not rebuilt";
    EXPECT_EQ(store->tracks[2].name, "Unsaved edit");
    EXPECT_EQ(kitFileName, "Good.kvd");
    EXPECT_EQ(kitFolder, workFolder);
    EXPECT_EQ(title, "Korvadin 0.521  -  Good");
    EXPECT_TRUE(kit->IsKitModified()) << "the edit is still asked about";
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadKitFile,
    ::testing::Values(BadFile{"NotAKit", std::string("\x0b\0\0\0hello world", 15),
                              "This file is either not supported or corrupt"},
                      BadFile{"NewerVersion",
                              std::string("\x09\0\0\0KOV 9.999\0\0\0\0\x09\0\0\0KOV 9.999", 30),
                              "This file is either not supported or corrupt"},
                      BadFile{"Missing", "", ""}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(KitCommandsTest, FailedSaveSaysSoAndMarksNothingSaved) {
    BuildKit();
    SaveAs("Kept");
    Strip(1)->nameEdit->SetValue("Changed");
    requests.clear();

    // A folder that does not exist makes the write fail; the second answer closes the error box.
    replies = {{wxID_OK, workFolder + "/no such folder", "Lost"}, {wxOK}};
    EXPECT_FALSE(kit->SaveKit(true));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(Asked(1).message.StartsWith("The kit could not be saved."));
    EXPECT_EQ(Asked(1).caption, "");
    EXPECT_TRUE(kit->IsKitModified());
    EXPECT_EQ(kitFileName, "Kept.kvd");
    EXPECT_EQ(kitFolder, workFolder);
    EXPECT_EQ(title, "Korvadin 0.521  -  Kept");

    // The exit question's Yes with a save that fails keeps the program open.
    replies = {{wxYES}, {wxOK}};
    // The fixture member is the kit's folder, so pointing it at a missing folder makes the plain
    // save behind Yes fail.
    kitFolder = workFolder + "/no such folder";
    // Yes with a failed save must not let the program exit, and the kit stays modified.
    EXPECT_FALSE(kit->ConfirmExit());
    EXPECT_TRUE(kit->IsKitModified());
}

TEST_F(KitCommandsTest, StartUpKitLoadsWithoutADialog) {
    BuildKit();
    SaveAs("Start.kvd");
    kit->NewKit();
    requests.clear();
    // Loading by folder and name goes straight to the file, so no dialog or question is expected.
    kit->LoadKit(workFolder, "Start.kvd");
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(store->trackCount, 2);
    EXPECT_EQ(title, "Korvadin 0.521  -  Start");
    EXPECT_FALSE(kit->IsKitModified());
}

// A kit copied from another computer names pictures this one does not have:
// loading it says so once, naming the first few and counting the rest, where
// each strip asked for an OK of its own (a hundred for a full kit). A track
// that names no picture has none, and that is nothing to say.
TEST_F(KitCommandsTest, AKitWithMissingPicturesSaysSoInOneBoxWhateverItsSize) {
    // A real picture in the working folder, which the load can find; the paths from `elsewhere` do
    // not exist here.
    const wxString here = wxFileName(workFolder, "Snare.bmp").GetFullPath();
    ASSERT_TRUE(wxImage(60, 60).SaveFile(here, wxBITMAP_TYPE_BMP));
    const auto elsewhere = [](int track) {
        return wxString::Format("/home/other-drummer/Korvadin/Images/pad%d.bmp", track);
    };
    const struct {
        const char* name;
        int tracks;
        std::function<wxString(int)> picture;
        int missing;  // pictures the box counts; 0: no box
    } cases[] = {
        {"full kit from another computer", 100, elsewhere, 100},
        {"full kit naming no pictures", 100, [](int) { return wxString(); }, 0},
        {"one picture missing among those here", 100,
         [&](int track) { return track == 7 ? elsewhere(7) : here; }, 1},
        {"all here", 100, [&](int) { return here; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Built in its own scope so the copied store is gone before the live kit loads the
            // file it wrote.
            TrackStore copied;
            for (int track = 1; track <= c.tracks; ++track) {
                copied.AddTriggerTrack();
                ASSERT_EQ(copied.trackCount, track);
                copied.tracks[track].imagePath = c.picture(track).utf8_string();
            }
            std::string error;
            ASSERT_TRUE(KitFile::Write(copied, (workFolder + "/Copied.kvd").utf8_string(), &error))
                << error;
        }
        requests.clear();
        // Only a kit with missing pictures shows a box, so only then is an OK queued; an unused
        // answer would fail teardown.
        if (c.missing > 0) replies.push_back({wxOK});
        kit->LoadKit(workFolder, "Copied.kvd");
        EXPECT_EQ(store->trackCount, c.tracks) << "the whole kit loads";
        if (c.missing == 0) {
            EXPECT_TRUE(requests.empty());
            continue;
        }
        ASSERT_EQ(requests.size(), 1u) << "one box for the whole kit";
        const ModalRequest& box = Asked(0);
        EXPECT_EQ(box.kind, ModalRequest::Kind::Message);
        EXPECT_EQ(box.caption, "Message");
        EXPECT_EQ(box.parent, mainPanel);
        // With one missing picture the box is a single line naming it, here track 7's path.
        if (c.missing == 1) {
            EXPECT_EQ(box.message, "Cannot find " + elsewhere(7));
            continue;
        }
        // '\0' as the escape character turns escaping off, so the message splits at every newline.
        wxArrayString lines = wxSplit(box.message, '\n', '\0');
        // A header line, LISTED names, then one "and N more" line; with 100 missing the last reads
        // "and (100 minus LISTED) more".
        ASSERT_EQ(lines.size(), MissingPictures::LISTED + 2) << box.message;
        EXPECT_EQ(lines[0], wxString::Format("Cannot find %d pictures:", c.missing));
        // The listed names are those of tracks 1 to LISTED, in track order.
        for (size_t i = 1; i <= MissingPictures::LISTED; ++i)
            EXPECT_EQ(lines[i], elsewhere(int(i)));
        EXPECT_EQ(lines.Last(),
                  wxString::Format("and %d more", c.missing - int(MissingPictures::LISTED)));
    }
}

}  // namespace
}  // namespace TracksTest
