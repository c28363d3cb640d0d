// The main data file "KOV.dat": byte-exact round trip, the reading results
// and their messages, files of older versions, damaged files.

#include "StorageTestFiles.h"
#include "storage/MainDataFile.h"
#include "storage/KitVersion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The version the tests read and write as the program's own; every header built here uses it
// unless a case names another.
const char* const VERSION = "0.521";

// Gives the four little-endian bytes of the value, so 1058 (0x0422) gives 0x22, 0x04, 0, 0.
std::string Int32(int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    return {char(u & 0xFF), char(u >> 8 & 0xFF), char(u >> 16 & 0xFF), char(u >> 24 & 0xFF)};
}

// A file string is an int32 length followed by its bytes, so "KOV 0.521" takes 4 + 9 = 13 bytes.
std::string FileString(const std::string& text) {
    return Int32(static_cast<int32_t>(text.size())) + text;
}

// The file image as text, for cutting and splicing.
std::string Image(const MainDataRecord& record, const std::string& version) {
    // The bytes become a std::string so that tests can cut, splice and compare with substr and
    // replace.
    const std::vector<uint8_t> bytes = MainDataBytes(record, version);
    return {bytes.begin(), bytes.end()};
}

MainDataReadResult ReadImage(const std::string& image, const std::string& version,
                             MainDataRecord& record) {
    return ReadMainDataBytes(std::vector<uint8_t>(image.begin(), image.end()), version, record);
}

// A record unlike the defaults in every field, as a drummer's set-up leaves it.
MainDataRecord SetUpRecord() {
    // Each value differs from a default record's, so a field that is not read or not written shows
    // up as a mismatch.
    MainDataRecord r;
    r.splashScreen = 0;
    r.maximized = 1;
    r.frameWidth = 1024, r.frameHeight = 700;
    r.frameX = 40, r.frameY = -20;
    r.statusWidth = 400, r.statusHeight = 300;
    r.statusX = 600, r.statusY = 200;
    r.statusShown = 1;
    r.toolTips = 0;
    r.inputSampleRate = 48000;
    r.outputSampleRate = 44100;
    r.audioBuffer = 256;
    r.inputApi = "JACK Audio Connection Kit";
    r.outputApi = "ALSA";
    r.audioInputs = {"system", "USB Audio \xE9"};  // not UTF-8: kept as stored
    r.audioOutputs = {"pulse"};
    r.midiInputs = {"Drum Module:out 1", "Pads"};
    r.midiOutputs = {"Synth:in"};
    // The device name is repeated on purpose, so a reader that drops repeated names would fail the
    // round trip.
    r.gameDevices = {"Dance Pad", "Dance Pad"};
    r.liveMode = 1;
    r.startupFolder = "/home/drummer/Kits";
    r.startupFile = "Rock.kvd";
    r.meters = 0;
    r.mouseSensitivity = 3;
    r.midiThru = 1;
    // Channels 0, 3, 6, 9, 12 and 15 are off and the others on.
    for (int i = 0; i < 16; ++i) r.midiInputChannels[i] = i % 3 == 0 ? 0 : 1;
    r.showVersionNotes = 0;
    r.logToFile = 1;
    r.retriggerSafty = 7;
    r.retriggerThreshold = 200;
    r.flamAdjustment = 9;
    r.rollAdjustment = 21;
    r.joystickPollSpeed = 20;
    r.joyMax = {65000, 1000, 2, 3, 4, 5};
    r.samplesFolder = "/home/drummer/Samples";
    return r;
}

// A file of an older version: the current image with another header, and
// without the samples folder for versions up to 0.430b (the record's
// samples folder must be empty: three empty file strings).
std::string OlderFile(MainDataRecord record, const std::string& version, bool withSamples) {
    record.samplesFolder.clear();
    // The body is taken from a current image and only the header and trailer are replaced. This
    // relies on the older layouts matching the current one apart from the samples folder.
    std::string bytes = Image(record, VERSION);
    const std::string oldHeader = FileString(FileHeader(version));
    const size_t headerSize = FileString(FileHeader(VERSION)).size();
    // Cutting one current header from each end leaves just the fields. The old header is added
    // back at both ends, and it may differ in length from the current one.
    std::string body = bytes.substr(headerSize, bytes.size() - 2 * headerSize);
    // Dropping the last 12 bytes removes three empty file strings of 4 length bytes each.
    if (!withSamples) body.resize(body.size() - 12);
    return oldHeader + body + oldHeader;
}

// Each test gets its own temporary folder, and KOV.dat is always placed inside it.
class MainDataFileTest : public ::testing::Test {
protected:
    // The temporary stream is destroyed at the end of the statement, so the bytes are on disk
    // before the next line reads the file.
    void WriteBytes(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::string ReadBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    const TempFolder ownFolder{"datafile"};
    const std::string folder = ownFolder.Path();
    const std::string path = folder + "/KOV.dat";
};

TEST_F(MainDataFileTest, WrittenFileReadsBackAndIsWrittenAgainByteForByte) {
    const MainDataRecord written = SetUpRecord();
    std::string error;
    ASSERT_TRUE(WriteMainDataFile(path, written, VERSION, &error)) << error;
    const std::string first = ReadBytes(path);
    EXPECT_EQ(first, Image(written, VERSION));

    MainDataRecord read;
    const MainDataReadResult result = ReadMainDataFile(path, VERSION, read);
    EXPECT_EQ(result.status, MainDataStatus::Read);
    EXPECT_EQ(result.fileVersion, VERSION);
    // 36 is the field count of a whole current file; the cut-file tests expect every shorter file
    // to read fewer.
    EXPECT_EQ(result.fieldsRead, 36);
    EXPECT_TRUE(read == written);

    // Writing the record that was read back must reproduce the first file exactly, so reading must
    // lose nothing the writer stores.
    ASSERT_TRUE(WriteMainDataFile(path, read, VERSION, &error)) << error;
    EXPECT_EQ(ReadBytes(path), first);
    // Nothing is left beside it.
    EXPECT_NE(::access((path + ".tmp").c_str(), F_OK), 0);
}

TEST_F(MainDataFileTest, FileHoldsEachFieldInOrderLittleEndian) {
    MainDataRecord r;
    // 0x0102 + 800 is 1058, which has a nonzero second byte, so the check below catches a wrong
    // byte order.
    r.frameWidth = 0x0102 + 800;
    const std::string bytes = Image(r, VERSION);
    const std::string header = FileString("KOV 0.521");
    ASSERT_EQ(bytes.substr(0, header.size()), header);
    // A default record stores splash as 1 and maximised as 0, each as a single byte right after
    // the header.
    EXPECT_EQ(bytes[header.size()], '\1');      // splash
    EXPECT_EQ(bytes[header.size() + 1], '\0');  // maximised
    EXPECT_EQ(bytes.substr(header.size() + 2, 4), Int32(0x0102 + 800));
    EXPECT_EQ(bytes.substr(bytes.size() - header.size()), header);
    // Header, 8 flags-and-numbers fields, ..., samples folder three times, trailer.
    const size_t expected = header.size() * 2 + 1 + 1 + 8 + 8 + 8 + 8 + 1 + 1 + 4 + 4 + 4 + 4 + 4 +
                            4 * 5 + 1 + 4 + 4 + 1 + 4 + 1 + 16 + 1 + 1 + 4 * 5 + 24 + 12;
    EXPECT_EQ(bytes.size(), expected);
}

TEST_F(MainDataFileTest, NoFileLeavesEveryValueAsItWasAndShowsNoMessage) {
    MainDataRecord record;
    const MainDataReadResult result = ReadMainDataFile(path, VERSION, record);
    // A missing file is not an error: the message is empty and the record keeps its defaults, 800
    // by 580 for the frame.
    EXPECT_EQ(result.status, MainDataStatus::Missing);
    EXPECT_STREQ(MainDataMessage(result.status), "");
    EXPECT_TRUE(record == MainDataRecord());
    EXPECT_EQ(record.frameWidth, 800);
    EXPECT_EQ(record.frameHeight, 580);
}

// One file image, the status it must give and the exact text MainDataMessage returns for that
// status.
struct MessageCase {
    const char* name;
    std::string bytes;
    MainDataStatus status;
    const char* message;
};

TEST_F(MainDataFileTest, EachReadingResultGivesItsMessage) {
    const std::string good = Image(SetUpRecord(), VERSION);
    const std::string header = FileString("KOV 0.521");
    const std::vector<MessageCase> cases = {
        {"blank file", "", MainDataStatus::Blank,
         "The main Data file is blank.. Re-creating data file."},
        {"older than the oldest read", OlderFile(SetUpRecord(), "0.426", false),
         MainDataStatus::OutOfDate, "The main Data file is out of date.. Re-creating data file."},
        {"newer version", OlderFile(SetUpRecord(), "0.600", true), MainDataStatus::OutOfDate,
         "The main Data file is out of date.. Re-creating data file."},
        {"this version with a stored NUL and two more bytes",
         FileString(std::string("KOV 0.521\0xx", 12)) + good.substr(header.size()),
         MainDataStatus::OutOfDate, "The main Data file is out of date.. Re-creating data file."},
        {"not a data file at all", "hello, world", MainDataStatus::OutOfDate,
         "The main Data file is out of date.. Re-creating data file."},
        {"trailer of another version",
         good.substr(0, good.size() - header.size()) + FileString("KOV 0.520"),
         MainDataStatus::IncorrectSize, "The main Data file is of incorrect size"},
        {"trailer missing", good.substr(0, good.size() - header.size()),
         MainDataStatus::IncorrectSize, "The main Data file is of incorrect size"},
        {"whole file", good, MainDataStatus::Read, ""},
    };
    // All cases reuse one path; WriteBytes replaces the file each time, so no case sees another's
    // bytes.
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        MainDataRecord record;
        const MainDataReadResult result = ReadMainDataFile(path, VERSION, record);
        EXPECT_EQ(result.status, c.status);
        EXPECT_STREQ(MainDataMessage(result.status), c.message);
        // Only a rejected file must leave the record untouched; a file of the wrong size may
        // already have filled the fields before the damage.
        if (c.status == MainDataStatus::OutOfDate || c.status == MainDataStatus::Blank) {
            EXPECT_TRUE(record == MainDataRecord()) << "a rejected file changes nothing";
        }
    }
}

TEST_F(MainDataFileTest, OnlyAFileOfANewerVersionIsMarkedForKeeping) {
    struct Case {
        const char* version;
        bool newer;
    };
    // "0.5210" counts as newer than "0.521", not equal to it, and only a newer file sets
    // newerVersion.
    for (const Case& c : {Case{"0.600", true}, Case{"0.5210", true}, Case{"0.426", false}}) {
        SCOPED_TRACE(c.version);
        MainDataRecord record;
        EXPECT_EQ(
            ReadImage(OlderFile(SetUpRecord(), c.version, true), VERSION, record).newerVersion,
            c.newer);
    }
}

TEST_F(MainDataFileTest, CopyOfAFileIsKeptBesideIt) {
    const std::string newer = OlderFile(SetUpRecord(), "0.600", true);
    WriteBytes(newer);
    std::string error;
    ASSERT_TRUE(KeepCopyOfDataFile(path, &error)) << error;
    // The copy beside the file, at path + ".bak", must hold the original bytes unchanged.
    EXPECT_EQ(ReadBytes(path + ".bak"), newer);
}

struct OlderVersionCase {
    const char* version;
    bool hasSamplesFolder;
};

// GoogleTest uses this to print a failing case as its version instead of raw bytes.
void PrintTo(const OlderVersionCase& c, std::ostream* os) {
    *os << "version " << c.version;
}

class OlderVersion : public MainDataFileTest,
                     public ::testing::WithParamInterface<OlderVersionCase> {};

// The record starts with a samples folder of its own, to show that a file without that field
// leaves the folder as it was.
TEST_P(OlderVersion, LoadsWithTheValuesInForceForTheFieldsItLacks) {
    const OlderVersionCase& c = GetParam();
    MainDataRecord stored = SetUpRecord();
    WriteBytes(OlderFile(stored, c.version, c.hasSamplesFolder));

    MainDataRecord record;
    record.samplesFolder = "/owner/default/Samples";
    const MainDataReadResult result = ReadMainDataFile(path, VERSION, record);
    EXPECT_EQ(result.status, MainDataStatus::Read);
    EXPECT_EQ(result.fileVersion, c.version);
    EXPECT_FALSE(result.newerVersion);
    // Everything the file has is read...
    stored.samplesFolder = c.hasSamplesFolder ? "" : "/owner/default/Samples";
    // Versions up to 0.430b lack the samples folder, so the preset one remains; later versions
    // store it, and OlderFile stores it empty.
    EXPECT_TRUE(record == stored);
    EXPECT_EQ(record.samplesFolder, stored.samplesFolder);
}

INSTANTIATE_TEST_SUITE_P(MainDataFile, OlderVersion,
                         ::testing::Values(OlderVersionCase{"0.427b", false},
                                           OlderVersionCase{"0.430b", false},
                                           OlderVersionCase{"0.431b", true},
                                           OlderVersionCase{"0.520", true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "0.427b" becomes "v0_427b".
                             std::string name = info.param.version;
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return "v" + name;
                         });

TEST_F(MainDataFileTest, ChannelSixteenStaysOnAfterReading) {
    MainDataRecord record;
    // Index 16 is set off beforehand; the file stores only channels 0..15 (all off here), yet
    // reading must leave 16 on.
    record.midiInputChannels[16] = 0;
    MainDataRecord stored = SetUpRecord();
    stored.midiInputChannels.fill(0);
    WriteBytes(Image(stored, VERSION));
    ASSERT_EQ(ReadMainDataFile(path, VERSION, record).status, MainDataStatus::Read);
    EXPECT_EQ(record.midiInputChannels[15], 0);
    EXPECT_EQ(record.midiInputChannels[16], 1);
}

// A file cut short at every byte reads what lies before the cut, gives
// "incorrect size" (or "out of date" inside the header) and never crashes.
TEST_F(MainDataFileTest, FileCutAtEveryByteReadsWhatLiesBeforeTheCut) {
    const MainDataRecord stored = SetUpRecord();
    const std::string good = Image(stored, VERSION);
    const size_t headerSize = FileString("KOV 0.521").size();
    int lastFields = 0;
    // Every length from 1 byte to one short of the whole file is read. A cut inside the 13-byte
    // header gives OutOfDate and any later cut gives IncorrectSize.
    for (size_t length = 1; length < good.size(); ++length) {
        SCOPED_TRACE("cut after " + std::to_string(length) + " bytes");
        MainDataRecord record;
        const MainDataReadResult result = ReadImage(good.substr(0, length), VERSION, record);
        EXPECT_EQ(result.status,
                  length < headerSize ? MainDataStatus::OutOfDate : MainDataStatus::IncorrectSize);
        // The count of fields read must never fall as the cut moves later, and must never reach a
        // whole file's 36.
        EXPECT_GE(result.fieldsRead, lastFields);
        EXPECT_LT(result.fieldsRead, 36);
        lastFields = result.fieldsRead;
        EXPECT_EQ(record.midiInputChannels[16], 1);
    }
    // Cutting only the last byte, inside the trailer, still reads 35 fields.
    EXPECT_EQ(lastFields, 35);
}

TEST_F(MainDataFileTest, FileCutAfterLiveModeKeepsDevicesAndLiveModeAndLoadsNoKit) {
    const MainDataRecord stored = SetUpRecord();
    const std::string good = Image(stored, VERSION);
    // Cut right after field 20: find the length at which 20 fields are read.
    size_t cut = 0;
    // The loop stops at the first length that reads exactly 20 fields, so the cut falls right
    // after field 20 and before any of field 21.
    for (size_t length = 1; length < good.size() && !cut; ++length) {
        MainDataRecord probe;
        if (ReadImage(good.substr(0, length), VERSION, probe).fieldsRead == 20) cut = length;
    }
    ASSERT_NE(cut, 0u);
    MainDataRecord record;
    // The startup folder is preset so the test can show that a text past the cut is emptied, not
    // kept.
    record.startupFolder = "/kept?";
    const MainDataReadResult result = ReadImage(good.substr(0, cut), VERSION, record);
    EXPECT_EQ(result.status, MainDataStatus::IncorrectSize);
    EXPECT_EQ(record.midiInputs, stored.midiInputs);
    EXPECT_EQ(record.gameDevices, stored.gameDevices);
    EXPECT_EQ(record.liveMode, 1);
    // Texts past the end read as empty; numbers keep their values.
    EXPECT_EQ(record.startupFolder, "");
    EXPECT_EQ(record.startupFile, "");
    // 10 and 150 are the record's own values, not the stored 3 and 200, so numbers past the cut
    // keep what the record held.
    EXPECT_EQ(record.mouseSensitivity, 10);
    EXPECT_EQ(record.retriggerThreshold, 150);
}

// Counts that would make the reader allocate or run past the file.
TEST_F(MainDataFileTest, HugeAndNegativeCountsStopTheReadWithoutACrash) {
    MainDataRecord stored = SetUpRecord();
    const std::string good = Image(stored, VERSION);
    // The offset of the input API's count: after the header, 2 flags,
    // 4 pairs of numbers, 2 flags and 3 numbers.
    const size_t headerSize = FileString("KOV 0.521").size();
    // 13 + 2 + 32 + 2 + 12 gives 61, the offset of the input API's length.
    const size_t inputApi = headerSize + 2 + 32 + 2 + 12;
    // The next offset skips both API strings: 61 + 4 + 25 + 4 + 4 gives 98, where the count of
    // audio input names starts.
    const size_t audioInputs = inputApi + 4 + stored.inputApi.size() + 4 + stored.outputApi.size();
    // This checks the offset arithmetic against the real layout before any bytes are overwritten.
    ASSERT_EQ(good.substr(inputApi, 4), Int32(static_cast<int32_t>(stored.inputApi.size())));
    struct Case {
        const char* name;
        size_t offset;
        int32_t count;
    };
    const Case cases[] = {
        {"text count past the end", inputApi, 0x7FFFFFFF},
        {"negative text count", inputApi, -1},
        {"name count past the end", audioInputs, 0x7FFFFFFF},
        {"name count of more names than bytes", audioInputs, 1000},
        {"negative name count", audioInputs, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = good;
        // Only the four count bytes are overwritten; everything after them keeps its original
        // place and value.
        damaged.replace(c.offset, 4, Int32(c.count));
        MainDataRecord record;
        const MainDataReadResult result = ReadImage(damaged, VERSION, record);
        EXPECT_EQ(result.status, MainDataStatus::IncorrectSize);
        // Nothing after the damage may be read: the name list and the later startup file stay
        // empty.
        EXPECT_TRUE(record.audioInputs.empty());
        EXPECT_TRUE(record.startupFile.empty());
        // What came before the damage was read.
        EXPECT_EQ(record.audioBuffer, 256);
    }
}

// Values that no version writes keep the values in force.
TEST_F(MainDataFileTest, ValuesOutOfTheirRangeKeepTheValuesInForce) {
    MainDataRecord wild = SetUpRecord();
    // The width and the other numbers below are given values outside their ranges, while frameY
    // keeps an in-range -20 to show that a valid neighbour is still read.
    wild.frameWidth = 5;
    wild.frameHeight = -3;
    wild.frameX = 1 << 30;
    wild.statusWidth = -100;
    wild.inputSampleRate = 7;
    wild.outputSampleRate = -44100;
    wild.audioBuffer = 1 << 20;
    wild.mouseSensitivity = 0;
    wild.retriggerSafty = -1;
    wild.retriggerThreshold = 100000;
    wild.flamAdjustment = 300;
    wild.rollAdjustment = -2;
    wild.joystickPollSpeed = 5000;
    wild.joyMax = {-1, 70000, 1, 2, 3, 4};
    WriteBytes(Image(wild, VERSION));

    const MainDataRecord defaults;
    MainDataRecord record;
    ASSERT_EQ(ReadMainDataFile(path, VERSION, record).status, MainDataStatus::Read);
    EXPECT_EQ(record.frameWidth, defaults.frameWidth);
    EXPECT_EQ(record.frameHeight, defaults.frameHeight);
    EXPECT_EQ(record.frameX, defaults.frameX);
    EXPECT_EQ(record.frameY, wild.frameY);
    EXPECT_EQ(record.statusWidth, defaults.statusWidth);
    EXPECT_EQ(record.inputSampleRate, defaults.inputSampleRate);
    EXPECT_EQ(record.outputSampleRate, defaults.outputSampleRate);
    EXPECT_EQ(record.audioBuffer, defaults.audioBuffer);
    EXPECT_EQ(record.mouseSensitivity, defaults.mouseSensitivity);
    EXPECT_EQ(record.retriggerSafty, defaults.retriggerSafty);
    EXPECT_EQ(record.retriggerThreshold, defaults.retriggerThreshold);
    EXPECT_EQ(record.flamAdjustment, defaults.flamAdjustment);
    EXPECT_EQ(record.rollAdjustment, defaults.rollAdjustment);
    EXPECT_EQ(record.joystickPollSpeed, defaults.joystickPollSpeed);
    // Out-of-range joystick maxima read as 0, not as a record default, while the in-range 1 is
    // kept.
    EXPECT_EQ(record.joyMax[0], 0);
    EXPECT_EQ(record.joyMax[1], 0);
    EXPECT_EQ(record.joyMax[2], 1);
    // The rest of the file is read as stored.
    EXPECT_EQ(record.midiInputs, wild.midiInputs);
    EXPECT_EQ(record.samplesFolder, wild.samplesFolder);
}

TEST_F(MainDataFileTest, FailedWriteIsReportedAndLeavesTheOldFile) {
    const std::string old = Image(MainDataRecord(), VERSION);
    WriteBytes(old);
    // Only the folder stands in the way: the file itself may be written.
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    std::string error;
    // The write runs through AsOrdinaryUser, whose result and error are checked here.
    EXPECT_FALSE(AsOrdinaryUser(
        [this](std::string* childError) {
            return WriteMainDataFile(path, SetUpRecord(), VERSION, childError);
        },
        &error));
    // The error must name the file, and the old bytes must still be there.
    EXPECT_NE(error.find("KOV.dat"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path), old);
}

TEST_F(MainDataFileTest, WriteIntoAMissingFolderIsReported) {
    std::string error;
    // No folder is created on the way: a write into a folder that does not exist fails with some
    // error text.
    EXPECT_FALSE(WriteMainDataFile(folder + "/gone/KOV.dat", SetUpRecord(), VERSION, &error));
    EXPECT_FALSE(error.empty());
}

TEST(MainDataFileVersion, AcceptsFromTheOldestReadToThisVersionOverTheWholeHeader) {
    struct Case {
        std::string header;
        bool accepted;
    };
    const Case cases[] = {
        {"KOV 0.427b", true},
        {"KOV 0.427", false},
        {"KOV 0.430b", true},
        {"KOV 0.5", true},
        {"KOV 0.521", true},
        {"KOV 0.5211", false},
        {std::string("KOV 0.521\0", 10), false},
        {"KOV 0.522", false},
        {"kov 0.500", false},
        {"", false},
    };
    // Accepted versions run from 0.427b to 0.521. The whole header is compared, so an embedded NUL
    // or an extra digit is rejected.
    for (const Case& c : cases)
        EXPECT_EQ(CheckFileVersion(c.header, VERSION), c.accepted)
            << '"' << std::string(c.header.c_str()) << "\" (" << c.header.size() << " bytes)";
}

}  // namespace
