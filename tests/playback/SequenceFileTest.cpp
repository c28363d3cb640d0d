// Sequence files: the round trip, damaged files, and the atomic save.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "AsOrdinaryUser.h"
#include "SoundFiles.h"
#include "playback/SequenceFile.h"

namespace {

std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Writes the value low byte first, through uint32_t so that a negative count keeps its bit
// pattern: 4 gives 04 00 00 00, and -5 gives FB FF FF FF.
void PutInt(std::vector<unsigned char>& out, int32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(static_cast<unsigned char>(uint32_t(v) >> s));
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Builds the file layout the tests expect: a 4-byte count, then seven 4-byte fields per event in
// this order, 28 bytes each. The count is written as given, not taken from the events, so a header
// can disagree with its records. Image(4, TAKE) is 4 + 4 * 28 = 116 bytes.
std::vector<unsigned char> Image(int32_t count, const std::vector<SeqEvent>& events) {
    std::vector<unsigned char> bytes;
    PutInt(bytes, count);
    for (const SeqEvent& e : events)
        for (int32_t v : {e.type, e.note, e.time, e.status, e.data1, e.data2, e.reserved6})
            PutInt(bytes, v);
    return bytes;
}

const std::vector<SeqEvent> TAKE = {
    {0, 0, 0, 0x99, 38, 100, 0},
    {1, 0, 0, 0x99, 38, 0, 0},
    {2, 0, 250, 0xB0, 4, 90, 0},
    {0, 0, 1000, 0x90, 36, 127, 0},
};

TEST(SequenceFile, RoundTripKeepsEveryFieldAndTheByteLayout) {
    TempFolder folder;
    const std::string path = folder / "take.seq";
    std::string error;
    ASSERT_TRUE(WriteSequenceFile(path, TAKE, error)) << error;
    EXPECT_EQ(Bytes(path), Image(4, TAKE));
    // Starts non-empty, so an equal result shows that reading replaces the sequence rather than
    // appending to it.
    std::vector<SeqEvent> read{{0, 0, 5, 0x90, 1, 1, 0}};
    ASSERT_TRUE(ReadSequenceFile(path, read));
    EXPECT_EQ(read, TAKE);
}

TEST(SequenceFile, EmptySequenceIsAFourByteFileHoldingZero) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(WriteSequenceFile(folder / "empty.seq", {}, error));
    EXPECT_EQ(Bytes(folder / "empty.seq"), (std::vector<unsigned char>{0, 0, 0, 0}));
    std::vector<SeqEvent> read = TAKE;
    EXPECT_TRUE(ReadSequenceFile(folder / "empty.seq", read));
    EXPECT_TRUE(read.empty());
}

TEST(SequenceFile, DamagedFilesYieldOnlyTheValidEventsPresent) {
    const SeqEvent badStatus{0, 0, 10, 0x12, 38, 100, 0};
    const SeqEvent bigData{0, 0, 20, 0x99, 300, 100, 0};
    const SeqEvent negativeData{0, 0, 30, 0x99, 38, -1, 0};
    const SeqEvent system{0, 0, 40, 0xF8, 0, 0, 0};
    // Cutting 10 bytes from 116 leaves 106: the count, three whole records (84 bytes) and 18 bytes
    // of the fourth. Only the first three events can come back.
    auto truncated = Image(4, TAKE);
    truncated.resize(truncated.size() - 10);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        std::vector<SeqEvent> expected;
    } cases[] = {
        {"count larger than the records", Image(1000, TAKE), TAKE},
        {"count smaller than the records", Image(2, TAKE), {TAKE[0], TAKE[1]}},
        {"negative count", Image(-5, TAKE), {}},
        {"last record cut short", truncated, {TAKE[0], TAKE[1], TAKE[2]}},
        {"only part of the count", {7, 0}, {}},
        {"invalid MIDI bytes",
         Image(6, {TAKE[0], badStatus, bigData, negativeData, system, TAKE[3]}),
         {TAKE[0], TAKE[3]}},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "damaged.seq";
        WriteBytes(path, c.bytes);
        // Starts as TAKE, so an empty expected list proves the reader cleared it. A damaged file
        // still counts as read, and returns true.
        std::vector<SeqEvent> read = TAKE;
        EXPECT_TRUE(ReadSequenceFile(path, read));
        EXPECT_EQ(read, c.expected);
    }
}

TEST(SequenceFile, MissingOrEmptyFileLeavesTheSequenceUntouched) {
    TempFolder folder;
    WriteBytes(folder / "zero.seq", {});
    // A missing file and a zero-length file both return false and leave the caller's events as
    // they were.
    for (const std::string& path : {folder / "none.seq", folder / "zero.seq"}) {
        std::vector<SeqEvent> read = TAKE;
        EXPECT_FALSE(ReadSequenceFile(path, read));
        EXPECT_EQ(read, TAKE);
    }
}

// Saves as an ordinary user (the superuser would write anyway).
bool SaveAsOrdinaryUser(const std::string& path, const std::vector<SeqEvent>& events,
                        std::string& error) {
    // The write runs through AsOrdinaryUser, and its error text comes back through the pointer it
    // supplies, ending up in `error`.
    return AsOrdinaryUser(
        [&](std::string* childError) { return WriteSequenceFile(path, events, *childError); },
        &error);
}

TEST(SequenceFile, FailedSaveIsReportedAndKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder / "kept.seq";
    std::string error;
    ASSERT_TRUE(WriteSequenceFile(path, TAKE, error));
    struct Case {
        const char* name;
        mode_t folderMode, fileMode;
    };
    const Case cases[] = {
        {"a folder that cannot be written", 0555, 0666},
        {"a file made read-only", 0777, 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file's mode is set before the folder's mode, and the folder is reopened to 0700
        // straight after the save. This lets the checks below read the file and lets the folder be
        // removed at the end. The file stays 0444 after the last case.
        chmod(path.c_str(), c.fileMode);
        chmod(folder.Path().c_str(), c.folderMode);
        error.clear();
        const bool saved = SaveAsOrdinaryUser(path, {TAKE[0]}, error);
        chmod(folder.Path().c_str(), 0700);
        EXPECT_FALSE(saved);
        // The sequencer shows this after its own words.
        EXPECT_EQ(error, "Permission denied");
        // The old four events are still there byte for byte, so a failed save must not have
        // touched the existing file.
        EXPECT_EQ(Bytes(path), Image(4, TAKE));
    }
    // A folder that does not exist fails for any user, so this write needs no ordinary user. The
    // message is the system's plain text for that error.
    EXPECT_FALSE(WriteSequenceFile(folder / "no/such/folder/x.seq", TAKE, error));
    EXPECT_EQ(error, "No such file or directory");
}

TEST(SequenceFile, EventMessagesHaveTheLengthOfTheirKind) {
    // The message length follows the status byte. The 0xC3 event gives two bytes and drops its
    // data2, while 0x99 and 0xE0 give three.
    EXPECT_EQ(EventMessage({0, 0, 0, 0x99, 38, 100, 0}),
              (std::vector<unsigned char>{0x99, 38, 100}));
    EXPECT_EQ(EventMessage({0, 0, 0, 0xC3, 5, 0, 0}), (std::vector<unsigned char>{0xC3, 5}));
    EXPECT_EQ(EventMessage({0, 0, 0, 0xE0, 0, 64, 0}), (std::vector<unsigned char>{0xE0, 0, 64}));
}

}  // namespace
