#include "widgets/GLImage/TextureTexels.h"

namespace {
// Above this side no texture is made: a picture that large is a broken file,
// and the texel count must stay far inside what a buffer can hold.
constexpr int MAX_TEXTURE_SIDE = 1 << 14;
}  // namespace

int PowerOfTwoAtLeast(int side) {
    if (side <= 0 || side > MAX_TEXTURE_SIDE) return 0;
    int power = 1;
    while (power < side) power <<= 1;
    return power;
}

TextureTexels BuildTextureTexels(const unsigned char* rgb, const unsigned char* alpha, int width,
                                 int height) {
    TextureTexels result;
    const int texWidth = PowerOfTwoAtLeast(width);
    const int texHeight = PowerOfTwoAtLeast(height);
    if (!rgb || texWidth == 0 || texHeight == 0) return result;

    result.width = width;
    result.height = height;
    result.texWidth = texWidth;
    result.texHeight = texHeight;
    result.components = alpha ? 4 : 3;
    const size_t b = static_cast<size_t>(result.components);
    result.texels.assign(static_cast<size_t>(texWidth) * static_cast<size_t>(texHeight) * b, 0);

    // OpenGL's texture row 0 is the bottom: the picture goes in upside down.
    for (int r = 0; r < height; ++r) {
        const size_t pictureRow = static_cast<size_t>(height - 1 - r);
        unsigned char* out = &result.texels[static_cast<size_t>(r) * texWidth * b];
        const unsigned char* in = rgb + pictureRow * width * 3;
        const unsigned char* inAlpha = alpha ? alpha + pictureRow * width : nullptr;
        for (int k = 0; k < width; ++k) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            if (inAlpha) out[3] = inAlpha[k];
            out += b;
            in += 3;
        }
    }
    return result;
}
