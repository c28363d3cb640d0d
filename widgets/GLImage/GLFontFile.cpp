/*
 * Reads, writes and lays out the .glf font format without calling OpenGL. ReadGLFontFile measures
 * the file, reads the fixed header, and checks that the glyph records and texels fit in the bytes
 * that remain before it allocates or decodes anything. Each failure goes through Fail, which
 * empties the font and records the reason. WriteGLFontFile builds the same byte layout in memory
 * and writes it in one call.
 */
#include "widgets/GLImage/GLFontFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

// The bytes are assembled little-endian whatever the host's byte order. memcpy then yields the
// int32 with the same bits, with no signed conversion.
int32_t Int32At(const unsigned char* p) {
    const uint32_t u = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    int32_t value;
    std::memcpy(&value, &u, sizeof value);
    return value;
}

float FloatAt(const unsigned char* p) {
    const int32_t bits = Int32At(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PutInt32(std::string& out, int32_t value) {
    uint32_t u;
    std::memcpy(&u, &value, sizeof u);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

void PutFloat(std::string& out, float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutInt32(out, bits);
}

bool ReadBytes(std::ifstream& in, unsigned char* to, uint64_t count) {
    in.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(count));
    // gcount catches a short read at the end of the file: 10 of 24 bytes gives false.
    return static_cast<uint64_t>(in.gcount()) == count;
}

// Sizes and corners are fractions of the texture; anything else (also NaN)
// would place text far off or size it beyond any int.
bool GlyphInsideTexture(const GLFontGlyph& g) {
    for (float value : {g.dx, g.dy, g.tx1, g.ty1, g.tx2, g.ty2})
        if (!(value >= 0.0f && value <= 1.0f)) return false;
    return true;
}

bool Fail(GLFontData& font, std::string& error, const char* reason) {
    font = GLFontData();
    error = reason;
    return false;
}

}  // namespace

bool ReadGLFontFile(const std::string& path, GLFontData& font, std::string& error) {
    font = GLFontData();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Fail(font, error, "the file cannot be opened");
    // The file was opened at its end, so tellg gives its length before the seek back to the start.
    const std::streamoff end = in.tellg();
    if (end < 0) return Fail(font, error, "the file cannot be read");
    const uint64_t fileBytes = static_cast<uint64_t>(end);
    in.seekg(0);

    unsigned char header[GLF_HEADER_BYTES];
    if (fileBytes < GLF_HEADER_BYTES || !ReadBytes(in, header, GLF_HEADER_BYTES))
        return Fail(font, error, "the file ends inside its header");
    // Offsets 0 and 20 hold the ignored slots.
    const int32_t texWidth = Int32At(header + 4);
    const int32_t texHeight = Int32At(header + 8);
    const int32_t firstChar = Int32At(header + 12);
    const int32_t lastChar = Int32At(header + 16);
    if (texWidth <= 0 || texHeight <= 0)
        return Fail(font, error, "its texture size is not positive");
    // The count is computed in 64 bits. firstChar 32 and lastChar 127 give 96 glyphs, and even
    // INT_MIN to INT_MAX gives 2^32 without overflow.
    const int64_t glyphCount = static_cast<int64_t>(lastChar) - firstChar + 1;
    if (glyphCount <= 0) return Fail(font, error, "it holds no characters");

    // Sides below 2^31 and a count below 2^32: every product fits in 64 bits.
    const uint64_t glyphBytes = static_cast<uint64_t>(glyphCount) * sizeof(GLFontGlyph);
    const uint64_t texelBytes =
        2u * static_cast<uint64_t>(texWidth) * static_cast<uint64_t>(texHeight);
    // The first test keeps the second subtraction from wrapping. Bytes beyond the texels are
    // accepted. For example, 96 glyphs need 2304 bytes and a 256 x 256 texture needs 131072.
    if (fileBytes - GLF_HEADER_BYTES < glyphBytes ||
        fileBytes - GLF_HEADER_BYTES - glyphBytes < texelBytes)
        return Fail(font, error, "the file ends before its glyphs and texels are complete");

    std::vector<unsigned char> records(glyphBytes);
    font.texels.resize(texelBytes);
    if (!ReadBytes(in, records.data(), glyphBytes) ||
        !ReadBytes(in, font.texels.data(), texelBytes))
        return Fail(font, error, "the file cannot be read");

    font.glyphs.resize(static_cast<size_t>(glyphCount));
    for (size_t k = 0; k < font.glyphs.size(); ++k) {
        // Record k starts at byte 24k, and its six floats follow at steps of 4.
        const unsigned char* r = &records[k * sizeof(GLFontGlyph)];
        font.glyphs[k] = {FloatAt(r),      FloatAt(r + 4),  FloatAt(r + 8),
                          FloatAt(r + 12), FloatAt(r + 16), FloatAt(r + 20)};
        if (!GlyphInsideTexture(font.glyphs[k]))
            return Fail(font, error, "a glyph lies outside the font's texture");
    }
    // The sizes are set only after every glyph has passed, so a failure never leaves a half-filled
    // font.
    font.texWidth = texWidth;
    font.texHeight = texHeight;
    font.firstChar = firstChar;
    font.lastChar = lastChar;
    error.clear();
    return true;
}

bool WriteGLFontFile(const std::string& path, const GLFontData& font) {
    std::string bytes;
    PutInt32(bytes, 0);
    PutInt32(bytes, font.texWidth);
    PutInt32(bytes, font.texHeight);
    PutInt32(bytes, font.firstChar);
    PutInt32(bytes, font.lastChar);
    PutInt32(bytes, 0);
    for (const GLFontGlyph& g : font.glyphs)
        for (float value : {g.dx, g.dy, g.tx1, g.ty1, g.tx2, g.ty2}) PutFloat(bytes, value);
    bytes.append(font.texels.begin(), font.texels.end());

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Closing first flushes the buffer, so a failed open, write or flush all show up as false.
    return static_cast<bool>(out);
}

std::vector<GLTextQuad> LayoutGLText(int texWidth, int texHeight, int firstChar,
                                     const std::vector<GLFontGlyph>& glyphs,
                                     const std::string& text, float scale, float x, float y) {
    std::vector<GLTextQuad> quads;
    // With no glyphs this is firstChar - 1, so every character is skipped.
    const int64_t lastChar =
        static_cast<int64_t>(firstChar) + static_cast<int64_t>(glyphs.size()) - 1;
    for (char c : text) {
        // Bytes above 127 turn negative, so with a non-negative firstChar they are skipped.
        const int code = static_cast<signed char>(c);
        if (code < firstChar || code > lastChar) continue;
        const GLFontGlyph& g = glyphs[static_cast<size_t>(code - firstChar)];
        const float width = scale * texWidth * g.dx;
        const float height = scale * texHeight * g.dy;
        quads.push_back({x, y, x + width, y + height, g.tx1, g.ty1, g.tx2, g.ty2});
        // Only x advances; every quad shares the top edge y and grows downward. Scale 2, texWidth
        // 256 and dx 0.05 give a width of 25.6.
        x += width;
    }
    return quads;
}
