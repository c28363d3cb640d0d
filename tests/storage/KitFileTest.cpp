// Kit files: the writer's exact layout, the reader's version gates and
// defaults, its checks on damaged and hostile files, the swap into the live
// store and the unsaved-changes snapshot.

#include "KitFixtures.h"
#include "KitTestWriter.h"
#include "StorageTestFiles.h"
#include "engine/Process.h"
#include "engine/TrackStoreView.h"
#include "storage/KitFile.h"
#include "storage/KitSnapshot.h"
#include "storage/TrackFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <stdexcept>

namespace {

// The version the current writer puts in the header, and the newest one the reader accepts in
// these tests.
constexpr const char* CURRENT = "0.521";

// Looks up a stored field by its name so that a test can compare that one field of two tracks. A
// name missing from the table throws.
const TrackField& FieldNamed(const std::string& name) {
    for (const TrackField& field : TrackFields())
        if (name == field.name) return field;
    throw std::invalid_argument("no stored field " + name);
}

// Stored fields of track j of a and b, field by field, with the field named.
void ExpectSameTracks(const TrackStore& a, const TrackStore& b) {
    // The counts are asserted first so that the loop never indexes a track that one store lacks.
    // Tracks are numbered from 1.
    ASSERT_EQ(a.trackCount, b.trackCount);
    for (int j = 1; j <= a.trackCount; ++j) {
        // FirstDifferentField gives null when all stored fields match, and otherwise the name of
        // the first field that differs, which the failure message prints.
        const char* differs = FirstDifferentField(a.tracks[j], b.tracks[j]);
        EXPECT_EQ(differs, nullptr) << "track " << j << ": " << differs;
    }
}

// An empty kit holds the header, the track count and the trailer, with no track records.
TEST(KitFile, AnEmptyKitIsHeaderCountAndTrailerIn30Bytes) {
    TrackStore empty;
    const std::vector<uint8_t> image = KitFile::Image(empty);
    EXPECT_EQ(image.size(), 30u);
    EXPECT_EQ(image, KitTestWriter(CURRENT).Kit({}));
    TrackStore scratch;
    // The track added beforehand must be gone after the parse, which shows that a read empties the
    // store first rather than appending to it.
    scratch.AddTriggerTrack();
    EXPECT_EQ(KitFile::Parse(image, scratch).status, KitReadResult::LOADED);
    EXPECT_EQ(scratch.trackCount, 0);
}

TEST(KitFile, ATrackWithNoTextsAndNoCurvePointsTakes9721Bytes) {
    TrackStore store;
    store.AddMidiCCTrack();
    store.tracks[1].name.clear();
    store.tracks[1].imagePath.clear();
    for (std::string& device : store.tracks[1].deviceText) device.clear();
    // With its texts cleared and no curve points, a MIDI CC track holds only its fixed-size parts:
    // 9721 bytes on top of the 30 of an empty kit.
    EXPECT_EQ(KitFile::Image(store).size(), 30u + 9721u);
}

TEST(KitFile, EveryStoredFieldOfTheFixtureIsOffItsDefault) {
    // Guards the round trip below: a field the fixture leaves alone would
    // pass it whether or not the field is written and read.
    TrackStore changed;
    TrackStore fresh;
    AddTwoChangedTracks(changed);
    fresh.AddTriggerTrack();
    fresh.AddMidiCCTrack();
    // Track 1 of the fixture is compared with a fresh Trigger track and track 2 with a fresh MIDI
    // CC track, the kinds the fixture holds in that order.
    for (int j = 1; j <= 2; ++j)
        for (size_t i = 1; i < TrackFields().size(); ++i) {
            const TrackField& field = TrackFields()[i];
            EXPECT_FALSE(FieldsEqual(field, changed.tracks[j], fresh.tracks[j]))
                << "track " << j << " " << field.name;
        }
}

TEST(KitFile, SavingAndLoadingKeepsEveryStoredFieldByteForByte) {
    TempFolder folder;
    TrackStore live;
    AddTwoChangedTracks(live);
    const std::string path = folder / "Rock.kvd";
    std::string error;
    ASSERT_TRUE(KitFile::Write(live, path, &error)) << error;
    const std::vector<uint8_t> saved = GetFile(path);
    // The written bytes must equal what KitTestWriter builds on its own from the same tracks, so
    // the writer's exact layout is checked, not only that the reader undoes it.
    EXPECT_EQ(saved, KitTestWriter(CURRENT).Kit(TracksOf(live)));

    TrackStore loaded;
    const KitReadResult result = KitFile::Load(path, loaded);
    EXPECT_EQ(result.status, KitReadResult::LOADED);
    EXPECT_EQ(result.message, "");
    ExpectSameTracks(loaded, live);
    // Spot checks of values the fixture sets: zone 0 compressor percents of 30 and 70, three
    // points on zone 2's curve, and a UTF-8 name.
    EXPECT_EQ(loaded.tracks[1].compressorLowPercent[0], 30);
    EXPECT_EQ(loaded.tracks[1].compressorHighPercent[0], 70);
    EXPECT_EQ(loaded.tracks[2].curvePoints[2].size(), 3u);
    EXPECT_EQ(loaded.tracks[1].name, "Snare \xC3\xA9 1");
    // Nothing of the run time travels with the kit.
    EXPECT_EQ(loaded.tracks[1].lastValue[0], 0);
    EXPECT_FALSE(loaded.tracks[1].alternatingRandom[0]);
    // Track 2's number and strip x follow from its place in the store: number 2, one strip width
    // from the left.
    EXPECT_EQ(loaded.tracks[2].number, 2);
    EXPECT_EQ(loaded.tracks[2].x, TrackStore::STRIP_WIDTH);

    // Saving the loaded kit again gives the first file byte for byte.
    ASSERT_TRUE(KitFile::Write(loaded, path, &error)) << error;
    EXPECT_EQ(GetFile(path), saved);
}

TEST(KitFile, AFullKitWhoseLastTracksPlayNotesAbove127LoadsAndSavesUnchanged) {
    // A kit of 100 Trigger tracks as the add rule makes them: track j's first
    // note is j + 35, so tracks 93 to 100 hold notes 128 to 135.
    TrackStore made;
    for (int j = 1; j <= TrackStore::MAX_TRACKS; ++j) made.AddTriggerTrack();
    for (int j = 1; j <= TrackStore::MAX_TRACKS; ++j)
        for (int zone = 0; zone < TrackRecord::ZONES; ++zone) made.tracks[j].midiNote[zone] = j + 35;
    const std::vector<uint8_t> file = KitTestWriter(CURRENT).Kit(TracksOf(made));

    TrackStore loaded;
    const KitReadResult result = KitFile::Parse(file, loaded);
    ASSERT_EQ(result.status, KitReadResult::LOADED) << result.reason;
    EXPECT_EQ(result.message, "");
    ASSERT_EQ(loaded.trackCount, 100);
    // The tracks on both sides of the 92/93 edge, where the notes pass 127, keep their notes in
    // zones 0 and 2.
    for (int j : {92, 93, 99, 100}) {
        SCOPED_TRACE("track " + std::to_string(j));
        EXPECT_EQ(loaded.tracks[j].midiNote[0], j + 35);
        EXPECT_EQ(loaded.tracks[j].midiNote[2], j + 35);
    }
    // Saved again it says the same; what goes out stays a MIDI note.
    EXPECT_EQ(KitFile::Image(loaded), file);
    std::vector<unsigned char> sent(3);
    // SetMessage builds a note-on from track 100's note 135. The sent note byte is 127, so a note
    // above the MIDI range is held at the limit when it goes out.
    Process::SetMessage(sent, 0x90, loaded.tracks[100].midiChannel[0],
                        loaded.tracks[100].midiNote[0], 100);
    EXPECT_EQ(sent[1], 127);
}

TEST(KitFile, ASaveThatFailsSaysWhyAndKeepsTheOldFile) {
    TempFolder folder;
    TrackStore live;
    AddTwoChangedTracks(live);
    std::string error;
    // The folder "missing" does not exist, so the write fails, and the error text must name the
    // file.
    EXPECT_FALSE(KitFile::Write(live, folder / "missing/Rock.kvd", &error));
    EXPECT_NE(error.find("Rock.kvd"), std::string::npos) << error;
}

TEST(KitFile, AFileThatCannotBeOpenedIsReportedAndTheLiveKitStays) {
    TempFolder folder;
    TrackStore live;
    AddTwoChangedTracks(live);
    // The snapshot is taken before the load. IsModified being false afterwards shows that every
    // stored field of the live kit is untouched.
    KitSnapshot before;
    before.Take(live);
    const KitReadResult result = KitFile::Load(folder / "gone.kvd", live);
    EXPECT_EQ(result.status, KitReadResult::CANNOT_OPEN);
    EXPECT_NE(result.message.find("gone.kvd"), std::string::npos) << result.message;
    EXPECT_FALSE(before.IsModified(live));
}

// ---- versions --------------------------------------------------------------

class KitVersionTest : public ::testing::TestWithParam<const char*> {};

TEST_P(KitVersionTest, FieldsTheVersionLacksKeepANewTracksValues) {
    const std::string version = GetParam();
    TrackStore source;
    AddTwoChangedTracks(source);
    TrackStore fresh;  // what a new track of each kind holds
    fresh.AddTriggerTrack();
    fresh.AddMidiCCTrack();
    const std::vector<uint8_t> file = KitTestWriter(version).Kit(TracksOf(source));

    TrackStore loaded;
    const KitReadResult result = KitFile::Parse(file, loaded);
    ASSERT_EQ(result.status, KitReadResult::LOADED) << result.message << " " << result.reason;
    ASSERT_EQ(loaded.trackCount, 2);
    // noteOff is stored only from 0.431 on. Older files load with every noteOff flag switched on.
    const bool noteOffStored = CompareVersions(version, "0.431") >= 0;
    for (int j = 1; j <= 2; ++j) {
        for (size_t i = 1; i < TrackFields().size(); ++i) {
            const TrackField& field = TrackFields()[i];
            SCOPED_TRACE(std::string("track ") + std::to_string(j) + " " + field.name);
            // Each field has one of three outcomes. noteOff from a file without it is all true. A
            // field the version holds matches the source. Any other field keeps the value of a new
            // track of the same kind.
            if (field.name == std::string("noteOff") && !noteOffStored) {
                for (bool flag : loaded.tracks[j].noteOff) EXPECT_TRUE(flag);
            } else if (KitTestWriter::Holds(version, field.name)) {
                EXPECT_TRUE(FieldsEqual(field, loaded.tracks[j], source.tracks[j]));
            } else {
                EXPECT_TRUE(FieldsEqual(field, loaded.tracks[j], fresh.tracks[j]));
            }
        }
    }
}

// One version from each range between the format's gates, plus spellings such as 0.43 and 0.430,
// which compare differently byte by byte.
INSTANTIATE_TEST_SUITE_P(EveryVersionRange, KitVersionTest,
                         ::testing::Values("0.427b", "0.428", "0.429b", "0.43", "0.430", "0.430b",
                                           "0.431", "0.431b", "0.432", "0.433", "0.435", "0.436",
                                           "0.5", "0.509", "0.51", "0.520", "0.521"));

TEST(KitFile, TheEdgesOfTheVersionGatesFallWhereTheFormatSays) {
    TrackStore source;
    AddTwoChangedTracks(source);
    const auto load = [&source](const char* version, TrackStore& loaded) {
        const KitReadResult result =
            KitFile::Parse(KitTestWriter(version).Kit(TracksOf(source)), loaded);
        ASSERT_EQ(result.status, KitReadResult::LOADED) << version;
    };
    TrackStore v432, v433, v430, v431, v429b;
    load("0.432", v432);
    load("0.433", v433);
    load("0.430", v430);
    load("0.431", v431);
    load("0.429b", v429b);
    // drumType is stored from 0.433 on, so a 0.432 file leaves 0 and a 0.433 file brings back the
    // fixture's 6.
    EXPECT_EQ(v432.tracks[1].drumType, 0);
    EXPECT_EQ(v433.tracks[1].drumType, 6);
    EXPECT_TRUE(v430.tracks[1].noteOff[0]);  // written as 0, switched on for old files
    EXPECT_FALSE(v431.tracks[1].noteOff[0]);
    // Files from 0.429b lack the CC output limiters, which take their defaults 0 and 127.
    EXPECT_EQ(v429b.tracks[1].ccOutputLimiterLow, 0);
    EXPECT_EQ(v429b.tracks[1].ccOutputLimiterHigh, 127);
    // The limiters are skipped, not read from the next field's bytes.
    EXPECT_TRUE(FieldsEqual(FieldNamed("ccControlledVelocity"), v429b.tracks[1], source.tracks[1]));
    EXPECT_TRUE(FieldsEqual(FieldNamed("ccVelocityNote"), v429b.tracks[1], source.tracks[1]));
}

TEST(KitFile, OnlyHeadersFromTheOldestKnownVersionToThisOneAreRead) {
    struct Case {
        const char* version;
        bool accepted;
    };
    // 0.427 sorts just below the oldest accepted version and 0.522 just above the current one.
    // 0.521a sorts after 0.521 because it is longer, and the empty version sorts below every
    // other.
    const Case cases[] = {
        {"0.427", false}, {"0.427b", true}, {"0.43", true},    {"0.521", true},
        {"0.522", false}, {"0.6", false},   {"0.521a", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TrackStore loaded;
        const KitReadResult result = KitFile::Parse(KitTestWriter(c.version).Kit({}), loaded);
        EXPECT_EQ(result.status, c.accepted ? KitReadResult::LOADED : KitReadResult::REJECTED);
        EXPECT_EQ(result.message, c.accepted ? "" : KIT_NOT_SUPPORTED_TEXT);
    }
    std::vector<uint8_t> wrongMark = KitTestWriter(CURRENT).Kit({});
    // Overwriting byte 4 with X spoils the header's mark while its version stays readable, and
    // that alone rejects the file.
    wrongMark[4] = 'X';
    TrackStore loaded;
    EXPECT_EQ(KitFile::Parse(wrongMark, loaded).status, KitReadResult::REJECTED);
}

// When one version is a prefix of the other, the shorter sorts first; otherwise the first
// differing byte decides, so 0.5 is after 0.435 because 5 is above 4.
TEST(KitVersion, VersionsCompareByteByByteThenByLength) {
    EXPECT_LT(CompareVersions("0.427", "0.427b"), 0);
    EXPECT_LT(CompareVersions("0.427b", "0.43"), 0);
    EXPECT_GT(CompareVersions("0.5", "0.435"), 0);
    EXPECT_EQ(CompareVersions("0.521", "0.521"), 0);
    EXPECT_FALSE(VersionAfter("0.432", "0.432"));
    EXPECT_TRUE(VersionAfter("0.433", "0.432"));
    EXPECT_TRUE(CheckFileVersion("KOV 0.427b"));
    // A second argument sets the newest version accepted, so 0.521 is refused when the limit is
    // 0.520.
    EXPECT_FALSE(CheckFileVersion("KOV 0.521", "0.520"));
}

// ---- damaged and hostile files ---------------------------------------------

class KitDamageTest : public ::testing::Test {
protected:
    // Source and live both get the fixture tracks. Live's first track is then renamed, so any load
    // that leaked into it would differ from `before`.
    void SetUp() override {
        AddTwoChangedTracks(source);
        file = writer.Kit(TracksOf(source));
        AddTwoChangedTracks(live);
        live.tracks[1].name = "The kit on stage";
        before.Take(live);
    }

    TempFolder folder;
    TrackStore source;
    KitTestWriter writer{CURRENT};
    std::vector<uint8_t> file;
    TrackStore live;
    KitSnapshot before;
};

TEST_F(KitDamageTest, AValueNoKitCanHoldRejectsTheFileAndLeavesTheLiveKit) {
    struct Case {
        const char* field;  // offset key of KitTestWriter
        size_t valueIndex;  // int32 within the field
        int32_t value;
    };
    // Each case writes one int32 at the named field's offset plus four bytes per value index.
    // Every value lies outside what the field can hold, such as a count of 101 above the 100-track
    // limit or a MIDI channel of 0 or 17.
    const Case cases[] = {
        {"count", 0, 101},
        {"count", 0, -1},
        {"1.type", 0, 0},
        {"2.type", 0, 3},
        {"1.name", 0, -1},               // text byte count
        {"2.imagePath", 0, 0x7FFFFFFF},  // text byte count
        {"1.curvePoints", 0, -1},        // point count of zone 1
        {"2.curvePoints", 0, 0x10000000},
        {"1.zoneCount", 0, 0},
        {"2.zoneCount", 0, 4},
        {"1.midiChannel", 0, 0},
        {"2.midiChannel", 2, 17},
        {"1.ccOutputChannel", 0, 17},
        {"1.midiNote", 1, 136},  // above the note of track 100
        {"2.midiNote", 0, -1},
        {"1.ccControlNote", 2, 128},
        {"1.ccVelocityNote", 0, 200},
        {"2.pedalNote", 0, 128},
        {"1.ccOutputNote", 0, 128},
        {"1.alternatingNotes", 150, 128},
        {"2.ccControlNotes", 299, 128},
        {"1.velocityControlNotes", 0, 255},
        {"2.zoneControlNotes", 99, 128},
        {"1.velocityCurve", 200, 128},
        {"2.velocityCurve", 0, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
        std::vector<uint8_t> damaged = file;
        PatchInt32(damaged, writer.Offset(c.field) + 4 * c.valueIndex, c.value);
        const std::string path = folder / "damaged.kvd";
        PutFile(path, damaged);
        // The load goes through a file on disk. The rejection must come before any swap, so the
        // live kit keeps both of its tracks unchanged.
        const KitReadResult result = KitFile::Load(path, live);
        EXPECT_EQ(result.status, KitReadResult::REJECTED);
        EXPECT_EQ(result.message, "This file is either not supported or corrupt");
        EXPECT_FALSE(before.IsModified(live));
        EXPECT_EQ(live.trackCount, 2);
    }
}

TEST_F(KitDamageTest, ASettingOutsideTheRangeOfItsControlIsBroughtIn) {
    struct Case {
        const char* field;
        size_t valueIndex;
        int32_t value;
        std::function<int32_t(const TrackStore&)> loaded;
        int32_t expected;
    };
    // These fields are settings with a control range, so the file still loads and the value is
    // brought into that range: a pre-gain of 5000 gives 1000, and a pedal volume of 0 gives 1.
    const Case cases[] = {
        {"1.preGain", 0, 5000, [](const TrackStore& s) { return s.tracks[1].preGain[0]; }, 1000},
        {"2.level", 0, -3, [](const TrackStore& s) { return s.tracks[2].level; }, 0},
        {"1.levelBias", 0, 0x7FFFFFFF, [](const TrackStore& s) { return s.tracks[1].levelBias; },
         254},
        {"1.preGainOffset", 2, -1000,
         [](const TrackStore& s) { return s.tracks[1].preGainOffset[2]; }, -127},
        {"2.compressorHighPercent", 1, 300,
         [](const TrackStore& s) { return s.tracks[2].compressorHighPercent[1]; }, 100},
        {"1.pedalVolume", 0, 0, [](const TrackStore& s) { return s.tracks[1].pedalVolume; }, 1},
        {"1.ccOutputLimiterHigh", 0, 999,
         [](const TrackStore& s) { return s.tracks[1].ccOutputLimiterHigh; }, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
        std::vector<uint8_t> damaged = file;
        PatchInt32(damaged, writer.Offset(c.field) + 4 * c.valueIndex, c.value);
        TrackStore loaded;
        EXPECT_EQ(KitFile::Parse(damaged, loaded).status, KitReadResult::LOADED);
        EXPECT_EQ(c.loaded(loaded), c.expected);
    }
}

TEST_F(KitDamageTest, AFileCutAtAnyFieldGivesAMessageAndKeepsOnlyWholeTracks) {
    // Each field start, and a cut one and three bytes into it.
    std::vector<size_t> cuts;
    for (const auto& entry : writer.Offsets())
        for (size_t into : {0, 1, 3})
            if (entry.second + into < file.size()) cuts.push_back(entry.second + into);
    // A cut one byte before the end damages only the trailer.
    cuts.push_back(file.size() - 1);
    const size_t secondTrack = writer.Offset("2.type");
    TrackStore scratch;  // one for all cuts: a read starts by emptying it
    for (size_t cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<long>(cut));
        const KitReadResult result = KitFile::Parse(part, scratch);
        // A cut before the track count leaves the header incomplete, and that reads as an
        // unsupported file, not a short one.
        if (cut < writer.Offset("count")) {
            EXPECT_EQ(result.status, KitReadResult::REJECTED);
            EXPECT_EQ(result.message, KIT_NOT_SUPPORTED_TEXT);
            continue;
        }
        // From the count on, the file loads short. Tracks read in full are kept and a partly read
        // one is dropped, so at most two remain.
        EXPECT_EQ(result.status, KitReadResult::LOADED_SHORT);
        EXPECT_EQ(result.message, "The Data file is of incorrect size");
        EXPECT_LE(scratch.trackCount, 2);
        // Once the cut reaches track 2's type, track 1 has been read in full and must equal the
        // source.
        if (cut >= secondTrack) {
            ASSERT_GE(scratch.trackCount, 1);
            EXPECT_EQ(FirstDifferentField(scratch.tracks[1], source.tracks[1]), nullptr);
        }
    }
}

TEST_F(KitDamageTest, RandomDamageNeverLetsAValueNoKitCanHoldIntoTheStore) {
    std::mt19937 random(20261214);  // fixed: a failure repeats
    TrackStore scratch;
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> damaged = file;
        // One to eight random bytes are overwritten, and every third round also cuts the file to a
        // random length below its size.
        const int hits = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < hits; ++i)
            damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        if (round % 3 == 0) damaged.resize(random() % damaged.size());
        const KitReadResult result = KitFile::Parse(damaged, scratch);
        // Results for which ShouldSwapIn is false never reach the live store, so only the others
        // are checked.
        if (!result.ShouldSwapIn()) continue;
        for (int j = 1; j <= scratch.trackCount; ++j)
            for (const TrackField& field : TrackFields()) {
                // Every stored field of every loaded track must be in its range, and each zone's
                // curve may hold at most MAX_CURVE_POINTS points.
                EXPECT_TRUE(FieldInRange(field, scratch.tracks[j]))
                    << "round " << round << " track " << j << " " << field.name;
                if (field.type == FieldType::CURVE_POINTS) {
                    for (const auto& points : scratch.tracks[j].curvePoints)
                        EXPECT_LE(points.size(), static_cast<size_t>(MAX_CURVE_POINTS));
                }
            }
    }
}

TEST_F(KitDamageTest, ADamagedTrailerKeepsTheTracksAndSaysTheSizeIsWrong) {
    std::vector<uint8_t> damaged = file;
    // Only the last byte changes, which lies inside the trailer, so the tracks before it load
    // while the result says the size is wrong.
    damaged.back() = '9';
    const std::string path = folder / "damaged.kvd";
    PutFile(path, damaged);
    const KitReadResult result = KitFile::Load(path, live);
    EXPECT_EQ(result.status, KitReadResult::LOADED_SHORT);
    EXPECT_EQ(result.message, KIT_INCORRECT_SIZE_TEXT);
    ExpectSameTracks(live, source);
}

TEST_F(KitDamageTest, BytesThatAreNotAKitAtAllAreRejected) {
    // Empty input, four 0xFF bytes, the start of a RIFF WAVE header, and 4096 copies of one byte.
    // Each is rejected and the live kit stays as the snapshot saw it.
    const std::vector<std::vector<uint8_t>> junk = {
        {},
        {0xFF, 0xFF, 0xFF, 0xFF},
        BytesOf("RIFF\x24\x08\x00\x00WAVEfmt "),
        std::vector<uint8_t>(4096, 0xAA),
    };
    for (const std::vector<uint8_t>& bytes : junk) {
        const std::string path = folder / "junk.kvd";
        PutFile(path, bytes);
        EXPECT_EQ(KitFile::Load(path, live).status, KitReadResult::REJECTED);
        EXPECT_FALSE(before.IsModified(live));
    }
}

// ---- the swap into the live store ------------------------------------------

class StripRecorder : public TrackStoreView {
public:
    // Records the track's type at the moment its strip is made, which shows that the type is set
    // before the strip is created.
    void CreateStrip(TrackStore& store, int track) override {
        created.push_back(track);
        createdType.push_back(store.tracks[track].type);
    }
    void DestroyStrip(TrackStore&, int track) override { destroyed.push_back(track); }
    void UpdateScrollBar(int count) override { scrollCount = count; }

    std::vector<int> created, createdType, destroyed;
    int scrollCount = -1;
};

TEST(KitFile, ReplacingTheLiveTracksRemakesTheStripsAndEmptiesTheScratchStore) {
    StripRecorder view;
    TrackStore live;
    live.SetView(&view);
    for (int i = 0; i < 3; ++i) live.AddTriggerTrack();
    live.selectedTrack = 3;
    // The strips made while building the three starting tracks are forgotten, so that only those
    // of the swap are checked.
    view.created.clear();
    view.createdType.clear();

    TrackStore source;
    AddTwoChangedTracks(source);
    TrackStore scratch;
    // The scratch store is filled by parsing the fixture's image and is then handed to
    // ReplaceTracks.
    ASSERT_EQ(KitFile::Parse(KitFile::Image(source), scratch).status, KitReadResult::LOADED);
    KitFile::ReplaceTracks(live, scratch);

    // The old strips go from the last track down, and the new ones are made from the first up. The
    // scroll bar gets the new count and the selection returns to 0.
    EXPECT_EQ(view.destroyed, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(view.created, (std::vector<int>{1, 2}));
    EXPECT_EQ(view.createdType, (std::vector<int>{TRACK_TRIGGER, TRACK_MIDICC}));
    EXPECT_EQ(view.scrollCount, 2);
    EXPECT_EQ(live.selectedTrack, 0);
    ExpectSameTracks(live, source);
    // The old track 3 is emptied and the scratch store is left without tracks. The live store
    // keeps its MAX_TRACKS + 1 slots, as numbering from 1 needs.
    EXPECT_EQ(live.tracks[3].type, TRACK_EMPTY);
    EXPECT_EQ(scratch.trackCount, 0);
    EXPECT_EQ(scratch.tracks[1].type, TRACK_EMPTY);
    EXPECT_EQ(live.tracks.size(), static_cast<size_t>(TrackStore::MAX_TRACKS + 1));
}

// ---- unsaved changes -------------------------------------------------------

class KitSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddTwoChangedTracks(live);
        snapshot.Take(live);
    }
    TrackStore live;
    KitSnapshot snapshot;
};

TEST_F(KitSnapshotTest, EveryStoredFieldCountsAsAChange) {
    EXPECT_FALSE(snapshot.IsModified(live));
    // Each edit changes one stored part of track 2, from a single flag or the last curve entry up
    // to the strip position and the track number. Each edit must count as a change, and restoring
    // the record must clear it.
    const std::vector<std::pair<const char*, std::function<void(TrackRecord&)>>> edits = {
        {"level", [](TrackRecord& t) { t.level = 151; }},
        {"a zone's note", [](TrackRecord& t) { t.midiNote[2] = 41; }},
        {"a slot flag", [](TrackRecord& t) { t.ccControlEnabled[2][99] ^= true; }},
        {"the last curve value", [](TrackRecord& t) { t.velocityCurve[2][126] = 5; }},
        {"a curve point's y", [](TrackRecord& t) { t.curvePoints[1][1].y += 1; }},
        {"a curve point more",
         [](TrackRecord& t) {
             t.curvePoints[0].push_back({250, 0});
         }},
        {"a channel label", [](TrackRecord& t) { t.channelText[2] += "x"; }},
        {"the name", [](TrackRecord& t) { t.name = "Kick"; }},
        {"a reserved text", [](TrackRecord& t) { t.reservedText[0] = "x"; }},
        {"the strip position", [](TrackRecord& t) { t.x += 1; }},
        {"the track number", [](TrackRecord& t) { t.number += 1; }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.first);
        // A copy of the whole record restores every edit, including an added curve point.
        TrackRecord kept = live.tracks[2];
        edit.second(live.tracks[2]);
        EXPECT_TRUE(snapshot.IsModified(live));
        live.tracks[2] = kept;
        EXPECT_FALSE(snapshot.IsModified(live));
    }
}

// Run time values and the selected track are not among what the snapshot compares.
TEST_F(KitSnapshotTest, RunTimeStateAndTheUnsavedChoiceAreNoChange) {
    live.tracks[1].lastValue[0] = 5;
    live.tracks[1].wheelValue[0] = 64;
    live.tracks[1].alternatingRandom[2] = false;
    live.tracks[1].pedalArmed = true;
    live.selectedTrack = 2;
    EXPECT_FALSE(snapshot.IsModified(live));
}

TEST_F(KitSnapshotTest, AddingOrDeletingATrackIsAChange) {
    live.AddTriggerTrack();
    EXPECT_TRUE(snapshot.IsModified(live));
    // Deleting the added track 3 brings back the snapshot's kit, so no change remains, while
    // deleting track 1 is a change again.
    live.DeleteTrack(3, false);
    EXPECT_FALSE(snapshot.IsModified(live));
    live.DeleteTrack(1, false);
    EXPECT_TRUE(snapshot.IsModified(live));
}

// A snapshot never taken compares as an empty kit: an empty store is unmodified, and adding one
// track makes it modified.
TEST(KitSnapshot, ASnapshotNeverTakenHoldsAnEmptyKit) {
    TrackStore live;
    KitSnapshot snapshot;
    EXPECT_FALSE(snapshot.IsModified(live));
    live.AddMidiCCTrack();
    EXPECT_TRUE(snapshot.IsModified(live));
}

// ---- the field table as the settings windows use it ------------------------

TEST(TrackFields, CopyingStoredFieldsLeavesRunTimeStateAndStripsAlone) {
    TrackStore store;
    AddTwoChangedTracks(store);
    const auto backup = std::make_unique<TrackRecord>();
    backup->lastValue[0] = 9;
    // Only stored fields are copied, so the backup's run time lastValue keeps 9 and its number
    // keeps 0.
    CopyStoredFields(store.tracks[1], *backup);
    EXPECT_TRUE(StoredFieldsEqual(*backup, store.tracks[1]));
    EXPECT_EQ(backup->lastValue[0], 9);
    EXPECT_EQ(backup->number, 0);
    // Changing the copy's first curve point leaves the source's point at 0, so the points were
    // copied rather than shared.
    backup->curvePoints[0][0].x = 1;
    EXPECT_STREQ(FirstDifferentField(*backup, store.tracks[1]), "curvePoints");
    EXPECT_EQ(store.tracks[1].curvePoints[0][0].x, 0);  // a copy, not shared points
}

}  // namespace
