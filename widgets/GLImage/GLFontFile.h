#pragma once
// The bitmap font file (".glf") that the OpenGL overlays draw their text
// with, and the placing of a text's characters as textured quads. No OpenGL
// here: reading, writing and placing are tested without a display.
//
// The file, little-endian, nothing between the parts: int32 texture name
// slot (ignored), int32 texWidth, int32 texHeight, int32 firstChar, int32
// lastChar, 4-byte pointer slot (ignored); then lastChar - firstChar + 1
// glyph records of six float32; then texWidth x texHeight texels of two bytes
// (luminance, alpha), the texture's bottom row first.

#include <string>
#include <vector>

struct GLFontGlyph {
    float dx, dy;    // the glyph's width and height as fractions of the texture's
    float tx1, ty1;  // texture coordinates of the glyph's top-left corner
    float tx2, ty2;  // and of its bottom-right corner
};
static_assert(sizeof(GLFontGlyph) == 24, "a glyph record is 24 bytes in the file");

struct GLFontData {
    int texWidth = 0, texHeight = 0;
    int firstChar = 0, lastChar = 0;
    std::vector<GLFontGlyph> glyphs;    // entry k for character firstChar + k
    std::vector<unsigned char> texels;  // 2 x texWidth x texHeight bytes
};

constexpr int GLF_HEADER_BYTES = 24;

// Reads a whole font file. Every count and size is checked against the
// file's length (in 64 bits) before anything is allocated; a damaged file
// returns false with the reason in `error` and leaves `font` empty.
bool ReadGLFontFile(const std::string& path, GLFontData& font, std::string& error);

// Writes the font; false when the file cannot be written completely.
bool WriteGLFontFile(const std::string& path, const GLFontData& font);

// One character of a text as a quad: corners (x0, y0) top-left and (x1, y1)
// bottom-right on a screen whose y axis points down, with the glyph's texture
// coordinates.
struct GLTextQuad {
    float x0, y0, x1, y1;
    float tx1, ty1, tx2, ty2;
};

// The quads of `text` drawn from (x, y) at `scale`: each character, taken as
// a signed byte, outside [firstChar, firstChar + glyphs - 1] is skipped
// without moving on; each other one advances x by its own width.
std::vector<GLTextQuad> LayoutGLText(int texWidth, int texHeight, int firstChar,
                                     const std::vector<GLFontGlyph>& glyphs,
                                     const std::string& text, float scale, float x, float y);
