/*
 * Checks that TrackImages::WriteBmp saves a 60 by 60 built-in picture as a plain 24-bit BMP, by
 * reading the written bytes back and parsing the standard header fields here. Checks that the
 * magenta used as the transparent colour fills the corner but not the drum's centre. Checks that a
 * folder that is not there, or an empty picture, makes the write report failure.
 */
#include "tracks/images/TrackImages.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

// Reads `size` bytes at `at` as a little-endian number, starting from the highest byte and
// shifting left. For example, the bytes 0x36 0 0 0 give 54.
uint32_t Little(const std::vector<uint8_t>& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

TEST(TrackImages, PicturesAreWrittenAsPlain24BitBmpWithTheTransparentColourAround) {
    const std::string path = ::testing::TempDir() + "/snare-test.bmp";
    ASSERT_TRUE(TrackImages::WriteBmp(path, TrackImages::Snare()));
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
    // The file is removed before any check, so a failing assertion leaves nothing behind in the
    // temporary folder.
    std::remove(path.c_str());

    const size_t rowBytes = 180;  // 60 pixels of 3 bytes, already a multiple of 4
    // 54 is the 14-byte file header plus the 40-byte info header, followed by 60 rows of 180 bytes
    // with no padding.
    ASSERT_EQ(bytes.size(), 54 + rowBytes * 60);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Little(bytes, 2, 4), bytes.size());
    EXPECT_EQ(Little(bytes, 10, 4), 54u);
    EXPECT_EQ(Little(bytes, 18, 4), 60u);
    EXPECT_EQ(Little(bytes, 22, 4), 60u);
    EXPECT_EQ(Little(bytes, 28, 2), 24u);
    // The corner is magenta (stored blue, green, red); the drum is not.
    EXPECT_EQ(bytes[54], 255);
    EXPECT_EQ(bytes[55], 0);
    EXPECT_EQ(bytes[56], 255);
    for (const auto& picture : {TrackImages::Snare(), TrackImages::HiHat()}) {
        const TrackImages::Rgb centre = picture[30 * 60 + 30];
        EXPECT_FALSE(centre.red == 255 && centre.green == 0 && centre.blue == 255);
    }
}

TEST(TrackImages, AFolderThatIsNotThereFailsInsteadOfWritingElsewhere) {
    EXPECT_FALSE(TrackImages::WriteBmp("/nonexistent-folder/x.bmp", TrackImages::HiHat()));
    EXPECT_FALSE(TrackImages::WriteBmp(::testing::TempDir() + "/short.bmp", {}));
}

}  // namespace
