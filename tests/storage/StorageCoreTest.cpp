// The bounded reader, the byte writer, the atomic save and the kit file names.

#include "StorageTestFiles.h"
#include "storage/AtomicSave.h"
#include "storage/BoundedReader.h"
#include "storage/ByteWriter.h"
#include "storage/KitFileName.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// A value of each kind the writer offers goes out and comes back in the same order, so each Read
// call must meet the bytes its matching Write call laid down.
TEST(BoundedReader, ReadsWhatTheWriterWrote) {
    ByteWriter out;
    out.WriteInt32(-2);
    out.WriteInt32(0x12345678);
    out.WriteFlag(true);
    out.WriteByte(0xAB);
    out.WriteString("Snare");
    out.WriteString("");
    // Two 32-bit numbers take 8 bytes, the flag 1, the byte 1, "Snare" a 4-byte count plus 5
    // bytes, and the empty text its count alone, 24 in all.
    EXPECT_EQ(out.size(), 4u + 4 + 1 + 1 + 9 + 4);
    // The second number starts at offset 4, so its lowest byte comes first there.
    EXPECT_EQ(out.bytes()[4], 0x78);  // little-endian

    BoundedReader in(out.bytes());
    EXPECT_EQ(in.ReadInt32(), -2);
    EXPECT_EQ(in.ReadInt32(), 0x12345678);
    EXPECT_TRUE(in.ReadFlag());
    EXPECT_EQ(in.ReadByte(), 0xAB);
    EXPECT_EQ(in.ReadString(), "Snare");
    EXPECT_EQ(in.ReadString(), "");
    EXPECT_EQ(in.status(), BoundedReader::READ_OK);
    EXPECT_EQ(in.left(), 0u);
}

// After the first number only 2 of the 6 bytes remain, so the second 4-byte read fails.
TEST(BoundedReader, AReadPastTheEndFailsAndEveryLaterReadGivesDefaults) {
    const std::vector<uint8_t> bytes = {1, 0, 0, 0, 7, 7};
    BoundedReader in(bytes);
    EXPECT_EQ(in.ReadInt32(), 1);
    EXPECT_EQ(in.ReadInt32(), 0);  // only two bytes left
    EXPECT_EQ(in.status(), BoundedReader::PAST_END);
    // The failed read moves the offset to the buffer's end (6) rather than leaving it at 4.
    EXPECT_EQ(in.offset(), bytes.size());
    EXPECT_EQ(in.ReadByte(), 0);
    EXPECT_FALSE(in.ReadFlag());
    EXPECT_EQ(in.ReadString(), "");
    int32_t kept = 99;
    // A failed copy must leave its destination as it was, so 99 survives.
    EXPECT_FALSE(in.ReadBytes(&kept, sizeof kept));
    EXPECT_EQ(kept, 99);
    EXPECT_EQ(in.status(), BoundedReader::PAST_END);
}

TEST(BoundedReader, StringCountsAreBoundedByTheBytesLeftAndTheLimit) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        BoundedReader::Status status;
    };
    // Read little-endian, FF FF FF FF is -1 and 00 00 00 40 is 0x40000000; both give BAD_COUNT,
    // while a sound count that the bytes left cannot hold, or a count cut short, gives PAST_END.
    const Case cases[] = {
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, BoundedReader::BAD_COUNT},
        {"count above the limit", {0x00, 0x00, 0x00, 0x40, 'a'}, BoundedReader::BAD_COUNT},
        {"count beyond the bytes left", {5, 0, 0, 0, 'a', 'b'}, BoundedReader::PAST_END},
        {"count cut short", {5, 0}, BoundedReader::PAST_END},
        {"empty buffer", {}, BoundedReader::PAST_END},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoundedReader in(c.bytes);
        EXPECT_EQ(in.ReadString(), "");
        EXPECT_EQ(in.status(), c.status);
        // Whatever the failure, the offset never passes the buffer's end.
        EXPECT_LE(in.offset(), c.bytes.size());
    }
    // All 9 bytes of the text are present, but the explicit limit of 8 still refuses the count.
    const std::vector<uint8_t> longText = {9, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
    BoundedReader limited(longText);
    EXPECT_EQ(limited.ReadString(8), "");
    EXPECT_EQ(limited.status(), BoundedReader::BAD_COUNT);
}

TEST(BoundedReader, TextsEndAtANulAndOldLatin1BytesBecomeUtf8) {
    // Three texts: a count of 4 holding "K", a NUL and "XY"; a count of 3 holding 0xE9, 't', 0xE9;
    // and a count of 2 holding "ok".
    const std::vector<uint8_t> bytes = {4, 0,    0,   0,    'K', 0, 'X', 'Y', 3,   0,  0,
                                        0, 0xE9, 't', 0xE9, 2,   0, 0,   0,   'o', 'k'};
    BoundedReader in(bytes);
    // The text stops at the NUL, yet all 4 counted bytes are consumed.
    EXPECT_EQ(in.ReadString(), "K");
    // Each 0xE9 byte turns into the two bytes C3 A9, so 3 bytes read give 5.
    EXPECT_EQ(in.ReadString(), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(in.ReadString(), "ok");  // the NUL did not desynchronise the reader
    EXPECT_FALSE(in.failed());
}

// The buffer holds a count of 2 and then four 32-bit numbers, 16 bytes; in these calls the second
// argument acts as bytes per element.
TEST(BoundedReader, CountsOfElementsMustFitTheirLimitAndTheBytesLeft) {
    ByteWriter out;
    out.WriteInt32(2);
    for (int i = 0; i < 4; ++i) out.WriteInt32(i);
    BoundedReader whole(out.bytes());
    // 2 is within the limit of 10, and 2 elements of 8 bytes fit the 16 bytes left.
    EXPECT_EQ(whole.ReadCount(10, 8), 2);
    EXPECT_EQ(whole.ReadInt32(), 0);  // the count leaves the elements to read
    EXPECT_FALSE(whole.failed());

    BoundedReader overLimit(out.bytes());
    // A count of 2 is above the limit of 1.
    EXPECT_EQ(overLimit.ReadCount(1, 8), 0);
    EXPECT_EQ(overLimit.status(), BoundedReader::BAD_COUNT);

    BoundedReader tooFew(out.bytes());
    // 2 elements of 12 bytes need 24, more than the 16 left, so the failure is PAST_END, not
    // BAD_COUNT.
    EXPECT_EQ(tooFew.ReadCount(10, 12), 0);
    EXPECT_EQ(tooFew.status(), BoundedReader::PAST_END);
}

TEST(ReadFileBytes, ReadsAWholeFileAndRefusesMissingOrOversizedOnes) {
    TempFolder folder;
    const std::vector<uint8_t> bytes = BytesOf("KOV kit");
    PutFile(folder / "a.kvd", bytes);
    std::vector<uint8_t> got;
    std::string error;
    EXPECT_TRUE(ReadFileBytes(folder / "a.kvd", got, 1024, &error));
    EXPECT_EQ(got, bytes);
    // "KOV kit" is 7 bytes, over the limit of 3, and the failure empties the output vector.
    EXPECT_FALSE(ReadFileBytes(folder / "a.kvd", got, 3, &error));
    EXPECT_TRUE(got.empty());
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_FALSE(ReadFileBytes(folder / "missing.kvd", got, 1024, &error));
    // The error text names the file that could not be read.
    EXPECT_NE(error.find("missing.kvd"), std::string::npos);
    EXPECT_FALSE(ReadFileBytes(folder.Path(), got, 1024, &error));  // a folder is no file
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
}

// A FIFO opened for reading blocks until some writer opens it, so this test would hang if
// ReadFileBytes opened it that way.
TEST(ReadFileBytes, ANamedPipeIsRefusedAtOnceInsteadOfWaitingForAWriter) {
    TempFolder folder;
    const std::string pipePath = folder / "pipe.kvd";
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
    std::vector<uint8_t> got;
    std::string error;
    EXPECT_FALSE(ReadFileBytes(pipePath, got, 1024, &error));
    EXPECT_NE(error.find("pipe.kvd"), std::string::npos) << error;
}

// Each test gets a fresh folder of its own and an error text for the save to fill.
class AtomicSaveTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string error;
};

// The third save writes nothing at all, and the folder must then hold only the target, so no
// temporary file survives any of the three saves.
TEST_F(AtomicSaveTest, WritesANewFileAndReplacesAnOldOneLeavingNothingElse) {
    const std::string path = folder / "kit.kvd";
    ASSERT_TRUE(SaveFileAtomically(path, BytesOf("first"), &error)) << error;
    EXPECT_EQ(GetFile(path), BytesOf("first"));
    ASSERT_TRUE(SaveFileAtomically(path, BytesOf("second, longer"), &error)) << error;
    EXPECT_EQ(GetFile(path), BytesOf("second, longer"));
    ASSERT_TRUE(SaveFileAtomically(path, std::vector<uint8_t>(), &error)) << error;
    EXPECT_TRUE(GetFile(path).empty());
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kit.kvd"});
}

// The saved file ends up with the old file's 0640 rather than whatever mode a newly created file
// would get.
TEST_F(AtomicSaveTest, KeepsTheOldFilesPermissions) {
    const std::string path = folder / "kit.kvd";
    PutFile(path, BytesOf("old"));
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(SaveFileAtomically(path, BytesOf("new"), &error)) << error;
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// The save goes through the link: lstat shows the link still stands, and its target holds the new
// bytes.
TEST_F(AtomicSaveTest, ASymbolicLinkStaysALinkToTheNewContent) {
    const std::string real = folder / "real.kvd";
    const std::string link = folder / "link.kvd";
    PutFile(real, BytesOf("old"));
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    ASSERT_TRUE(SaveFileAtomically(link, BytesOf("new"), &error)) << error;
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(GetFile(real), BytesOf("new"));
}

// Saves the text as an ordinary user (the superuser would write anyway).
bool SaveAsOrdinaryUser(const std::string& path, const std::string& text, std::string* error) {
    return AsOrdinaryUser(
        [&](std::string* childError) {
            return SaveFileAtomically(path, BytesOf(text), childError);
        },
        error);
}

// The file itself is writable, but the 0555 folder refuses new entries, so the save cannot go
// ahead.
TEST_F(AtomicSaveTest, AFolderThatCannotBeWrittenFailsSaysSoAndKeepsTheOldFile) {
    const std::string path = folder / "kit.kvd";
    PutFile(path, BytesOf("old kit"));
    chmod(path.c_str(), 0666);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    const bool saved = SaveAsOrdinaryUser(path, "new kit", &error);
    // The folder's mode is put back before any check, so the folder is writable again whatever the
    // checks find.
    chmod(folder.Path().c_str(), 0700);
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find("kit.kvd"), std::string::npos) << error;
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(GetFile(path), BytesOf("old kit"));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kit.kvd"});
}

// The file is 0444, but its folder allows anyone to write, so only the file's own mode can stop
// the save here.
TEST_F(AtomicSaveTest, AReadOnlyFileIsNotReplaced) {
    const std::string path = folder / "kit.kvd";
    PutFile(path, BytesOf("old kit"));
    chmod(path.c_str(), 0444);
    chmod(folder.Path().c_str(), 0777);  // the folder alone would allow it
    const bool saved = SaveAsOrdinaryUser(path, "new kit", &error);
    chmod(folder.Path().c_str(), 0700);
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(GetFile(path), BytesOf("old kit"));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kit.kvd"});
}

// A folder stands at the target path, so the save fails, and the single entry left shows that no
// temporary file stayed behind.
TEST_F(AtomicSaveTest, AFolderInTheWayFailsAndRemovesTheTemporaryFile) {
    const std::string path = folder / "kit.kvd";
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_FALSE(SaveFileAtomically(path, BytesOf("new"), &error));
    EXPECT_NE(error.find("kit.kvd"), std::string::npos) << error;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kit.kvd"});
}

TEST_F(AtomicSaveTest, AMissingFolderFails) {
    // The error comes from the missing parent folder, and an empty path fails as well.
    EXPECT_FALSE(SaveFileAtomically(folder / "nowhere/kit.kvd", BytesOf("new"), &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(SaveFileAtomically("", BytesOf("new"), &error));
}

TEST(KitFileName, LoadsTheKvdTwinOfTheChosenName) {
    struct Case {
        const char* chosen;
        const char* shown;
        const char* loaded;
    };
    // The cases show the last four characters dropped once there are at least four, counted as
    // UTF-8 characters, so the four two-byte é characters go while "Caf" followed by é and ".kvd"
    // keeps its é.
    const Case cases[] = {
        {"Rock.kvd", "Rock", "Rock.kvd"},
        {"Rock.txt", "Rock", "Rock.kvd"},
        {".kvd", "", ".kvd"},
        {"abc", "abc", "abc.kvd"},  // shorter than an extension: nothing to strip
        {"", "", ".kvd"},
        {"Caf\xC3\xA9.kvd", "Caf\xC3\xA9", "Caf\xC3\xA9.kvd"},
        {"Kit\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "Kit", "Kit.kvd"},  // four characters, eight bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(KitNameWithoutExtension(c.chosen), c.shown);
        EXPECT_EQ(KitLoadFileName(c.chosen), c.loaded);
    }
}

TEST(KitFileName, SavesAddTheExtensionOnlyWhenTheNameLacksIt) {
    // A name that already holds ".kvd", even one followed by another ending, is left as it is, and
    // an empty name becomes ".kvd" alone.
    EXPECT_EQ(KitSaveFileName("Rock"), "Rock.kvd");
    EXPECT_EQ(KitSaveFileName("Rock.kvd"), "Rock.kvd");
    EXPECT_EQ(KitSaveFileName("Rock.kvd.old"), "Rock.kvd.old");
    EXPECT_EQ(KitSaveFileName("a"), "a.kvd");
    EXPECT_EQ(KitSaveFileName(""), ".kvd");
}

}  // namespace
