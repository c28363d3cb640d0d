#pragma once
// The texels of a picture as an OpenGL 1 texture takes them: sides enlarged
// to powers of two, rows stored bottom-up, the added texels all zero (black,
// fully transparent). Pure computation, so it is tested without a display.

#include <cstddef>
#include <cstdint>
#include <vector>

// The smallest power of two that is at least `side` (1 for 1); 0 for a side
// that is not positive or too large for a texture.
int PowerOfTwoAtLeast(int side);

struct TextureTexels {
    int width = 0, height = 0;        // the picture
    int texWidth = 0, texHeight = 0;  // the texture: sides rounded up to powers of two
    int components = 0;               // 3 (RGB) or 4 (RGBA)
    // texWidth x texHeight texels of `components` bytes; row 0 is the
    // picture's bottom row.
    std::vector<unsigned char> texels;
};

// rgb: width x height x 3 bytes, top row first; alpha: width x height bytes or
// null for a picture without an alpha channel. Returns empty texels (all
// sizes 0) for a picture without pixels or one too large to hold.
TextureTexels BuildTextureTexels(const unsigned char* rgb, const unsigned char* alpha, int width,
                                 int height);
