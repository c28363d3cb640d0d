// The texels of a picture as a texture: power-of-two sides, rows stored
// bottom-up, the added texels all zero.

#include <gtest/gtest.h>
#include <vector>

#include "widgets/GLImage/TextureTexels.h"

namespace {

// A picture whose pixel (x, y) has red x, green y and blue 7 (alpha 200 + x).
struct Picture {
    int width, height;
    std::vector<unsigned char> rgb, alpha;
    Picture(int w, int h) : width(w), height(h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                rgb.insert(rgb.end(),
                           {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 7});
                alpha.push_back(static_cast<unsigned char>(200 + x % 50));
            }
    }
};

TEST(TextureTexels, SidesAreRoundedUpToPowersOfTwo) {
    struct Case {
        int width, height, texWidth, texHeight;
    };
    const Case cases[] = {{100, 30, 128, 32}, {64, 64, 64, 64}, {1, 1, 1, 1},
                          {65, 2, 128, 2},    {3, 129, 4, 256}, {256, 255, 256, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const Picture picture(c.width, c.height);
        const TextureTexels t = BuildTextureTexels(picture.rgb.data(), nullptr, c.width, c.height);
        EXPECT_EQ(t.width, c.width);
        EXPECT_EQ(t.height, c.height);
        EXPECT_EQ(t.texWidth, c.texWidth);
        EXPECT_EQ(t.texHeight, c.texHeight);
        EXPECT_EQ(t.texels.size(), static_cast<size_t>(c.texWidth) * c.texHeight * 3);
    }
}

TEST(TextureTexels, PictureIsStoredUpsideDownAndTheRestIsZero) {
    const Picture picture(100, 30);
    const TextureTexels t = BuildTextureTexels(picture.rgb.data(), nullptr, 100, 30);
    ASSERT_EQ(t.components, 3);
    auto texel = [&](int column, int row) { return &t.texels[(row * t.texWidth + column) * 3]; };
    // The picture's top-left pixel is texture column 0, row height - 1.
    EXPECT_EQ(texel(0, 29)[0], 0);
    EXPECT_EQ(texel(0, 29)[1], 0);
    EXPECT_EQ(texel(0, 29)[2], 7);
    // Its bottom-right pixel is texture row 0.
    EXPECT_EQ(texel(99, 0)[0], 99);
    EXPECT_EQ(texel(99, 0)[1], 29);
    // Right of the picture and above it: black.
    for (int row = 0; row < t.texHeight; ++row)
        for (int column = 0; column < t.texWidth; ++column) {
            if (column < 100 && row < 30) continue;
            const unsigned char* p = texel(column, row);
            ASSERT_EQ(p[0] | p[1] | p[2], 0) << column << ", " << row;
        }
}

TEST(TextureTexels, AlphaChannelGivesFourComponentsAndTransparentPadding) {
    const Picture picture(5, 3);
    const TextureTexels t = BuildTextureTexels(picture.rgb.data(), picture.alpha.data(), 5, 3);
    ASSERT_EQ(t.components, 4);
    ASSERT_EQ(t.texWidth, 8);
    ASSERT_EQ(t.texHeight, 4);
    auto texel = [&](int column, int row) { return &t.texels[(row * 8 + column) * 4]; };
    EXPECT_EQ(texel(4, 2)[0], 4);    // top row, column 4
    EXPECT_EQ(texel(4, 2)[3], 204);  // its alpha
    EXPECT_EQ(texel(5, 2)[3], 0);    // added texel: transparent
    EXPECT_EQ(texel(0, 3)[3], 0);    // added row
}

TEST(TextureTexels, PictureWithoutPixelsOrTooLargeGivesNoTexels) {
    const unsigned char pixel[3] = {1, 2, 3};
    for (auto size : {std::pair<int, int>{0, 10}, {10, 0}, {-4, 4}, {1 << 20, 1}}) {
        SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);
        const TextureTexels t = BuildTextureTexels(pixel, nullptr, size.first, size.second);
        EXPECT_TRUE(t.texels.empty());
        EXPECT_EQ(t.texWidth, 0);
        EXPECT_EQ(t.texHeight, 0);
    }
}

}  // namespace
