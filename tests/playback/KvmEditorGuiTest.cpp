// The media editor under X with Mesa's OpenGL: recording hits that the engine
// sends out at the document clock's time, selecting, moving and deleting one,
// saving and loading, the buttons and their dialogs, following the cursor,
// the end of the song, and windows too small for the rows.

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/scrolbar.h>

#include <cmath>
#include <deque>
#include <filesystem>

#include "KvmTestSupport.h"
#include "PlaybackWindowSupport.h"
#include "SoundFiles.h"
#include "tests/engine/MessageRecorder.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "playback/KvmFile.h"
#include "playback/PlaybackTimer.h"
#include "playback/SamplePlayer.h"
#include "playback/SequenceTaps.h"
#include "playback/gui/KvmEditorDialog2.h"
#include "playback/gui/ModalKvmDocumentUi.h"
#include "widgets/ModalMessages.h"
#include "widgets/GuiClock.h"
#include "widgets/ModalService.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Frames per second of the written song and the output rate of the bank, so the song's rate and
// the bank's rate are the same.
constexpr int RATE = 8000;
// Keys of the pads and the drum types of their tracks.
constexpr int SNARE_KEY = 65, HIHAT_KEY = 66, TOM_KEY = 67;
// These drum types become the notes of recorded events and pick the rows that RowCentre aims at.
constexpr int SNARE_1 = 4, HI_HAT = 3, TOM_2 = 7;

// Two seconds of a song-like stereo track: a drum hit every 250 ms that rises
// at once and decays over a few tens of milliseconds, over a quiet tone.
std::vector<float> Song(int frames) {
    std::vector<float> values;
    for (int f = 0; f < frames; ++f) {
        // The position wraps every RATE / 4 = 2000 frames, which is 250 ms at 8000 Hz; the decay
        // falls by a factor of e every 240 frames, about 30 ms.
        const int sinceHit = f % (RATE / 4);
        const double hit = std::exp(-sinceHit / 240.0) * std::sin(f * 0.9);
        // A period of 80 frames is 100 Hz at this rate.
        const double tone = 0.15 * std::sin(f * 2 * M_PI / 80.0);
        values.push_back(static_cast<float>(0.8 * hit + tone));
        // Left and right values are interleaved, two per frame, so the vector holds 2 * frames
        // values.
        values.push_back(static_cast<float>(0.6 * hit - tone));
    }
    return values;
}

class EditorWindow : public testing::Test {
protected:
    // Each run writes the song first and registers the three pads. It then hands the store and the
    // taps to Process and only then sets it ready, so engine signals find tracks and an editor to
    // reach.
    void SetUp() override {
        fs::create_directories(media);
        ASSERT_TRUE(WriteWave(media + "song.wav", RATE, 2, Song(RATE * 2)));
        store.SetOptionDefaults();
        store.meters = false;
        AddPad(SNARE_KEY, SNARE_1);
        AddPad(HIHAT_KEY, HI_HAT);
        AddPad(TOM_KEY, TOM_2);
        // Process keeps these pointers past SetUp; TearDown resets them after the dialog is gone.
        Process::SetTrackStore(&store);
        Process::SetPlaybackTaps(&taps);
        Process::StartClock();
        Process::ready = true;
        // Every modal request is recorded for FileRequests and Messages. Messages get OK and file
        // dialogs get Cancel, unless a name waits in `files`; then that name is consumed and
        // returned with the media folder.
        answerer = std::make_unique<ScopedModalAnswerer>([this](const ModalRequest& request) {
            ModalAnswer answer;
            answer.code = request.kind == ModalRequest::Kind::Message ? wxOK : wxID_CANCEL;
            if (request.kind == ModalRequest::Kind::File && !files.empty()) {
                answer.code = wxID_OK;
                answer.directory = wxString::FromUTF8(media);
                answer.fileName = files.front();
                files.pop_front();
            }
            return answer;
        });
        // Giving the editor the taps is what lets engine hits reach it while it records.
        dialog = new KvmEditorDialog2(nullptr, document, clock, &taps);
        dialog->Show();
        canvas = dialog->Canvas();
        // RunEvents may give up at its limit, so the assertion below is what fails the test when
        // nothing was drawn.
        RunEvents(2000, [this] { return canvas->FramesDrawn() > 0; });
        ASSERT_GT(canvas->FramesDrawn(), 0) << "the canvas never drew";
    }
    void TearDown() override {
        // Deleting nullptr does nothing, so the test that deletes the dialog itself and clears the
        // pointer is covered.
        delete dialog;
        Process::ready = false;
        Process::SetPlaybackTaps(nullptr);
        Process::SetTrackStore(nullptr);
    }
    void AddPad(int key, int drumType) {
        store.AddTriggerTrack();
        // After AddTriggerTrack the new track is reached at index trackCount; its keyboard input
        // id makes Hit(key) land on this track.
        TrackRecord& track = store.tracks[store.trackCount];
        track.inputId[0] = INPUT_ID_KEYBOARD + key;
        track.midiNote[0] = 38;
        track.drumType = drumType;
    }
    // The engine stamps nothing here: the time of the recorded hit comes from the document's
    // clock, which the test sets through `time.now`.
    static void Hit(int key) {
        Bytes down{static_cast<unsigned char>(key), 1, 100};
        Process::Send(SIGNAL_KEYBOARD, "", 0, down);
    }
    // The event goes straight to the canvas's handler and is not queued, so its effects can be
    // checked on the next line.
    void Click(wxEventType type, int x, int y) {
        wxMouseEvent mouse(type);
        mouse.SetPosition(wxPoint(x, y));
        mouse.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(mouse);
    }
    // The editor acts on key-up, so no key-down is sent.
    void KeyUp(int key) {
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = key;
        up.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(up);
    }
    // The centre of the row of a drum type, in the canvas.
    int RowCentre(int drumType) const {
        // A row of drum type d spans (d - 1) to d row heights from the top, so its centre is (d -
        // 0.5) heights. With a row height of 10.3, HI_HAT = 3 gives 25.75, truncated to 25.
        const int h = dialog->GetClientSize().y;
        return static_cast<int>(KvmTimeline::RowHeight(h) * (drumType - 0.5));
    }
    std::vector<const ModalRequest*> FileRequests() const {
        std::vector<const ModalRequest*> out;
        for (const ModalRequest& r : answerer->Requests())
            if (r.kind == ModalRequest::Kind::File) out.push_back(&r);
        return out;
    }
    std::vector<wxString> Messages() const {
        std::vector<wxString> out;
        for (const ModalRequest& r : answerer->Requests())
            if (r.kind == ModalRequest::Kind::Message) out.push_back(r.caption + ": " + r.message);
        return out;
    }

    TempFolder temp;
    // The trailing slash lets paths be built by appending, as in media + "song.wav".
    const std::string media = temp / "Player" + "/";
    GuiClock clock;
    TrackStore store;
    PlaybackTimer timer{nullptr, nullptr};
    SequenceTaps taps{timer};
    MessageRecorder bankMessages;
    SamplePlayer bank{&bankMessages, RATE};
    ModalKvmDocumentUi dialogs;
    ModalMessages messages;
    // ManualTime starts at 1000 and moves only when a test adds to `now`; the document reads it
    // through Source().
    ManualTime time;
    std::shared_ptr<KvmDocument> document =
        std::make_shared<KvmDocument>(&bank, &dialogs, &messages, media, time.Source());
    // Each file dialog consumes one name from the front; an empty queue means the dialog is
    // cancelled.
    std::deque<wxString> files;
    std::unique_ptr<ScopedModalAnswerer> answerer;
    KvmEditorDialog2* dialog = nullptr;
    GLCanvas2* canvas = nullptr;
};

TEST_F(EditorWindow, HasItsTitleSizeButtonsAndStartValues) {
    EXPECT_EQ(dialog->GetTitle(), "Editor");
    EXPECT_EQ(dialog->GetSize(), wxSize(700, 600));
    const wxSize client = dialog->GetClientSize();
    EXPECT_EQ(canvas->GetPosition(), wxPoint(0, 0));
    // The canvas fills the client area except the bottom 50 pixels, which hold the scroll bar and
    // the button row.
    EXPECT_EQ(canvas->GetSize(), wxSize(client.x, client.y - 50));
    struct Button {
        int id;
        const char* label;
        int x, width;
    } buttons[] = {{102, "Record", 10, 40},        {100, "Play", 50, 40},  {101, "Stop", 90, 40},
                   {103, "New", 200, 40},          {104, "Save", 240, 40}, {105, "Load", 280, 40},
                   {106, "Import Audio", 350, 80}, {107, "+", 450, 20},    {108, "-", 470, 20}};
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.label);
        auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(b.id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetLabel(), b.label);
        // Every button sits 25 pixels above the client bottom and is 20 pixels high.
        EXPECT_EQ(button->GetRect(), wxRect(b.x, client.y - 25, b.width, 20));
    }
    EXPECT_EQ(canvas->ScrollBar()->GetPosition(), wxPoint(0, client.y - 50));
    // Zoom is pixels per millisecond: at 0.1, 10 ms take one pixel.
    EXPECT_DOUBLE_EQ(canvas->Zoom(), 0.1);
    EXPECT_EQ(canvas->ScrollOffset(), 0);
    EXPECT_EQ(canvas->SelectedEvent(), -1);
    EXPECT_FALSE(dialog->RenderTimerRunning());
}

TEST_F(EditorWindow, RecordsEngineHitsAtTheClockMovesDeletesSavesAndLoadsThem) {
    // Queued before New so that the save dialog chooses song.kvm, whose audio is song.wav.
    files.push_back("song.kvm");
    Press(dialog, GLCanvas2::ID_NEW);
    const auto requests = FileRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->message, "New Korvadin Media");
    EXPECT_EQ(requests[0]->wildcard, "Korvadin Media (*.kvm)|*.kvm");
    EXPECT_EQ(requests[0]->style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(requests[0]->defaultDir, wxString::FromUTF8(media));
    EXPECT_EQ(requests[0]->name, "filedlg");
    // 16000 frames at 8000 Hz make 2000 ms.
    ASSERT_EQ(document->GetAudioLength(), 2000);
    // The range is length times zoom: 2000 * 0.1 = 200 pixels.
    EXPECT_EQ(canvas->ScrollBar()->GetRange(), 200);

    // A click at x = 100 puts the cursor at 1000 ms.
    Click(wxEVT_LEFT_DOWN, 100, 2);
    Click(wxEVT_LEFT_UP, 100, 2);
    EXPECT_EQ(document->ClockTime(), 1000);
    // Recording starts the song playing and the render timer that redraws while the clock runs.
    Press(dialog, GLCanvas2::ID_RECORD);
    EXPECT_TRUE(document->IsRecording());
    EXPECT_TRUE(dialog->RenderTimerRunning());
    EXPECT_TRUE(bank.IsPlaying(media + "song.wav"));
    const struct {
        int key;
        int64_t advance;
    } take[] = {{SNARE_KEY, 250}, {HIHAT_KEY, 500}, {TOM_KEY, 500}};
    for (const auto& hit : take) {
        time.now += hit.advance;
        Hit(hit.key);
        // The hit is handed on through the event loop, so the loop must run before the next step.
        RunEvents(20);
    }
    Press(dialog, GLCanvas2::ID_STOP);
    EXPECT_FALSE(document->IsRecording());
    EXPECT_FALSE(dialog->RenderTimerRunning());
    // Stop leaves the clock at the time of the last hit, since `time` has not moved since.
    EXPECT_EQ(document->ClockTime(), 2250);
    std::vector<KvmEvent> events = document->Events();
    ASSERT_EQ(events.size(), 3u);
    const int expected[][2] = {{1250, SNARE_1}, {1750, HI_HAT}, {2250, TOM_2}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].type, KVM_EVENT_HIT);
        EXPECT_EQ(events[i].time, expected[i][0]);
        EXPECT_EQ(events[i].note, expected[i][1]);
        EXPECT_GT(events[i].value, 0);
    }
    RunEvents(100);
    EXPECT_TRUE(SaveShot(dialog, KV_EDITOR_PNG));

    // Select the hi-hat hit (x = 175) and move it 2 ms later, then 1 back.
    Click(wxEVT_LEFT_DOWN, 177, RowCentre(HI_HAT));
    EXPECT_EQ(canvas->SelectedEvent(), 1);
    Click(wxEVT_LEFT_UP, 177, RowCentre(HI_HAT));
    // The release also moves the cursor to the click: 177 / 0.1 = 1770 ms.
    EXPECT_EQ(document->ClockTime(), 1770);
    KeyUp(WXK_RIGHT);
    KeyUp(WXK_RIGHT);
    KeyUp(WXK_LEFT);
    // Each arrow moves the hit by 1 ms: 1750 + 1 + 1 - 1 = 1751.
    EXPECT_EQ(document->Events()[1].time, 1751);
    // Select the tom hit and delete it.
    Click(wxEVT_LEFT_DOWN, 226, RowCentre(TOM_2));
    EXPECT_EQ(canvas->SelectedEvent(), 2);
    KeyUp(WXK_DELETE);
    // Deleting clears the selection, so the second Delete below has no target.
    EXPECT_EQ(canvas->SelectedEvent(), -1);
    KeyUp(WXK_DELETE);  // nothing selected: nothing happens
    events = document->Events();
    ASSERT_EQ(events.size(), 2u);

    Press(dialog, GLCanvas2::ID_SAVE);
    // Save reuses the document's file name and asks no dialog.
    EXPECT_EQ(Messages().back(), "Message: SAVED - song.kvm");
    std::vector<KvmEvent> saved;
    std::string error;
    ASSERT_EQ(ReadKvmFile(media + "song.kvm", saved, error), KvmReadResult::READ);
    // The file holds exactly the two hits left, in the same order.
    EXPECT_EQ(saved, events);

    // Clear the document, then load it back through the Load button.
    document->Clear();
    EXPECT_TRUE(document->Events().empty());
    files.push_back("song.kvm");
    Press(dialog, GLCanvas2::ID_LOAD);
    EXPECT_EQ(FileRequests().back()->message, "Load Korvadin Media");
    EXPECT_EQ(FileRequests().back()->style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Loading replaces the list with the saved hits.
    EXPECT_EQ(document->Events(), events);
    // Loading also rebuilds the Hold's column map for the two drum types still present.
    EXPECT_EQ(document->Hold().ColumnOfNote()[HI_HAT], 1);
    EXPECT_EQ(document->Hold().ColumnOfNote()[SNARE_1], 2);
}

TEST_F(EditorWindow, ImportZoomAndTheirDialogs) {
    // No name is queued, so the dialog is cancelled.
    Press(dialog, GLCanvas2::ID_IMPORT);  // cancelled: nothing
    EXPECT_EQ(FileRequests().back()->message, "Import Audio");
    EXPECT_EQ(FileRequests().back()->wildcard,
              "Audio files (*.wav;*.mp3)|*.wav;*.mp3|WAVE files (*.wav)|*.wav|MP3 files "
              "(*.mp3)|*.mp3");
    // Unlike New, the import dialog is given no start folder.
    EXPECT_EQ(FileRequests().back()->defaultDir, "");
    files.push_back("song.wav");
    // A chosen file is still refused while no document exists.
    Press(dialog, GLCanvas2::ID_IMPORT);
    EXPECT_EQ(Messages().back(), "Message: Please Create or Load an kvm file first");
    Press(dialog, GLCanvas2::ID_PLAY);
    EXPECT_EQ(Messages().back(), "Message: Please load or create an kvm file.");

    files.push_back("take.kvm");
    Press(dialog, GLCanvas2::ID_NEW);
    files.push_back("song.wav");
    Press(dialog, GLCanvas2::ID_IMPORT);
    // The imported audio is stored beside the document under the document's name.
    EXPECT_TRUE(fs::exists(media + "take.wav"));
    EXPECT_EQ(canvas->ScrollBar()->GetRange(), 200);
    // Each step adds 0.05, so 18 steps take 0.1 to 1.0, and the range becomes 2000 ms * 1.0.
    for (int i = 0; i < 18; ++i) Press(dialog, GLCanvas2::ID_ZOOM_IN);
    EXPECT_EQ(canvas->Zoom(), 1.0);
    EXPECT_EQ(canvas->ScrollBar()->GetRange(), 2000);
    Press(dialog, GLCanvas2::ID_ZOOM_OUT);
    EXPECT_DOUBLE_EQ(canvas->Zoom(), 0.95);
}

TEST_F(EditorWindow, FollowsTheCursorAPageAtATimeAndPausesAfterTheSong) {
    files.push_back("song.kvm");
    Press(dialog, GLCanvas2::ID_NEW);
    for (int i = 0; i < 18; ++i) Press(dialog, GLCanvas2::ID_ZOOM_IN);
    Press(dialog, GLCanvas2::ID_PLAY);
    EXPECT_TRUE(document->IsPlaying());
    const int w = dialog->GetClientSize().x;
    // At zoom 1 the view jumps once the clock passes offset + w - 5 pixels, and w - 4 is one past
    // that.
    time.now += w - 4;  // just past the view's end
    const int frames = canvas->FramesDrawn();
    // Waiting for two more frames makes sure a render tick has seen the new time.
    RunEvents(10000, [&] { return canvas->FramesDrawn() > frames + 1; });
    // The jump is one page of w - 25 pixels, for example 675 when w is 700.
    EXPECT_EQ(canvas->ScrollOffset(), w - 25);
    EXPECT_TRUE(document->IsPlaying());
    // The total advance is 3001 ms, 1001 ms past the 2000 ms song.
    time.now += 3001 - (w - 4);  // a second and a millisecond after the song
    const int later = canvas->FramesDrawn();
    RunEvents(10000, [&] { return canvas->FramesDrawn() > later + 1; });
    // Past the end of the song, playback pauses by itself and the render timer stops.
    EXPECT_FALSE(document->IsPlaying());
    EXPECT_FALSE(dialog->RenderTimerRunning());
    EXPECT_EQ(document->ClockTime(), 3001);
}

TEST_F(EditorWindow, ATinyWindowAndAStaleSelectionNeitherCrashNorDivideByZero) {
    files.push_back("song.kvm");
    Press(dialog, GLCanvas2::ID_NEW);
    // At zoom 0.1 a hit at 500 ms is drawn from x = 50, so the click at 51 selects it.
    document->RecordHit(500, SNARE_1, 100);
    Click(wxEVT_LEFT_DOWN, 51, RowCentre(SNARE_1));
    ASSERT_EQ(canvas->SelectedEvent(), 0);
    // The selection outlives the events it named.
    document->Clear();
    KeyUp(WXK_RIGHT);
    KeyUp(WXK_DELETE);
    EXPECT_TRUE(document->Events().empty());
    document->RecordHit(500, SNARE_1, 100);
    // Heights of 40 and 1 are under the 50 pixels of controls, which leaves rows of no height; the
    // 20 by 20 window is narrow as well. Each size runs a draw, a click, a key, Play and Stop.
    for (const wxSize size : {wxSize(300, 40), wxSize(300, 1), wxSize(20, 20)}) {
        SCOPED_TRACE(size.y);
        dialog->SetClientSize(size);
        RunEvents(100);
        canvas->Refresh();
        canvas->Update();
        Click(wxEVT_LEFT_DOWN, 50, 0);
        Click(wxEVT_LEFT_UP, 50, 0);
        KeyUp(WXK_LEFT);
        Press(dialog, GLCanvas2::ID_PLAY);
        Press(dialog, GLCanvas2::ID_STOP);
        RunEvents(50);
    }
    // The hit added after Clear survives every step.
    EXPECT_EQ(document->Events().size(), 1u);
    dialog->SetClientSize(wxSize(600, 400));
    RunEvents(50);
    EXPECT_TRUE(canvas->ScrollBar()->IsShown());
    // At 600 by 400 the scroll bar is back 50 pixels above the bottom, at 350, 16 pixels high.
    EXPECT_EQ(canvas->ScrollBar()->GetRect(), wxRect(0, 350, 600, 16));
}

TEST_F(EditorWindow, TheEngineReachesTheEditorOnlyWhileItExists) {
    files.push_back("song.kvm");
    Press(dialog, GLCanvas2::ID_NEW);
    Press(dialog, GLCanvas2::ID_RECORD);
    // The taps are checked through their engine-side interface.
    PlaybackTaps& engineSide = taps;
    EXPECT_TRUE(engineSide.IsEditorRecording());
    delete dialog;
    // Clearing the pointer keeps TearDown's delete from running twice.
    dialog = nullptr;
    EXPECT_FALSE(engineSide.IsEditorRecording());
    // With the editor gone the hit reaches no document.
    Hit(SNARE_KEY);
    EXPECT_TRUE(document->Events().empty());
}

}  // namespace
