// Media files: the byte image, the round trip and damaged files.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "SoundFiles.h"
#include "playback/KvmFile.h"
#include "storage/ByteWriter.h"

namespace {

// The count is written as given and not taken from the records, so a test can give a count that
// does not match the records.
std::vector<uint8_t> Image(int32_t count, const std::vector<std::vector<int32_t>>& records) {
    ByteWriter out;
    out.WriteInt32(count);
    for (const auto& r : records)
        for (int32_t v : r) out.WriteInt32(v);
    return out.Release();
}

// Drops `missing` bytes from the end, to leave a record partly written.
std::vector<uint8_t> CutShort(std::vector<uint8_t> bytes, size_t missing) {
    bytes.resize(bytes.size() - missing);
    return bytes;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Fields not set here keep the defaults of KvmEvent.
KvmEvent Event(int32_t type, int32_t note, int32_t time, int32_t value) {
    KvmEvent e;
    e.type = type;
    e.note = note;
    e.time = time;
    e.value = value;
    return e;
}

TEST(KvmFile, ImageIsTheCountThenSevenLittleEndianIntegersPerEvent) {
    EXPECT_EQ(KvmFileImage({}), (std::vector<uint8_t>{0, 0, 0, 0}));
    const std::vector<uint8_t> image = KvmFileImage({Event(KVM_EVENT_CC, 4, 0x01020304, 127)});
    // The record's seven fields are type, note, time, two zero fields, value and a last zero
    // field; the time 0x01020304 is stored lowest byte first as 4, 3, 2, 1. The whole image is 4 +
    // 28 = 32 bytes.
    const std::vector<uint8_t> expected = {1, 0, 0, 0,  // count
                                           2, 0, 0, 0, 4, 0, 0,   0, 4, 3, 2, 1, 0, 0,
                                           0, 0, 0, 0, 0, 0, 127, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(image, expected);
}

TEST(KvmFile, RoundTripKeepsEveryFieldAndTheListOrder) {
    TempFolder folder;
    std::vector<KvmEvent> events = {
        Event(KVM_EVENT_HIT, 4, 5000, 100), Event(KVM_EVENT_CC, 2, 4000, 64),  // out of time order
        Event(KVM_EVENT_NOTE_OFF, 40, -3, 0), Event(KVM_EVENT_HIT, 0, 2147483647, 1)};
    events[0].reserved3 = 7;  // kept as read, whatever it holds
    std::string error;
    ASSERT_TRUE(WriteKvmFile(folder / "song.kvm", events, error)) << error;
    std::vector<KvmEvent> read;
    ASSERT_EQ(ReadKvmFile(folder / "song.kvm", read, error), KvmReadResult::READ);
    EXPECT_EQ(read, events);
}

// What reading keeps of a damaged file: only records that are there and
// valid, never more than the count, never a run on a count no file holds.
TEST(KvmFile, DamagedFilesGiveOnlyTheValidRecordsPresent) {
    // The hit record is type 0 on note 4, and the cc record is type 2 on note 3; both are valid.
    const std::vector<int32_t> hit = {0, 4, 100, 0, 0, 90, 0};
    const std::vector<int32_t> cc = {2, 3, 200, 0, 0, 64, 0};
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        size_t expectedCount;
        int expectedDropped;
    } cases[] = {
        {"count above the records", Image(5, {hit, cc}), 2, 0},
        {"count no file could hold", Image(0x7FFFFFFF, {hit}), 1, 0},
        {"negative count", Image(-3, {hit, cc}), 0, 0},
        {"most negative count", Image(INT32_MIN, {hit}), 0, 0},
        {"count below the records", Image(1, {hit, cc}), 1, 0},
        {"last record cut short", CutShort(Image(2, {hit, cc}), 5), 1, 0},
        {"no whole count", {1, 0}, 0, 0},
        {"drum type above 40", Image(2, {{0, 41, 100, 0, 0, 90, 0}, cc}), 1, 1},
        {"negative drum type", Image(2, {{0, -1, 100, 0, 0, 90, 0}, cc}), 1, 1},
        {"unknown event type", Image(2, {{3, 4, 100, 0, 0, 90, 0}, cc}), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -1 shows that ParseKvmImage wrote the dropped count.
        int dropped = -1;
        const std::vector<KvmEvent> events = ParseKvmImage(c.image, &dropped);
        EXPECT_EQ(events.size(), c.expectedCount);
        EXPECT_EQ(dropped, c.expectedDropped);
        for (const KvmEvent& e : events) {
            EXPECT_GE(e.note, 0);
            EXPECT_LT(e.note, KVM_DRUM_TYPES);
        }
    }
}

TEST(KvmFile, AnEmptyOrMissingFileLeavesTheEventsAsTheyWere) {
    TempFolder folder;
    const std::vector<KvmEvent> before = {Event(KVM_EVENT_HIT, 4, 10, 90)};
    std::vector<KvmEvent> events = before;
    std::string error;
    WriteBytes(folder / "empty.kvm", {});
    // An empty file is reported as EMPTY, and the list keeps its contents.
    EXPECT_EQ(ReadKvmFile(folder / "empty.kvm", events, error), KvmReadResult::EMPTY);
    EXPECT_EQ(events, before);
    // A missing file fails with a message, and the list again keeps its contents.
    EXPECT_EQ(ReadKvmFile(folder / "missing.kvm", events, error), KvmReadResult::FAILED);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(events, before);
    // A file too short for its count is read, not refused: the list is replaced.
    WriteBytes(folder / "short.kvm", {1, 0});
    EXPECT_EQ(ReadKvmFile(folder / "short.kvm", events, error), KvmReadResult::READ);
    EXPECT_TRUE(events.empty());
}

TEST(KvmFile, AFailedSaveIsReportedAndLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string path = folder / "song.kvm";
    std::string error;
    ASSERT_TRUE(WriteKvmFile(path, {Event(KVM_EVENT_HIT, 4, 10, 90)}, error));
    // The folder of a path that is a file cannot take the temporary file.
    EXPECT_FALSE(WriteKvmFile(path + "/inner.kvm", {}, error));
    EXPECT_FALSE(error.empty());
    std::vector<KvmEvent> events;
    ASSERT_EQ(ReadKvmFile(path, events, error), KvmReadResult::READ);
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
