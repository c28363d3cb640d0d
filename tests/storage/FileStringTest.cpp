// Text and number conversions and the file string primitive.

#include "storage/Conversions.h"
#include "storage/FileString.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Each case pairs a text with the number read from its leading digits. Spaces and a sign may come
// first, a text with no digits gives 0, and values past the int range stop at its limit, so
// 99999999999 gives 2147483647.
TEST(Conversions, ConvToIntReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {" -5", -5},
        {"+7", 7},
        {"  42  ", 42},
        {"-", 0},
        {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvToInt(wxString(c.text)), c.value) << '"' << c.text << '"';
}

TEST(Conversions, ConvToStringFormsEachKind) {
    EXPECT_EQ(ConvToString(-15), "-15");
    EXPECT_EQ(ConvToString(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(ConvToString("Snare"), "Snare");
    // The string holds nine bytes with a NUL after Kick, and the converted text ends at that NUL.
    EXPECT_EQ(ConvToString(std::string("Kick\0Tail", 9)), "Kick");
    EXPECT_EQ(ConvToString(true), "TRUE");
    EXPECT_EQ(ConvToString(false), "FALSE");
}

TEST(Conversions, BytesThatAreNotUtf8ReadAsLatin1) {
    EXPECT_EQ(TextFromBytes("\xC3\xA9t\xC3\xA9", 5), wxString::FromUTF8("\xC3\xA9t\xC3\xA9"));
    // The lone byte 0xE9 is not valid UTF-8, so these three bytes are read as Latin-1 and give the
    // same text as the UTF-8 bytes of the line above.
    EXPECT_EQ(TextFromBytes("\xE9t\xE9", 3), wxString::FromUTF8("\xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(ConvToStdString(wxString::FromUTF8("Caf\xC3\xA9")), "Caf\xC3\xA9");
}

class FileStringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid and the test's name make the path differ between runs and between tests.
        // TearDown removes the file.
        path = "/tmp/korvadin-filestring-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override { std::remove(path.c_str()); }

    // Writes raw bytes and opens the file for reading.
    void WriteBytes(const std::string& bytes) {
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        // Leaves `file` open for reading at its first byte.
        ASSERT_TRUE(file.Open(path, wxFile::read));
    }

    std::string ReadBytes() {
        std::string bytes;
        FILE* in = std::fopen(path.c_str(), "rb");
        for (int ch; (ch = std::fgetc(in)) != EOF;) bytes += static_cast<char>(ch);
        std::fclose(in);
        return bytes;
    }

    std::string path;
    wxFile file;
};

// A text is stored as a four-byte count followed by its bytes, so the empty text is the count 0
// alone.
TEST_F(FileStringTest, EmptyTextIsFourZeroBytes) {
    ASSERT_TRUE(file.Open(path, wxFile::write));
    WriteString(wxString(), &file);
    file.Close();
    EXPECT_EQ(ReadBytes(), std::string(4, '\0'));
}

TEST_F(FileStringTest, TextsReadBackUnchanged) {
    const wxString texts[] = {"Trigger", wxString::FromUTF8("Crash \xC3\x98 18\""), "", "a"};
    ASSERT_TRUE(file.Open(path, wxFile::write));
    for (const wxString& text : texts) WriteString(text, &file);
    file.Close();
    // The first record is the count 7, low byte first, followed by the seven bytes of Trigger.
    EXPECT_EQ(ReadBytes().substr(0, 11), std::string("\x07\0\0\0Trigger", 11));
    ASSERT_TRUE(file.Open(path, wxFile::read));
    for (const wxString& text : texts) EXPECT_EQ(ReadString(&file), text);
    // Past the last record ReadString gives the empty text.
    EXPECT_EQ(ReadString(&file), "");  // at the end of the file
}

TEST_F(FileStringTest, OldLatin1TextsStillLoad) {
    // The count 3 and three Latin-1 bytes, as older files hold them, load as the same text as
    // their UTF-8 form.
    WriteBytes(std::string("\x03\0\0\0\xE9t\xE9", 7));
    EXPECT_EQ(ReadString(&file), wxString::FromUTF8("\xC3\xA9t\xC3\xA9"));
}

TEST_F(FileStringTest, StoredNulCutsTheText) {
    WriteBytes(std::string("\x05\0\0\0ab\0cdX", 9));
    EXPECT_EQ(ReadString(&file), "ab");
    // Tell at 9 shows that all five counted bytes were consumed, not only those before the NUL, so
    // the next record starts after them.
    EXPECT_EQ(file.Tell(), 9);  // the whole count was consumed
}

TEST_F(FileStringTest, BrokenCountsReadTheEmptyTextWithinTheFile) {
    // Each image holds a count that cannot be met: more than the bytes left, negative as a signed
    // int, near the int32 limit, or only two of its four bytes present.
    const std::string broken[] = {
        std::string("\x10\0\0\0abc", 7),  // count past the end
        std::string("\xFF\xFF\xFF\xFF"
                    "abc",
                    7),  // negative count
        std::string("\xFF\xFF\xFF\x7F"
                    "abc",
                    7),            // too large to allocate
        std::string("\x02\0", 2),  // file ends inside the count
    };
    for (const std::string& bytes : broken) {
        WriteBytes(bytes);
        EXPECT_EQ(ReadString(&file), "");
        // A second read also gives the empty text, so the failed read leaves nothing that reads as
        // a further record.
        EXPECT_EQ(ReadString(&file), "");
        // Closed so that WriteBytes can reopen the file for the next image.
        file.Close();
    }
}

}  // namespace
