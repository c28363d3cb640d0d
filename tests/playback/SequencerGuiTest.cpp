// The sequencer window under X: recording through the engine's tap, the grid,
// transport, saving through the modal dialog service; and the debug window.

#include <atomic>
#include <gtest/gtest.h>

#include <mutex>
#include <unistd.h>
#include <sys/stat.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/scrolbar.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "PlaybackWindowSupport.h"
#include "SoundFiles.h"
#include "engine/MidiOutput.h"
#include "playback/PlaybackTimer.h"
#include "playback/SamplePlayer.h"
#include "playback/SequenceFile.h"
#include "playback/SequenceTaps.h"
#include "playback/gui/DebugDialog.h"
#include "playback/gui/Grid.h"
#include "playback/gui/SequencerDialog.h"
#include "widgets/ModalMessages.h"
#include "widgets/ModalService.h"
#include "tests/widgets/FileDialogTypist.h"

namespace {

using Bytes = std::vector<unsigned char>;

ModalAnswer OkAnswer() {
    ModalAnswer answer;
    answer.code = wxOK;
    return answer;
}

// Sends come from the window's playback thread.
struct SentRecorder : MidiOutput {
    void Send(std::vector<unsigned char>& message) override {
        std::lock_guard<std::mutex> hold(lock);
        sent.push_back(message);
    }
    std::vector<Bytes> Sent() {
        std::lock_guard<std::mutex> hold(lock);
        return sent;
    }
    std::mutex lock;
    std::vector<Bytes> sent;
};

class SequencerWindow : public testing::Test {
protected:
    void SetUp() override {
        // The clock moves only when the test steps it: a take's times are
        // exact however busy the machine is.
        clock.Stop();
        clock.SetTimeSource(time.Source());
        dialog = new SequencerDialog(nullptr, clock, &midi, &taps, folder.Path() + "/",
                                     [this] { return sequencerNow.load(); });
        dialog->Show();
        RunEvents(100);
    }
    // The window goes before the clock and the taps it refers to.
    void TearDown() override {
        dialog->Destroy();
        RunEvents(20);
    }
    // One millisecond of the GUI clock at a time, `ms` of them, or until
    // `done` holds; the window's other events run between them.
    void Step(int ms, const std::function<bool()>& done = nullptr) {
        for (int i = 0; i < ms && !(done && done()); ++i) {
            time.Advance(1);
            sequencerNow = time.Now();
            clock.Tick();
            wxYield();
        }
    }
    // Records a take: a note every `gap` ms, as the engine's send-out would hand them.
    void RecordTake(const std::vector<Bytes>& messages, int gap) {
        Press(dialog, SequencerDialog::ID_RECORD);
        ASSERT_TRUE(taps.IsSequencerRecording());
        for (Bytes m : messages) {
            taps.SequencerRecord(m);
            Step(gap);
        }
        Press(dialog, SequencerDialog::ID_STOP);
    }

    SteppedTime time{1000};
    // The same steps for the sequencer's own clock, read on its playback thread.
    std::atomic<int64_t> sequencerNow{1000};
    GuiClock clock;
    TempFolder folder;
    SentRecorder midi;
    PlaybackTimer timer{nullptr, nullptr};
    SequenceTaps taps{timer};
    SequencerDialog* dialog = nullptr;
};

TEST_F(SequencerWindow, WindowHasItsTitleSizeAndControls) {
    EXPECT_EQ(dialog->GetTitle(), "Sequencer");
    EXPECT_EQ(dialog->GetSize(), wxSize(700, 500));
    const wxSize grid = dialog->GetGrid()->GetSize();
    EXPECT_EQ(grid, wxSize(615, 400));
    struct Button {
        int id;
        const char* label;
        int x;
    } buttons[] = {{105, "|<", 0},       {106, "<<", 50},  {102, "Play", 100}, {103, "Stop", 150},
                   {104, "Record", 200}, {107, ">>", 250}, {108, "Save", 350}, {109, "Clear", 400}};
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.label);
        auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(b.id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetLabel(), b.label);
        EXPECT_EQ(button->GetPosition(), wxPoint(60 + b.x, 430));
        EXPECT_EQ(button->GetSize(), wxSize(40, 30));
    }
    dialog->Close();
    EXPECT_FALSE(dialog->IsShown());  // closing hides, the window stays
}

TEST_F(SequencerWindow, RecordedTakeIsDrawnAndPlaysBackInOrder) {
    RecordTake({{0x99, 36, 100}, {0x99, 38, 70}, {0x99, 42, 127}, {0xB0, 4, 90}, {0x99, 46, 40}},
               120);
    const auto events = dialog->State().Events();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].time, 0);
    for (size_t i = 1; i < events.size(); ++i) EXPECT_EQ(events[i].time, 120 * i) << i;
    EXPECT_FALSE(dialog->TimerRunning());

    ASSERT_TRUE(SaveShot(dialog, KV_SEQUENCER_PNG));
    // A note mark in white and the velocity line in green where the first hit stands.
    dialog->Refresh();
    Press(dialog, SequencerDialog::ID_TO_START);
    Press(dialog, SequencerDialog::ID_PLAY);
    const auto ended = [&] { return !dialog->TimerRunning(); };
    Step(2000, ended);
    RunEvents(2000, ended);  // the playback thread's last pass may still be on its way
    const std::vector<Bytes> sent = midi.Sent();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0], (Bytes{0x99, 36, 100}));
    EXPECT_EQ(sent[3], (Bytes{0xB0, 4, 90}));
    EXPECT_EQ(dialog->State().Playhead(), 0);  // the end rewinds the playhead
}

TEST_F(SequencerWindow, TransportButtonsMoveThePlayhead) {
    RecordTake({{0x90, 60, 100}, {0x90, 62, 100}}, 50);
    Press(dialog, SequencerDialog::ID_TO_START);
    EXPECT_EQ(dialog->State().Playhead(), 0);
    Press(dialog, SequencerDialog::ID_FORWARD);
    Press(dialog, SequencerDialog::ID_FORWARD);
    EXPECT_EQ(dialog->State().Playhead(), 400);
    Press(dialog, SequencerDialog::ID_BACK);
    EXPECT_EQ(dialog->State().Playhead(), 200);
    Press(dialog, SequencerDialog::ID_BACK);
    Press(dialog, SequencerDialog::ID_BACK);
    EXPECT_EQ(dialog->State().Playhead(), 0);
    EXPECT_EQ(dialog->ScrollOffset(), 0);
    for (int i = 0; i < 10; ++i) Press(dialog, SequencerDialog::ID_FORWARD);
    // 2000 ms on a 615-pixel grid: the view keeps the playhead in the middle.
    EXPECT_EQ(dialog->ScrollOffset(), 2000 - 615 / 2);
    dialog->LocateAt(10);
    EXPECT_EQ(dialog->State().Playhead(), 2000 - 615 / 2 + 10);
    Press(dialog, SequencerDialog::ID_CLEAR);
    EXPECT_TRUE(dialog->State().Events().empty());
}

TEST_F(SequencerWindow, SaveWritesIntoTheSequencerFolderAndReportsFailure) {
    RecordTake({{0x99, 36, 100}}, 10);
    ModalAnswer answer;
    answer.code = wxID_OK;
    answer.directory = "/somewhere/else";
    answer.fileName = "Groove.seq";
    {
        ScopedModalAnswerer answerer(answer);
        Press(dialog, SequencerDialog::ID_SAVE);
        ASSERT_EQ(answerer.Requests().size(), 1u);
        const ModalRequest& r = answerer.Requests()[0];
        EXPECT_EQ(r.message, "Save Korvadin Sequence");
        EXPECT_EQ(r.wildcard, "Korvadin Sequence (*.seq)|*.seq");
        EXPECT_EQ(r.name, "filedlg");
        EXPECT_TRUE(r.style & wxFD_SAVE);
        EXPECT_TRUE(r.style & wxFD_OVERWRITE_PROMPT);
    }
    std::vector<SeqEvent> read;
    ASSERT_TRUE(ReadSequenceFile(folder / "Groove.seq", read));
    EXPECT_EQ(read, dialog->State().Events());

    // A file that cannot be written: the failure is reported, not hidden.
    ModalService::Answerer saveThenError = [&](const ModalRequest& r) {
        return r.kind == ModalRequest::Kind::File ? answer : OkAnswer();
    };
    ScopedModalAnswerer answerer(saveThenError);
    mkdir((folder / "Blocked.seq").c_str(), 0700);  // a folder where the file should go
    answer.fileName = "Blocked.seq";
    Press(dialog, SequencerDialog::ID_SAVE);
    ASSERT_EQ(answerer.Requests().size(), 2u);
    EXPECT_EQ(answerer.Requests()[1].caption, "Error");
    EXPECT_TRUE(answerer.Requests()[1].message.StartsWith("The sequence could not be saved to "));
}

// Saving again offers the last name with only its stem selected (GTK): a new
// name typed with its extension is saved under that name, not with the
// extension twice.
TEST_F(SequencerWindow, ANameTypedWithItsExtensionIsSavedUnderThatName) {
    RecordTake({{0x99, 36, 100}, {0x99, 38, 90}}, 10);
    ModalAnswer first;
    first.code = wxID_OK;
    first.directory = folder.Path();
    first.fileName = "a.seq";
    {
        ScopedModalAnswerer answerer(first);
        Press(dialog, SequencerDialog::ID_SAVE);
    }
    ASSERT_TRUE(wxFileExists(folder / "a.seq"));
    {
        ScopedModalAnswerer answerer(OkAnswer());
        FileDialogTypist typist("b.seq");
        Press(dialog, SequencerDialog::ID_SAVE);
        EXPECT_EQ(typist.DialogTitle(), "Save Korvadin Sequence");
        EXPECT_TRUE(answerer.Requests().empty());
    }
    std::vector<SeqEvent> read;
    EXPECT_TRUE(ReadSequenceFile(folder / "b.seq", read));
    EXPECT_EQ(read, dialog->State().Events());
    EXPECT_FALSE(wxFileExists(folder / "b.seq.seq"));
}

// Playback needs no tick of the GUI clock: the first note leaves while the
// clock stands still. While playing, the grid follows at the screen's rate,
// not on every tick: 160 ticks of 1 ms give a frame every screen frame (16 ms
// where the display tells no rate), so at most one in eight ticks repaints.
TEST_F(SequencerWindow, GridFollowsPlaybackAtTheScreensRate) {
    std::string error;
    ASSERT_TRUE(WriteSequenceFile(folder / "long.seq",
                                  {{0, 0, 0, 0x99, 36, 100, 0}, {0, 0, 60000, 0x99, 38, 100, 0}},
                                  error));
    ASSERT_TRUE(dialog->State().Load(folder / "long.seq"));
    SteppedTime time(1000);
    clock.Stop();
    clock.SetTimeSource(time.Source());
    Press(dialog, SequencerDialog::ID_PLAY);
    RunEvents(10000, [&] { return !midi.Sent().empty(); });
    EXPECT_EQ(midi.Sent().size(), 1u);
    const unsigned long before = dialog->FramesShown();
    for (int tick = 0; tick < 160; ++tick) {
        time.Advance(1);
        clock.Tick();
    }
    const unsigned long frames = dialog->FramesShown() - before;
    EXPECT_GE(frames, 2u);
    EXPECT_LE(frames, 160u / 8);
    EXPECT_TRUE(dialog->TimerRunning());
    Press(dialog, SequencerDialog::ID_STOP);
    clock.SetTimeSource({});
    clock.Start();
}

// ---- debug window ---------------------------------------------------

class DebugWindow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(getcwd(previous, sizeof previous), previous);
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        dialog = new DebugDialog(bank, "/opt/korvadin/Korvadin");
        dialog->Show();
        RunEvents(100);
    }
    void TearDown() override {
        dialog->Destroy();
        RunEvents(20);  // the window goes before the bank it drives
        bank.Clear();
        EXPECT_EQ(chdir(previous), 0);
    }
    void Type(int field, const char* text) {
        static_cast<wxTextCtrl*>(dialog->FindWindow(field))->ChangeValue(text);
    }

    char previous[4096] = {};
    TempFolder folder;
    ModalMessages messages;
    SamplePlayer bank{&messages, 48000};
    DebugDialog* dialog = nullptr;
};

TEST_F(DebugWindow, ButtonsDriveTheSampleBank) {
    ASSERT_TRUE(WriteWave("Sound1.wav", 48000, 2, RampFrames(96000, 2)));
    EXPECT_EQ(dialog->GetTitle(), "Debug");
    EXPECT_EQ(dialog->GetSize(), wxSize(400, 700));
    ASSERT_TRUE(SaveShot(dialog, KV_DEBUG_PNG));

    // Play without a load: loaded with nothing in memory, played from disk.
    Press(dialog, DebugDialog::ID_PLAY_WAV);
    ASSERT_EQ(bank.SampleCount(), 1);
    EXPECT_EQ(bank.Record(0)->framesInMemory, 0);
    Press(dialog, DebugDialog::ID_PLAY_WAV);
    EXPECT_EQ(bank.ActiveVoices(), 2);  // the first voice goes on
    Press(dialog, DebugDialog::ID_STOP_WAV);
    EXPECT_EQ(bank.ActiveVoices(), 0);

    Type(DebugDialog::ID_WAV_FRAMES, "44100");
    Press(dialog, DebugDialog::ID_LOAD_WAV);
    EXPECT_EQ(bank.Record(0)->framesInMemory, 44100);
    Type(DebugDialog::ID_WAV_FRAMES, "-1");
    Press(dialog, DebugDialog::ID_LOAD_WAV);
    EXPECT_EQ(bank.Record(0)->framesInMemory, 96000);
    Press(dialog, DebugDialog::ID_UNLOAD_WAV);
    EXPECT_EQ(bank.SampleCount(), 0);
}

TEST_F(DebugWindow, BadNumbersAndMissingFilesGiveMessages) {
    ASSERT_TRUE(WriteWave("Sound1.wav", 48000, 2, RampFrames(1000, 2)));
    ScopedModalAnswerer answerer(OkAnswer());
    Type(DebugDialog::ID_WAV_FRAMES, "-5");
    Press(dialog, DebugDialog::ID_LOAD_WAV);
    Type(DebugDialog::ID_WAV_POSITION, "-2");
    Press(dialog, DebugDialog::ID_PLAY_WAV);
    Press(dialog, DebugDialog::ID_PLAY_MP3);
    EXPECT_EQ(bank.ActiveVoices(), 0);
    EXPECT_EQ(bank.SampleCount(), 0);
    ASSERT_EQ(answerer.Requests().size(), 3u);
    EXPECT_EQ(answerer.Requests()[0].message,
              "Frames to hold in memory must be -1 (the whole file) or 0 or more.");
    EXPECT_EQ(answerer.Requests()[1].message, "The start position must be 0 or more.");
    EXPECT_EQ(answerer.Requests()[2].message, "Cannot locate file: Sound1.mp3");
    EXPECT_EQ(answerer.Requests()[2].caption, "Message");
    EXPECT_TRUE(answerer.Requests()[2].style & wxICON_INFORMATION);
}

}  // namespace
