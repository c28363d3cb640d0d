// The ".glf" bitmap font: reading, the placing of text, damaged files, and
// the font the build draws for the program.

#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <string>
#include <unistd.h>

#include "widgets/GLImage/GLFontFile.h"

namespace {

// A font of firstChar 32 to lastChar 126 on a 16 x 8 texture; the glyph of
// character c is (c - 31) / 256 of the texture wide and half of it high.
GLFontData SmallFont() {
    GLFontData font;
    font.texWidth = 16;
    font.texHeight = 8;
    font.firstChar = 32;
    font.lastChar = 126;
    // Each glyph is {dx, dy, tx1, ty1, tx2, ty2}, as the tests below read them. Its width grows
    // with c, it is half the texture high, and its cell runs from (0.25, 1.0) to (0.5, 0.5).
    for (int c = 32; c <= 126; ++c)
        font.glyphs.push_back({(c - 31) / 256.0f, 0.5f, 0.25f, 1.0f, 0.5f, 0.5f});
    // There are two bytes per texel, the layout the file size check counts.
    font.texels.assign(2 * 16 * 8, 0);
    // Each byte holds its index modulo 256, so a texel that is misplaced or dropped on reading
    // would differ.
    for (size_t i = 0; i < font.texels.size(); ++i) font.texels[i] = static_cast<unsigned char>(i);
    return font;
}

// Each test writes its own file in the temp directory, named with the process id so parallel runs
// do not collide, and TearDown deletes it.
class GLFontFileTest : public testing::Test {
protected:
    std::string path = testing::TempDir() + "font-" + std::to_string(getpid()) + ".glf";
    void TearDown() override { std::remove(path.c_str()); }

    // Returns the exact bytes written, so a case can damage a good file at a chosen offset.
    std::string Bytes(const GLFontData& font) {
        EXPECT_TRUE(WriteGLFontFile(path, font));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // trunc makes a shorter damaged copy really shorter on disk.
    void WriteBytes(const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

// Stores the value lowest byte first, whatever the host's byte order.
void PutInt32At(std::string& bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xff);
}

TEST_F(GLFontFileTest, WrittenFontReadsBackWhole) {
    const GLFontData font = SmallFont();
    const std::string bytes = Bytes(font);
    // The file holds 24 header bytes, 24 bytes of six floats for each of the 95 characters
    // 32..126, and 2 bytes for each of the 16 x 8 texels: 24 + 2280 + 256 = 2560.
    EXPECT_EQ(bytes.size(), 24u + 24u * 95u + 2u * 16u * 8u);
    GLFontData read;
    std::string error;
    ASSERT_TRUE(ReadGLFontFile(path, read, error)) << error;
    EXPECT_EQ(read.texWidth, 16);
    EXPECT_EQ(read.texHeight, 8);
    EXPECT_EQ(read.firstChar, 32);
    EXPECT_EQ(read.lastChar, 126);
    ASSERT_EQ(read.glyphs.size(), 95u);
    // glyphs[1] is character 33, so its dx is (33 - 31) / 256.
    EXPECT_FLOAT_EQ(read.glyphs[1].dx, 2 / 256.0f);
    EXPECT_FLOAT_EQ(read.glyphs[1].ty2, 0.5f);
    EXPECT_EQ(read.texels, font.texels);
}

TEST_F(GLFontFileTest, DamagedFilesAreRefusedWithTheirReason) {
    const std::string good = Bytes(SmallFont());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::string nanGlyph = good;
    int32_t nanBits;
    std::memcpy(&nanBits, &nan, 4);
    // Glyph 3's record starts at 24 + 24 x 3, and the float 8 bytes into it, the third field,
    // becomes NaN.
    PutInt32At(nanGlyph, 24 + 24 * 3 + 8, nanBits);
    // The good file with some 32-bit fields replaced (offset, value).
    auto withHeader = [&](std::initializer_list<std::pair<size_t, int32_t>> fields) {
        std::string bytes = good;
        for (const auto& field : fields) PutInt32At(bytes, field.first, field.second);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The header fields at 4, 8, 12 and 16 are texture width, texture height, first character and
    // last character. INT_MIN to INT_MAX would be 2^32 characters, beyond int. A 65536 x 32768
    // texture at two bytes per texel is 2^32 bytes, which is 0 in 32 bits.
    const Case cases[] = {
        {"empty file", ""},
        {"header cut short", good.substr(0, 20)},
        {"zero texture width", withHeader({{4, 0}})},
        {"negative texture height", withHeader({{8, -8}})},
        {"last character before the first", withHeader({{16, 31}})},
        {"count of 2^32", withHeader({{12, INT_MIN}, {16, INT_MAX}})},
        {"texture of (2^31 - 1) squared", withHeader({{4, INT_MAX}, {8, INT_MAX}})},
        {"texture bytes wrap around in 32 bits", withHeader({{4, 65536}, {8, 32768}})},
        {"glyphs cut short", good.substr(0, 24 + 24 * 50)},
        {"texels cut short by one byte", good.substr(0, good.size() - 1)},
        {"glyph value not a number", nanGlyph},
        {"glyph outside the texture", withHeader({{24 + 24 * 5, 0x40000000}})},  // dx = 2.0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        // The target starts full, so the empty checks prove that a refused read clears glyphs and
        // texels instead of keeping old data.
        GLFontData font = SmallFont();
        std::string error;
        EXPECT_FALSE(ReadGLFontFile(path, font, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(font.glyphs.empty());
        EXPECT_TRUE(font.texels.empty());
    }
    // Once the file is removed, the reason reported is the fixed open error.
    std::remove(path.c_str());
    GLFontData font;
    std::string error;
    EXPECT_FALSE(ReadGLFontFile(path, font, error));
    EXPECT_EQ(error, "the file cannot be opened");
}

TEST(GLTextLayout, CharactersAdvanceByTheirOwnScaledWidth) {
    const GLFontData font = SmallFont();
    // Each quad is scale x texWidth x dx wide and starts where the last one ended. 'a' is 2 x 16 x
    // 66 / 256 = 8.25 wide, so 'b' starts at 18.25.
    const auto quads = LayoutGLText(16, 8, 32, font.glyphs, "ab", 2.0f, 10.0f, 20.0f);
    ASSERT_EQ(quads.size(), 2u);
    const float widthA = 2.0f * 16 * ('a' - 31) / 256.0f;
    EXPECT_FLOAT_EQ(quads[0].x0, 10.0f);
    EXPECT_FLOAT_EQ(quads[0].x1, 10.0f + widthA);
    EXPECT_FLOAT_EQ(quads[1].x0, 10.0f + widthA);
    EXPECT_FLOAT_EQ(quads[1].x1 - quads[1].x0, 2.0f * 16 * ('b' - 31) / 256.0f);
    // Top at y, bottom scale x texHeight x dy below; texture corners as stored.
    EXPECT_FLOAT_EQ(quads[0].y0, 20.0f);
    EXPECT_FLOAT_EQ(quads[0].y1, 20.0f + 2.0f * 8 * 0.5f);
    EXPECT_FLOAT_EQ(quads[0].tx1, 0.25f);
    EXPECT_FLOAT_EQ(quads[0].ty1, 1.0f);
    EXPECT_FLOAT_EQ(quads[0].tx2, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].ty2, 0.5f);
}

TEST(GLTextLayout, CharactersOutsideTheFontAreSkippedWithoutMoving) {
    const GLFontData font = SmallFont();
    // Below 32, 127, and bytes above 127 (negative as signed bytes).
    const std::string text = std::string("a\t\x7f") + "\xc3\xa9" + "\x1f" + "b";
    // Characters without a glyph add no quad and no advance, so 'b' lands exactly where it does in
    // plain "ab".
    const auto quads = LayoutGLText(16, 8, 32, font.glyphs, text, 1.0f, 0.0f, 0.0f);
    const auto plain = LayoutGLText(16, 8, 32, font.glyphs, "ab", 1.0f, 0.0f, 0.0f);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[1].x0, plain[1].x0);
    // With an empty glyph list, no character gets a quad.
    EXPECT_TRUE(LayoutGLText(16, 8, 32, {}, "abc", 1.0f, 0.0f, 0.0f).empty());
}

// The build draws the program's font; it must read back whole and look like text.
TEST(ProgramFont, BuiltFontCoversPrintableAsciiWithVisibleGlyphs) {
    GLFontData font;
    std::string error;
    // KV_FONT_FILE names the font file the build produced, and the glyph of character c sits at
    // index c - 32.
    ASSERT_TRUE(ReadGLFontFile(KV_FONT_FILE, font, error)) << error;
    EXPECT_EQ(font.firstChar, 32);
    EXPECT_EQ(font.lastChar, 126);
    // Advance in texels is texWidth x dx. 'W' wider than 'i', and a space that still advances,
    // show proportional spacing.
    auto width = [&](char c) { return font.texWidth * font.glyphs[c - 32].dx; };
    EXPECT_GT(width('W'), width('i'));
    EXPECT_GT(width(' '), 0.0f);
    // The cell of "H" holds covered texels; the alpha is its shape.
    const GLFontGlyph& h = font.glyphs['H' - 32];
    int covered = 0;
    // The cell's texture coordinates turn back into texel columns and rows, and the loop runs rows
    // from ty2's row up to ty1's.
    const int x1 = static_cast<int>(std::lround(h.tx1 * font.texWidth));
    const int x2 = static_cast<int>(std::lround(h.tx2 * font.texWidth));
    const int y2 = static_cast<int>(std::lround(h.ty2 * font.texHeight));
    const int y1 = static_cast<int>(std::lround(h.ty1 * font.texHeight));
    for (int row = y2; row < y1; ++row)
        for (int column = x1; column < x2; ++column)
            covered += font.texels[2 * (row * font.texWidth + column) + 1] > 128;
    EXPECT_GT(covered, 10);
}

}  // namespace
