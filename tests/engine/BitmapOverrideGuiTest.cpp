// The bitmap override: a BMP file of the given name replaces the built-in
// picture. wxBitmap needs the window system, so this runs with a display.

#include "engine/gui/BitmapOverride.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>
#include <string>
#include <vector>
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

// Collects what reaches the program's log target (the window system's error
// box, in the running program).
class LogRecorder : public wxLog {
public:
    LogRecorder() : before(wxLog::SetActiveTarget(this)) {}
    ~LogRecorder() override { wxLog::SetActiveTarget(before); }
    std::vector<wxString> lines;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { lines.push_back(text); }

private:
    wxLog* before;
};

// A broken skin file gives an empty bitmap without the window system's error
// box: the program's own report gets its path, once however many strips load it.
TEST_F(BitmapOverrideTest, UnreadableFileIsReportedOnceThroughTheProgramNotTheLog) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"text", "not a picture"},
        {"cut BMP header", std::string("BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00", 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), out);
        std::fclose(out);
        std::vector<wxString> reports;
        SetPictureFileTrouble([&reports](const wxString& file) { reports.push_back(file); });
        LogRecorder log;
        EXPECT_FALSE(LoadBitmapOrDefault(path, builtIn).IsOk());
        EXPECT_FALSE(LoadBitmapOrDefault(path, wxBitmap(builtIn)).IsOk());
        wxLog::FlushActive();
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        EXPECT_EQ(reports, std::vector<wxString>{path});
        SetPictureFileTrouble(nullptr);
    }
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
