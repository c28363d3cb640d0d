// The bitmap override: a BMP file of the given name replaces the built-in
// picture. wxBitmap needs the window system, so this runs with a display.

#include "engine/gui/BitmapOverride.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const char* builtIn[] = {"3 2 1 1", "a c #FF0000", "aaa", "aaa"};

class BitmapOverrideTest : public ::testing::Test {
protected:
    void TearDown() override { std::remove(path.c_str()); }
    std::string path = "/tmp/korvadin-override-" + std::to_string(getpid()) + ".bmp";
};

TEST_F(BitmapOverrideTest, MissingFileGivesTheBuiltInPicture) {
    const wxBitmap bitmap = LoadBitmapOrDefault(path, builtIn);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(bitmap.GetHeight(), 2);
}

TEST_F(BitmapOverrideTest, BmpFileTakesThePlaceOfTheBuiltInPicture) {
    wxImage picture(7, 5);
    picture.SetRGB(0, 0, 10, 20, 30);
    ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_BMP));
    const wxBitmap bitmap = LoadBitmapOrDefault(path, builtIn);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), 7);
    EXPECT_EQ(bitmap.GetHeight(), 5);
    const wxImage back = bitmap.ConvertToImage();
    EXPECT_EQ(back.GetRed(0, 0), 10);
    EXPECT_EQ(back.GetBlue(0, 0), 30);
}

TEST_F(BitmapOverrideTest, UnreadableFileGivesAnEmptyBitmap) {
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fputs("not a picture", out);
    std::fclose(out);
    wxLogNull quiet;  // the image loader would report the broken file
    EXPECT_FALSE(LoadBitmapOrDefault(path, builtIn).IsOk());
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();  // listing needs no display
    if (!wxEntryStart(argc, argv)) return 1;
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
