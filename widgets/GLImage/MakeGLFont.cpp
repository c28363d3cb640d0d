// Draws the program's bitmap font: the printable ASCII characters of a
// TrueType font on the desktop, rendered by FreeType (no display needed) and
// packed into a ".glf" file. The build runs it to make "arial.glf".
//
//   korvadin_make_glfont <font.ttf> <out.glf> [pixel height]

#include <cstdio>
#include <cstdlib>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <string>
#include <vector>

#include "widgets/GLImage/GLFontFile.h"
#include "widgets/GLImage/TextureTexels.h"

namespace {

constexpr int FIRST_CHAR = 32;
constexpr int LAST_CHAR = 126;
constexpr int ATLAS_WIDTH = 256;
// Empty texels between the cells, so that linear filtering never picks up a
// neighbour's edge.
constexpr int CELL_GAP = 2;

struct Cell {
    int x = 0, y = 0, width = 0;          // in the atlas, top-down
    std::vector<unsigned char> coverage;  // width x cellHeight, top row first
};

int Fail(const char* what) {
    std::fprintf(stderr, "korvadin_make_glfont: %s\n", what);
    return 1;
}

// Renders one character into a cell as wide as its advance, with the
// baseline `ascent` rows below the cell's top.
Cell RenderCell(FT_Face face, int code, int ascent, int cellHeight) {
    Cell cell;
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) return cell;
    const FT_GlyphSlot slot = face->glyph;
    cell.width = static_cast<int>((slot->advance.x + 32) >> 6);
    if (cell.width < 1) cell.width = 1;
    cell.coverage.assign(static_cast<size_t>(cell.width) * cellHeight, 0);
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = ascent - slot->bitmap_top + static_cast<int>(row);
        if (y < 0 || y >= cellHeight) continue;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = slot->bitmap_left + static_cast<int>(column);
            if (x < 0 || x >= cell.width) continue;
            cell.coverage[static_cast<size_t>(y) * cell.width + x] =
                bitmap.buffer[static_cast<size_t>(row) * bitmap.pitch + column];
        }
    }
    return cell;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Fail("usage: korvadin_make_glfont <font.ttf> <out.glf> [pixel height]");
    const int pixelHeight = argc > 3 ? std::atoi(argv[3]) : 14;
    if (pixelHeight < 6 || pixelHeight > 64) return Fail("the pixel height must be 6 to 64");

    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) return Fail("FreeType does not start");
    FT_Face face;
    if (FT_New_Face(library, argv[1], 0, &face) != 0) return Fail("the font cannot be read");
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight));
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    const int cellHeight = ascent + descent;

    // Cells side by side, row after row.
    std::vector<Cell> cells;
    int x = CELL_GAP, y = CELL_GAP;
    for (int code = FIRST_CHAR; code <= LAST_CHAR; ++code) {
        Cell cell = RenderCell(face, code, ascent, cellHeight);
        if (cell.width == 0) return Fail("a character cannot be rendered");
        if (x + cell.width + CELL_GAP > ATLAS_WIDTH) {
            x = CELL_GAP;
            y += cellHeight + CELL_GAP;
        }
        cell.x = x;
        cell.y = y;
        x += cell.width + CELL_GAP;
        cells.push_back(std::move(cell));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    GLFontData font;
    font.texWidth = ATLAS_WIDTH;
    font.texHeight = PowerOfTwoAtLeast(y + cellHeight + CELL_GAP);
    font.firstChar = FIRST_CHAR;
    font.lastChar = LAST_CHAR;
    const float w = static_cast<float>(font.texWidth);
    const float h = static_cast<float>(font.texHeight);
    // Luminance is white everywhere: the text takes its colour from the
    // vertices, its shape from the alpha.
    font.texels.assign(2u * font.texWidth * font.texHeight, 0);
    for (size_t i = 0; i < font.texels.size(); i += 2) font.texels[i] = 255;
    for (const Cell& cell : cells) {
        // Texture row 0 is the bottom: atlas row r is texture row texHeight - 1 - r.
        for (int row = 0; row < cellHeight; ++row) {
            const size_t textureRow = static_cast<size_t>(font.texHeight - 1 - (cell.y + row));
            for (int column = 0; column < cell.width; ++column)
                font.texels[2 * (textureRow * font.texWidth + cell.x + column) + 1] =
                    cell.coverage[static_cast<size_t>(row) * cell.width + column];
        }
        GLFontGlyph glyph;
        glyph.dx = cell.width / w;
        glyph.dy = cellHeight / h;
        glyph.tx1 = cell.x / w;
        glyph.ty1 = (h - cell.y) / h;
        glyph.tx2 = (cell.x + cell.width) / w;
        glyph.ty2 = (h - cell.y - cellHeight) / h;
        font.glyphs.push_back(glyph);
    }
    if (!WriteGLFontFile(argv[2], font)) return Fail("the font file cannot be written");
    return 0;
}
