// The media document: its commands on real files in a private media folder,
// the sample bank behind its audio, the column map, insertion, the clock and
// the editor's recording hook.

#include <gtest/gtest.h>

#include <algorithm>
#include <sndfile.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "KvmTestSupport.h"
#include "SoundFiles.h"
#include "tests/engine/MessageRecorder.h"
#include "engine/PlaybackTaps.h"
#include "engine/Process.h"
#include "playback/KvmDocument.h"
#include "playback/KvmEditorRecording.h"
#include "playback/KvmFile.h"
#include "playback/PlaybackTimer.h"
#include "playback/SamplePlayer.h"
#include "playback/SequenceTaps.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

constexpr int RATE = 8000;

// The error_code overload of file_size never throws; for a missing or unreadable path it returns
// static_cast<uintmax_t>(-1), so a size check against 4u fails cleanly instead of aborting the
// test.
uintmax_t SizeOf(const std::string& path) {
    std::error_code code;
    return fs::file_size(path, code);
}

// Each test gets a fresh temporary folder holding the media folder "Player/" and an unrelated
// folder "elsewhere", plus a bank at RATE, a scripted UI whose next dialog answer is set by
// WillChoose or WillCancel, a recorder of message boxes and a manual clock read through
// time.Source(). Members are built in declaration order, so temp exists before media is derived
// from it, and bank, ui, boxes and time exist before doc takes them.
class MediaDocument : public testing::Test {
protected:
    // Runs after every member is built, so the folders appear only after doc exists; media ends in
    // '/' and is joined as media + name, while other has no trailing slash and is joined with "/".
    void SetUp() override {
        fs::create_directories(media);
        other = temp / "elsewhere";
        fs::create_directories(other);
    }
    // A wave file of `frames` stereo frames at the bank's rate.
    void WriteAudio(const std::string& path, int frames) {
        // An ASSERT inside a void helper returns only from the helper; the calling test goes on
        // unless it checks for a fatal failure itself.
        ASSERT_TRUE(WriteWave(path, RATE, 2, SineFrames(frames, 2, 40.0)));
    }
    // A new document "song.kvm" with backing audio "song.wav".
    void NewSongWithAudio(int frames = RATE) {
        WriteAudio(media + "song.wav", frames);
        // The dialog answers with a folder other than the media folder, yet the audio must sit in
        // media, because the document keeps only the chosen name.
        ui.WillChoose(other, "song.kvm");
        doc.New();
        ASSERT_EQ(doc.FileName(), "song.kvm");
        ASSERT_TRUE(doc.Audio());
    }

    TempFolder temp;
    const std::string media = temp / "Player" + "/";
    std::string other;
    MessageRecorder bankMessages;
    SamplePlayer bank{&bankMessages, RATE};
    ScriptedKvmUi ui;
    MessageRecorder boxes;
    ManualTime time;
    KvmDocument doc{&bank, &ui, &boxes, media, time.Source()};
};

// The manual clock moves 500 ms, but a paused document clock stays at zero.
TEST_F(MediaDocument, StartsEmptyWithTheClockPausedAtZero) {
    EXPECT_TRUE(doc.Events().empty());
    EXPECT_EQ(doc.ClockTime(), 0);
    time.now += 500;
    EXPECT_EQ(doc.ClockTime(), 0);
    EXPECT_FALSE(doc.IsPlaying());
    EXPECT_FALSE(doc.IsRecording());
    EXPECT_EQ(doc.GetAudioLength(), 0);
    EXPECT_EQ(doc.FileName(), "");
    EXPECT_EQ(KvmDocument::DefaultFolder().back(), '/');
}

// With RATE frames at RATE frames per second the backing audio is one second, so the length is
// 1000 ms.
TEST_F(MediaDocument, NewWritesAnEmptyFileInTheMediaFolderAndTakesItsAudio) {
    WriteAudio(media + "song.wav", RATE);
    ui.WillChoose(other, "song.kvm");  // another folder: only the name counts
    doc.New();
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_EQ(ui.requests[0].dialog, KvmDocumentUi::FileDialog::NEW_MEDIA);
    EXPECT_EQ(ui.requests[0].folder, media);
    EXPECT_EQ(ui.requests[0].proposedName, "");
    // A freshly created document file is four bytes long; later tests use this size to tell that a
    // file was not rewritten.
    EXPECT_EQ(SizeOf(media + "song.kvm"), 4u);
    EXPECT_FALSE(fs::exists(other + "/song.kvm"));
    EXPECT_EQ(doc.AudioFileName(), "song.wav");
    EXPECT_EQ(doc.GetAudioLength(), 1000);

    ui.WillChoose(media, "song.kvm");
    doc.Load();
    EXPECT_TRUE(doc.Events().empty());
    // A value-initialised ColumnMap is all zeros, meaning no drum type has a column.
    EXPECT_EQ(doc.Hold().ColumnOfNote(), KvmDocument::ColumnMap{});
}

// Cancelling New drops the earlier document entirely: name, recorded events, backing audio and
// every sample in the bank.
TEST_F(MediaDocument, NewCancelledLeavesNoDocument) {
    NewSongWithAudio();
    doc.RecordHit(10, 4, 100);
    ui.WillCancel();
    doc.New();
    EXPECT_EQ(doc.FileName(), "");
    EXPECT_TRUE(doc.Events().empty());
    EXPECT_FALSE(doc.Audio());
    EXPECT_FALSE(bank.SampleCount() > 0);
}

TEST_F(MediaDocument, SaveWritesTheEventsAndReportsItAndLoadReadsThemBack) {
    NewSongWithAudio();
    // Recorded out of order at 300, 100 and 200, the events come out sorted, so saved[0] is the
    // control at 100.
    doc.RecordHit(300, 7, 100);
    doc.RecordControl(100, 24, 64);
    doc.RecordHit(200, 3, 90);
    doc.Save();
    EXPECT_EQ(boxes.TextsCaptioned("Message"), std::vector<std::string>{"SAVED - song.kvm"});
    EXPECT_EQ(boxes.looks.back(), MessageService::PLAIN);
    EXPECT_TRUE(boxes.TextsCaptioned("Error").empty());
    const std::vector<KvmEvent> saved = doc.Events();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].time, 100);
    EXPECT_EQ(saved[0].type, KVM_EVENT_CC);
    // Columns follow the drum types once written: 3, 7, 24 -> 1, 2, 3.
    const KvmDocument::ColumnMap map = doc.Hold().ColumnOfNote();
    EXPECT_EQ(map[3], 1);
    EXPECT_EQ(map[7], 2);
    EXPECT_EQ(map[24], 3);
    // Notes follow first appearance in time order (control 24 at 100, hit 3 at 200, hit 7 at 300),
    // unlike the column map, which orders by drum type.
    EXPECT_EQ(doc.Hold().Notes(), (std::vector<int32_t>{24, 3, 7}));

    // A second document on the same bank reads the file back; comparing with saved covers times,
    // types and values.
    KvmDocument reader(&bank, &ui, &boxes, media, time.Source());
    ui.WillChoose(media, "song.kvm");
    reader.Load();
    EXPECT_EQ(reader.Events(), saved);
    EXPECT_EQ(reader.Hold().ColumnOfNote(), map);
    EXPECT_EQ(reader.AudioFileName(), "song.wav");
}

// Without backing audio the save only shows a message; the file keeps its four-byte empty size.
TEST_F(MediaDocument, SaveWithoutAudioAsksForItAndWritesNothing) {
    ui.WillChoose(media, "song.kvm");
    doc.New();
    ASSERT_FALSE(doc.Audio());
    doc.RecordHit(10, 4, 100);
    doc.Save();
    EXPECT_EQ(boxes.TextsCaptioned("Message"),
              std::vector<std::string>{"Please Import an audio file first"});
    EXPECT_EQ(SizeOf(media + "song.kvm"), 4u);
}

TEST_F(MediaDocument, AFailedSaveIsReportedNotAnnouncedAsSaved) {
    NewSongWithAudio();
    doc.RecordHit(10, 4, 100);
    // The media file's name is taken by a folder: the save cannot replace it.
    fs::remove(media + "song.kvm");
    fs::create_directories(media + "song.kvm/inside");
    doc.Save();
    // The streamed text is evaluated only when the check fails, that is when the vector is
    // non-empty, so indexing [0] there is valid.
    EXPECT_TRUE(boxes.TextsCaptioned("Message").empty()) << boxes.TextsCaptioned("Message")[0];
    ASSERT_EQ(boxes.TextsCaptioned("Error").size(), 1u);
    EXPECT_NE(boxes.TextsCaptioned("Error")[0].find("song.kvm"), std::string::npos)
        << boxes.TextsCaptioned("Error")[0];
    EXPECT_EQ(boxes.looks.back(), MessageService::ERROR_ICON);
    EXPECT_TRUE(fs::is_directory(media + "song.kvm/inside"));
}

// A failed load shows one error box and leaves the one recorded event in place.
TEST_F(MediaDocument, LoadingAMissingFileIsReportedAndKeepsTheEvents) {
    NewSongWithAudio();
    doc.RecordHit(10, 4, 100);
    ui.WillChoose(media, "gone.kvm");
    doc.Load();
    EXPECT_EQ(boxes.TextsCaptioned("Error").size(), 1u);
    EXPECT_EQ(doc.Events().size(), 1u);
}

TEST_F(MediaDocument, AFileChosenElsewhereIsReadFromTheMediaFolder) {
    NewSongWithAudio();
    doc.RecordHit(10, 4, 100);
    doc.Save();
    // A decoy with the same name sits in the chosen folder; had Load read it, the events would
    // differ from the saved ones.
    std::ofstream(other + "/song.kvm", std::ios::binary) << "not a media file";
    KvmDocument reader(&bank, &ui, &boxes, media, time.Source());
    ui.WillChoose(other, "song.kvm");
    reader.Load();
    EXPECT_EQ(reader.Events(), doc.Events());
}

// Play starts the clock at zero, and 400 ms later the re-import leaves the clock and the playing
// flag untouched though the audio's voice is stopped.
TEST_F(MediaDocument, ImportDuringPlayLeavesTheDocumentPlaying) {
    NewSongWithAudio(RATE * 10);
    doc.Play();
    time.now += 400;
    ui.WillChoose(media, "song.wav");
    doc.ImportAudio();
    EXPECT_TRUE(doc.IsPlaying());
    EXPECT_EQ(doc.ClockTime(), 400);
    // Loading the audio afresh stopped its voice.
    EXPECT_FALSE(bank.IsPlaying(media + "song.wav"));
    EXPECT_TRUE(doc.Audio());
}

TEST_F(MediaDocument, LoadingADamagedFileReadsOnlyWhatIsThere) {
    // Count 1000, two records, the second of drum type 77.
    std::vector<uint8_t> image =
        KvmFileImage({KvmEvent{0, 4, 10, 0, 0, 90, 0}, KvmEvent{0, 77, 20, 0, 0, 90, 0}});
    // Per the comment above, these two bytes make the count 1000 (0x03E8 little-endian), far more
    // records than the file holds; only the first record, note 4, is kept and given column 1.
    image[0] = 0xE8;
    image[1] = 0x03;
    std::ofstream(media + "broken.kvm", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    ui.WillChoose(media, "broken.kvm");
    doc.Load();
    ASSERT_EQ(doc.Events().size(), 1u);
    EXPECT_EQ(doc.Events()[0].note, 4);
    EXPECT_EQ(doc.Hold().ColumnOfNote()[4], 1);
}

// A document of two million hits at one moment (hostile or generated) is
// refused with a message that says why, and the document keeps what it had;
// one at the bound loads whole. Recording stops taking events there too.
TEST_F(MediaDocument, HugeDocumentIsRefusedWithItsMessageAndRecordingIsBounded) {
    NewSongWithAudio();
    // The reader below records one hit before loading, so a refused load can be seen to keep it
    // (size 1), while an accepted load replaces it.
    doc.RecordHit(10, 4, 100);
    struct Case {
        size_t events;
        bool loads;
    } cases[] = {{KVM_MAX_EVENTS, true}, {KVM_MAX_EVENTS + 1, false}, {2000000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        boxes.Clear();
        const std::vector<KvmEvent> events(c.events, KvmEvent{0, 4, 0, 0, 0, 100, 0});
        std::string error;
        // WriteKvmFile writes counts beyond the bound; only loading refuses them.
        ASSERT_TRUE(WriteKvmFile(media + "huge.kvm", events, error)) << error;
        KvmDocument reader(&bank, &ui, &boxes, media, time.Source());
        reader.RecordHit(10, 4, 100);
        ui.WillChoose(media, "huge.kvm");
        reader.Load();
        if (c.loads) {
            EXPECT_EQ(reader.Events().size(), c.events);
            EXPECT_TRUE(boxes.texts.empty());
            // At the bound a further recorded hit is dropped, leaving exactly KVM_MAX_EVENTS
            // events.
            reader.RecordHit(20, 4, 100);
            EXPECT_EQ(reader.Events().size(), KVM_MAX_EVENTS) << "recorded beyond the bound";
            continue;
        }
        EXPECT_EQ(reader.Events().size(), 1u);
        EXPECT_EQ(boxes.TextsCaptioned("Error"),
                  std::vector<std::string>{"Cannot read media file: " + media + "huge.kvm" +
                                           "\nit holds " + std::to_string(c.events) +
                                           " events, more than the 100000 a media document "
                                           "may hold"});
    }
}

TEST_F(MediaDocument, WaveIsPreferredOverMp3) {
    // Half a second of wave beside two seconds of mp3: a length of 500 ms shows the wave was
    // taken.
    WriteAudio(media + "song.wav", RATE / 2);
    ASSERT_TRUE(WriteMp3(media + "song.mp3", RATE, 2, SineFrames(RATE * 2, 2, 40.0)));
    ui.WillChoose(media, "song.kvm");
    doc.New();
    EXPECT_EQ(doc.AudioFileName(), "song.wav");
    EXPECT_EQ(doc.GetAudioLength(), 500);
}

// The mp3 is copied under AudioNameFor("song.kvm", "mp3"), that is song.mp3; once song.wav also
// exists, a re-import takes the wave, and neither import touches the four-byte document file.
TEST_F(MediaDocument, ImportCopiesIntoTheMediaFolderUnderTheDocumentsName) {
    ui.WillChoose(media, "song.kvm");
    doc.New();
    ASSERT_TRUE(WriteMp3(other + "/take.mp3", RATE, 2, SineFrames(RATE, 2, 40.0)));
    ui.WillChoose(other, "take.mp3");
    doc.ImportAudio();
    EXPECT_TRUE(fs::exists(media + "song.mp3"));
    EXPECT_EQ(doc.AudioFileName(), "song.mp3");
    ASSERT_TRUE(doc.Audio());
    EXPECT_EQ(ui.requests.back().dialog, KvmDocumentUi::FileDialog::IMPORT_AUDIO);
    // With a wave of the same name there, the wave is taken.
    WriteAudio(media + "song.wav", RATE);
    ui.WillChoose(other, "take.mp3");
    doc.ImportAudio();
    EXPECT_EQ(doc.AudioFileName(), "song.wav");
    EXPECT_EQ(SizeOf(media + "song.kvm"), 4u);
}

// Import never writes over a file other than the audio copy.
TEST_F(MediaDocument, ImportNeverWritesOverTheMediaFileOrAnyOther) {
    // The same take.wav is the source in every case; the other chosen names are copies of it.
    WriteAudio(other + "/take.wav", RATE);
    struct Case {
        const char* name;
        std::string document;  // the document's name
        std::string chosen;    // the file chosen in the import dialog
        std::string copy;      // where the copy must land ("" = nowhere)
    } cases[] = {
        {"document name without .kvm", "song", "take.wav", "song.wav"},
        {"upper-case extension", "song.kvm", "take.WAV", "song.wav"},
        {"a media file chosen as audio", "song.kvm", "other.kvm", ""},
        {"a name without extension", "song.kvm", "kvm", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the media folder lets each case count exactly the new document file plus at
        // most one copy.
        fs::remove_all(media);
        fs::create_directories(media);
        if (c.chosen != "take.wav")
            fs::copy_file(other + "/take.wav", other + "/" + c.chosen,
                          fs::copy_options::overwrite_existing);
        ui.WillChoose(media, c.document);
        doc.New();
        ASSERT_EQ(SizeOf(media + c.document), 4u);
        boxes.Clear();
        ui.WillChoose(other, c.chosen);
        doc.ImportAudio();
        EXPECT_EQ(SizeOf(media + c.document), 4u) << "the media file was overwritten";
        size_t files = 0;
        // The (void)entry cast only keeps the loop variable from being reported as unused.
        for (const auto& entry : fs::directory_iterator(media)) (void)entry, ++files;
        // A refused import leaves only the document file, shows one error and loads no audio.
        if (c.copy.empty()) {
            EXPECT_EQ(files, 1u);
            EXPECT_EQ(boxes.TextsCaptioned("Error").size(), 1u);
            EXPECT_FALSE(doc.Audio());
        } else {
            EXPECT_EQ(files, 2u);
            // Equal sizes show the copy is the whole source file; "take.WAV" lands as lower-case
            // "song.wav", and the document "song" gets "song.wav" with the extension added.
            EXPECT_EQ(SizeOf(media + c.copy), SizeOf(other + "/take.wav"));
            EXPECT_EQ(doc.AudioFileName(), c.copy);
            EXPECT_TRUE(doc.Audio());
        }
    }
}

// Importing the file already in place leaves its size, shows no error and keeps the 1000 ms
// length.
TEST_F(MediaDocument, ImportingTheBackingAudioOntoItselfKeepsIt) {
    NewSongWithAudio();
    const uintmax_t size = SizeOf(media + "song.wav");
    ui.WillChoose(media, "song.wav");
    doc.ImportAudio();
    EXPECT_EQ(SizeOf(media + "song.wav"), size);
    EXPECT_TRUE(boxes.TextsCaptioned("Error").empty());
    EXPECT_EQ(doc.GetAudioLength(), 1000);
}

// The import dialog is still shown once before the missing document is reported, and nothing is
// copied into media.
TEST_F(MediaDocument, ImportWithoutADocumentAsksForOneAfterTheDialog) {
    WriteAudio(other + "/take.wav", RATE);
    ui.WillChoose(other, "take.wav");
    doc.ImportAudio();
    EXPECT_EQ(ui.requests.size(), 1u);
    EXPECT_EQ(boxes.TextsCaptioned("Message"),
              std::vector<std::string>{"Please Create or Load an kvm file first"});
    EXPECT_TRUE(fs::is_empty(media));
}

// Each of the three start commands shows the message once; which message depends on whether a
// document exists, then on whether it has audio.
TEST_F(MediaDocument, PlayAndRecordNeedADocumentAndAudio) {
    for (void (KvmDocument::*start)() :
         {&KvmDocument::Play, &KvmDocument::PlayFromPosition, &KvmDocument::Record})
        (doc.*start)();
    EXPECT_EQ(boxes.TextsCaptioned("Message"),
              std::vector<std::string>(3, "Please load or create an kvm file."));
    boxes.Clear();
    ui.WillChoose(media, "song.kvm");
    doc.New();
    for (void (KvmDocument::*start)() :
         {&KvmDocument::Play, &KvmDocument::PlayFromPosition, &KvmDocument::Record})
        (doc.*start)();
    EXPECT_EQ(boxes.TextsCaptioned("Message"),
              std::vector<std::string>(3, "Please Import an audio file first"));
    EXPECT_FALSE(doc.IsPlaying());
    EXPECT_FALSE(doc.IsRecording());
}

// While paused the manual clock's 300 ms do not move the document clock; Record starts it from
// 2500 and starts the backing voice, so 300 ms later it reads 2800, and Pause freezes it there.
TEST_F(MediaDocument, TransportMovesTheClockAndTheFlags) {
    NewSongWithAudio(RATE * 10);
    doc.Seek(2500);
    time.now += 300;
    EXPECT_EQ(doc.ClockTime(), 2500);
    doc.Record();
    EXPECT_TRUE(doc.IsRecording());
    EXPECT_FALSE(doc.IsPlaying());
    EXPECT_TRUE(bank.IsPlaying(media + "song.wav"));
    time.now += 300;
    EXPECT_EQ(doc.ClockTime(), 2800);
    doc.Pause();
    EXPECT_FALSE(doc.IsRecording());
    EXPECT_FALSE(bank.IsPlaying(media + "song.wav"));
    time.now += 300;
    EXPECT_EQ(doc.ClockTime(), 2800);
    {
        // The Held object is confined to this block, so it is gone before the next document call.
        KvmDocument::Held held = doc.Hold();
        held.CountHit(true);
        held.CountHit(false);
    }
    doc.PlayFromPosition();
    EXPECT_TRUE(doc.IsPlaying());
    // PlayFromPosition resets the counted hits to zero while keeping the clock at 2800.
    EXPECT_EQ(doc.Hold().GoodHits(), 0);
    EXPECT_EQ(doc.ClockTime(), 2800);
    // A seek during play stops the clock but leaves the flags.
    doc.Seek(-40);
    time.now += 300;
    // The seek to -40 lands at 0, and the stopped clock ignores the 300 ms that pass.
    EXPECT_EQ(doc.ClockTime(), 0);
    EXPECT_TRUE(doc.IsPlaying());
    doc.Seek(700);
    doc.Play();  // the player's Play starts from 0
    time.now += 20;
    EXPECT_EQ(doc.ClockTime(), 20);
    doc.Stop();
    EXPECT_EQ(doc.ClockTime(), 0);
    EXPECT_FALSE(doc.IsPlaying());
}

TEST_F(MediaDocument, StartPositionIsTheClocksExactFrameInSixtyFourBits) {
    // 2500 ms at 44100 Hz is 110250 frames, times 2 channels; 1 ms is 44.1 frames, rounded down to
    // 44.
    EXPECT_EQ(KvmDocument::StartPosition(2500, 44100, 2), 2 * 110250);
    EXPECT_EQ(KvmDocument::StartPosition(1, 44100, 2), 2 * 44);
    // Three hours in: t x rate no longer fits 32 bits, the position still does.
    const int64_t t = 3LL * 3600 * 1000 + 7;
    EXPECT_EQ(KvmDocument::StartPosition(t, 96000, 1), t * 96);
    // A negative time gives position 0.
    EXPECT_EQ(KvmDocument::StartPosition(-5, 48000, 2), 0);
}

// RATE * 10 - 1 frames at 8000 Hz is 9999.875 ms, reported as 9999; 2400000 frames times 1000 is
// 2.4e9, past the largest signed 32-bit value 2147483647.
TEST_F(MediaDocument, AudioLengthIsExactInMillisecondsAlsoForLongSongs) {
    struct Case {
        const char* name;
        int rate;
        int64_t frames;
        int32_t expectedMs;
    } cases[] = {
        {"ten seconds", RATE, RATE * 10, 10000},
        {"one frame less", RATE, RATE * 10 - 1, 9999},
        // 40 minutes: frames x 1000 is beyond 32 bits.
        {"a long song", 1000, 2400000, 2400000},
        {"a long song one frame short", 1000, 2399999, 2399999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses its own bank at the case's rate, so the length is computed at that rate.
        SamplePlayer own(&bankMessages, c.rate);
        KvmDocument song(&own, &ui, &boxes, media, time.Source());
        // Unsigned 8-bit mono makes the file one byte per frame.
        ASSERT_TRUE(WriteWave(media + "long.wav", c.rate, 1,
                              std::vector<float>(static_cast<size_t>(c.frames), 0.25f),
                              SF_FORMAT_WAV | SF_FORMAT_PCM_U8));
        ui.WillChoose(media, "long.kvm");
        song.New();
        EXPECT_EQ(song.GetAudioLength(), c.expectedMs);
    }
}

// The document asks the bank each time: a record the bank replaced is found
// again under its path, one it freed is never read.
TEST_F(MediaDocument, NeverReadsARecordTheBankReplacedOrFreed) {
    NewSongWithAudio(RATE * 2);
    const auto first = doc.Audio();
    ASSERT_TRUE(first);
    bank.ReloadForOutputRate(RATE * 2);  // the outputs started at another rate
    // After the reload the earlier record reports itself unloaded; asking again yields a new
    // record at 16000 Hz whose length is still 2000 ms.
    EXPECT_FALSE(first->IsLoaded());
    const auto second = doc.Audio();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->IsLoaded());
    EXPECT_EQ(second->sampleRate, RATE * 2);
    EXPECT_EQ(doc.GetAudioLength(), 2000);
    // Once the bank unloads the path the document has no audio, a length of 0, and Play asks for
    // audio.
    bank.Unload(media + "song.wav");
    EXPECT_FALSE(doc.Audio());
    EXPECT_EQ(doc.GetAudioLength(), 0);
    doc.Play();
    EXPECT_EQ(boxes.TextsCaptioned("Message").back(), "Please Import an audio file first");
}

TEST_F(MediaDocument, ForgettingTheBankLeavesNoAudio) {
    NewSongWithAudio();
    doc.Play();
    // Forgetting the bank stops the voice, leaves no audio and clears the playing flag.
    doc.ForgetBank();
    EXPECT_FALSE(bank.IsPlaying(media + "song.wav"));
    EXPECT_FALSE(doc.Audio());
    EXPECT_FALSE(doc.IsPlaying());
}

// In these cases types 3, 4, 7 and 24 get columns numbered from 1 in ascending type order, and
// types 0, 1, 2, 25 and 40 get none.
TEST(KvmColumnMap, OnlyHiHatToRideGetColumnsInDrumTypeOrder) {
    struct Case {
        const char* name;
        std::vector<int32_t> notes;
        std::vector<std::pair<int, int>> columns;  // drum type, column
    } cases[] = {
        {"3, 7 and 24 in any order", {24, 7, 3}, {{3, 1}, {7, 2}, {24, 3}}},
        {"kick and hi-hat pedal alone", {1, 2}, {}},
        {"no drum type and types beyond ride 1", {0, 25, 40}, {}},
        {"mixed", {40, 4, 1, 3, 2}, {{3, 1}, {4, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvmDocument::ColumnMap expected{};
        // Types not listed stay 0 in the expected map.
        for (auto [type, column] : c.columns) expected[static_cast<size_t>(type)] = column;
        EXPECT_EQ(KvmDocument::BuildColumnMap(c.notes), expected);
    }
}

TEST(KvmNotes, DistinctNotesOfEveryTypeInOrderOfFirstAppearance) {
    const KvmEventList events = {{KVM_EVENT_HIT, 4, 0, 0, 0, 1, 0},
                                 {KVM_EVENT_CC, 9, 1, 0, 0, 1, 0},
                                 {KVM_EVENT_HIT, 4, 2, 0, 0, 1, 0},
                                 {KVM_EVENT_NOTE_OFF, 2, 3, 0, 0, 0, 0}};
    // Hits, controls and note-offs all count: notes 4, 9, 4, 2 give {4, 9, 2}.
    EXPECT_EQ(KvmDocument::RebuildNotes(events), (std::vector<int32_t>{4, 9, 2}));
}

TEST(KvmAudioName, MediaNameWithEveryKvmReplacedOrTheExtensionAdded) {
    EXPECT_EQ(KvmDocument::AudioNameFor("song.kvm", "wav"), "song.wav");
    // Every ".kvm" in the name is replaced; a name without it gets "." plus the extension.
    EXPECT_EQ(KvmDocument::AudioNameFor("a.kvm.b.kvm", "mp3"), "a.mp3.b.mp3");
    EXPECT_EQ(KvmDocument::AudioNameFor("song", "wav"), "song.wav");
}

// Traced by value: [1], [1,2], 3 before 1 gives [3,1,2], 4 at 200 gives [3,1,4,2], 5 appended, 6
// at -10 first: [6,3,1,4,2,5].
TEST_F(MediaDocument, NewEventsGoBeforeEventsOfTheSameMillisecond) {
    doc.RecordHit(100, 4, 1);
    doc.RecordHit(300, 4, 2);
    doc.RecordHit(100, 5, 3);      // same ms as the first: goes before it
    doc.RecordControl(200, 6, 4);  // between
    doc.RecordHit(400, 7, 5);      // appended
    doc.RecordHit(-10, 8, 6);      // first
    std::vector<int32_t> values;
    for (const KvmEvent& e : doc.Events()) values.push_back(e.value);
    EXPECT_EQ(values, (std::vector<int32_t>{6, 3, 1, 4, 2, 5}));
    EXPECT_EQ(doc.Events()[3].type, KVM_EVENT_CC);
    // Inserting waits for the next write or read to rebuild the lists.
    EXPECT_TRUE(doc.Hold().Notes().empty());
}

TEST_F(MediaDocument, FindEventIndexAtSearchesUpToTheSecondToLast) {
    // With no events the index is 0.
    EXPECT_EQ(doc.FindEventIndexAt(), 0);  // empty
    for (int t : {1000, 2000, 3000}) doc.RecordHit(t, 4, 100);
    struct Case {
        int64_t clock;
        int32_t index;
    } cases[] = {{0, 0}, {1000, 0}, {1001, 1}, {2000, 1}, {2500, 2}, {3000, 2}, {9000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        doc.Seek(c.clock);
        EXPECT_EQ(doc.FindEventIndexAt(), c.index);
    }
}

// The searches of the hooks agree with the walk from the first event that
// defines them, also once the editor's moves and deletions have left the
// part out of time order: many recorded, moved and deleted events, checked
// after each step against a plain copy of the part.
TEST_F(MediaDocument, SearchesAgreeWithAWalkFromTheFirstEventAlsoOutOfOrder) {
    std::vector<KvmEvent> copy;
    // A fixed seed makes all 600 steps the same on every run.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        // A linear congruential step; the bits above the lowest eight are reduced modulo range,
        // and range is never zero because the copy is non-empty whenever its size is used.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    // The reference rule on the plain copy: the first event at or after now among all but the
    // last, else the last, and 0 when empty.
    auto walkFind = [&copy](int64_t now) {
        if (copy.empty()) return int32_t{0};
        for (size_t i = 0; i + 1 < copy.size(); ++i)
            if (copy[i].time >= now) return static_cast<int32_t>(i);
        return static_cast<int32_t>(copy.size() - 1);
    };
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        const uint32_t what = next(10);
        // Six in ten steps record, and every step records while the copy is empty; two in ten move
        // and two delete.
        if (what < 6 || copy.empty()) {
            const int32_t t = static_cast<int32_t>(next(3000));
            doc.RecordHit(t, 4, step);
            // New events go before the first event at or after their time, scanning from the
            // start, which is also where the document puts them once moves have broken the order.
            auto at = std::find_if(copy.begin(), copy.end(),
                                   [t](const KvmEvent& e) { return e.time >= t; });
            copy.insert(at, KvmEvent{KVM_EVENT_HIT, 4, t, 0, 0, step, 0});
        } else if (what < 8) {
            const int index = static_cast<int>(next(static_cast<uint32_t>(copy.size())));
            // The shift ranges from -600 to 600, so events can move below zero or past their
            // neighbours.
            const int delta = static_cast<int>(next(1201)) - 600;
            ASSERT_TRUE(doc.Hold().MoveEvent(index, delta));
            // A moved event keeps its index, which is how the part falls out of time order.
            copy[static_cast<size_t>(index)].time += delta;
        } else {
            const int index = static_cast<int>(next(static_cast<uint32_t>(copy.size())));
            ASSERT_TRUE(doc.Hold().DeleteEvent(index));
            copy.erase(copy.begin() + index);
        }
        ASSERT_EQ(doc.Events(), copy);
        // Searches are checked at 0, at a random point below 3600 and at 5000.
        for (int64_t now : {int64_t{0}, int64_t{next(3600)}, int64_t{5000}}) {
            doc.Seek(now);
            ASSERT_EQ(doc.FindEventIndexAt(), walkFind(now)) << "at " << now;
        }
    }
}

TEST_F(MediaDocument, EditsNameAnEventOrDoNothing) {
    doc.RecordHit(100, 4, 1);
    doc.RecordHit(200, 4, 2);
    KvmDocument::Held held = doc.Hold();
    // Moving the first event from 100 to 250 puts it after the event at 200, yet it stays at index
    // 0.
    EXPECT_TRUE(held.MoveEvent(0, 150));  // past its neighbour: the order stays
    EXPECT_EQ(held.Events()[0].time, 250);
    // Index 2 is one past the end, and -1 is negative: neither names an event, so both edits
    // return false, as does deleting index 5.
    EXPECT_FALSE(held.MoveEvent(2, 1));
    EXPECT_FALSE(held.MoveEvent(-1, 1));
    EXPECT_FALSE(held.DeleteEvent(5));
    EXPECT_TRUE(held.DeleteEvent(0));
    EXPECT_EQ(held.Events().size(), 1u);
    EXPECT_EQ(held.Events()[0].value, 2);
}

// The editor's hook through the installed taps, as the send-out calls it.
TEST_F(MediaDocument, TheEditorsHookRecordsHitsAndControlsAtTheClocksTime) {
    // The hook is reached only through the PlaybackTaps base, as the engine would call it.
    PlaybackTimer timer{nullptr, nullptr};
    SequenceTaps taps{timer};
    KvmEditorRecording hook(doc);
    PlaybackTaps& engineSide = taps;
    // No hook installed yet; after installing it the answer stays false until the document
    // records.
    EXPECT_FALSE(engineSide.IsEditorRecording());  // no editor yet
    taps.SetMediaRecording(&hook);
    NewSongWithAudio(RATE * 10);
    EXPECT_FALSE(engineSide.IsEditorRecording());
    doc.Seek(1500);
    doc.Record();
    ASSERT_TRUE(engineSide.IsEditorRecording());
    // Each advance is added to the manual clock before sending, so the messages arrive at 1510,
    // 1520, 1530, 1540, 1550, 1560 and 1560.
    struct Sent {
        Bytes message;
        int64_t advance;
    } sent[] = {
        {{0x99, 4, 100}, 10},  // hit, channel 10
        {{0x90, 4, 0}, 10},    // note-on with velocity 0: left out
        {{0x80, 4, 64}, 10},   // note-off: left out
        {{0xB3, 2, 127}, 10},  // control change
        {{0xC0, 5, 0}, 10},    // program change: left out
        {{0x90, 3}, 10},       // too short: left out
        {{0x95, 3, 1}, 0},     // hit
    };
    for (Sent& s : sent) {
        time.now += s.advance;
        engineSide.EditorRecord(s.message);
    }
    const std::vector<KvmEvent> events = doc.Events();
    ASSERT_EQ(events.size(), 3u);
    // The hit from status 0x99 lands at 1510 with velocity 100; the control from 0xB3 at 1540
    // keeps controller 2 and value 127; the hit from 0x95 at 1560 keeps velocity 1.
    EXPECT_EQ(events[0], (KvmEvent{KVM_EVENT_HIT, 4, 1510, 0, 0, 100, 0}));
    EXPECT_EQ(events[1], (KvmEvent{KVM_EVENT_CC, 2, 1540, 0, 0, 127, 0}));
    EXPECT_EQ(events[2], (KvmEvent{KVM_EVENT_HIT, 3, 1560, 0, 0, 1, 0}));
    doc.Pause();
    Bytes late{0x90, 4, 100};
    engineSide.EditorRecord(late);  // after the first check, before the hook: not recorded
    EXPECT_EQ(doc.Events().size(), 3u);
    // Removing the hook makes the engine side report no editor recording.
    taps.SetMediaRecording(nullptr);
    EXPECT_FALSE(engineSide.IsEditorRecording());
}

struct ScoringRecorder : MediaScoring {
    bool IsScoring() override { return scoring; }
    void ScoreHit(const std::vector<unsigned char>& message) override { scored.push_back(message); }
    bool scoring = true;
    std::vector<Bytes> scored;
};

TEST(MediaTaps, ThePlayersScoringIsForwardedWhileItIsSet) {
    PlaybackTimer timer{nullptr, nullptr};
    SequenceTaps taps{timer};
    PlaybackTaps& engineSide = taps;
    ScoringRecorder player;
    EXPECT_FALSE(engineSide.IsPlayerScoring());
    taps.SetMediaScoring(&player);
    EXPECT_TRUE(engineSide.IsPlayerScoring());
    Bytes hit{0x90, 4, 100};
    engineSide.PlayerScore(hit);
    EXPECT_EQ(player.scored, std::vector<Bytes>{hit});
    // Clearing the flag alone already turns forwarding off on the engine side.
    player.scoring = false;
    EXPECT_FALSE(engineSide.IsPlayerScoring());
    taps.SetMediaScoring(nullptr);
    // With the player removed the hit no longer reaches it.
    engineSide.PlayerScore(hit);
    EXPECT_EQ(player.scored.size(), 1u);
}

}  // namespace

namespace {

// The engine's thread records through the editor's hook under the engine
// lock while the GUI thread walks, edits, seeks and saves: every hit lands
// once and in time order, and nothing tears (the sanitizer build checks the
// locking).
TEST_F(MediaDocument, RecordingOnTheEnginesThreadWhileTheWindowEditsAndSaves) {
    NewSongWithAudio(RATE * 10);
    KvmEditorRecording hook(doc);
    // Nothing pauses the recording here, so every message passes the IsRecording check and all
    // 2000 hits land.
    doc.Record();
    constexpr int HITS = 2000;
    std::atomic<bool> done{false};
    std::thread engine([&] {
        for (int i = 0; i < HITS; ++i) {
            // Each message is taken under Process::engineLock, as the engine's send-out holds it.
            std::lock_guard<std::mutex> engineLock(Process::engineLock);
            if (hook.IsRecording())
                hook.RecordMessage({0x99, static_cast<unsigned char>(3 + i % 5), 100});
        }
        done = true;
    });
    int walks = 0;
    // At least one walk, even when the engine's thread is done before this
    // thread gets the processor back.
    do {
        {
            // While the Held object lives, events are walked for time order, and a move naming no
            // event exercises the edit path without changing anything.
            KvmDocument::Held held = doc.Hold();
            const KvmEventList& events = held.Events();
            for (size_t i = 1; i < events.size(); ++i)
                ASSERT_LE(events[i - 1].time, events[i].time);
            held.MoveEvent(static_cast<int>(events.size()) + 5, 1);  // names no event
        }
        // The hits land wherever the cursor is put meanwhile.
        const int64_t at = walks * 7 % 5000;
        doc.Seek(at);
        EXPECT_EQ(doc.ClockTime(), at);
        ++walks;
    } while (!done);
    engine.join();
    EXPECT_GT(walks, 0);
    EXPECT_EQ(doc.Events().size(), static_cast<size_t>(HITS));
    // After saving, the file is read back directly; 2000 events are well below the bound.
    doc.Save();
    EXPECT_EQ(boxes.TextsCaptioned("Message").back(), "SAVED - song.kvm");
    std::vector<KvmEvent> read;
    std::string error;
    ASSERT_EQ(ReadKvmFile(media + "song.kvm", read, error), KvmReadResult::READ);
    EXPECT_EQ(read.size(), static_cast<size_t>(HITS));
}

}  // namespace
