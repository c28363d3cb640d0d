/*
 * Tests the picture tile GImageSelector: loading a BMP from a path, the event it sends to its
 * parent, the message it shows when a file is missing or unreadable, the single report a
 * MissingPictures object gathers while it exists, and the file dialog a click opens. Each test
 * gets a fresh temporary folder holding one good and one broken file, and TearDown removes it.
 * Every modal window goes through a ScopedModalAnswerer, which answers it and records the request,
 * so tests check what would have been shown without anything waiting on screen.
 */
#include "widgets/GImageSelector.h"
#include "widgets/MissingPictures.h"
#include "widgets/ModalService.h"

#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "GuiTestSupport.h"

namespace {

class ImageSelectorTest : public ControlTest {
protected:
    GImageSelector* tile = nullptr;
    std::unique_ptr<Recorder<GImageSelectorEvent>> sent;
    wxString folder;
    wxString good;    // a red 60 x 60 BMP
    wxString broken;  // a file that is no picture

    // The recorder is bound to the panel, not the tile, so it sees only events the tile sends on
    // to its parent.
    void SetUp() override {
        ControlTest::SetUp();
        tile = new GImageSelector(panel, 103, wxPoint(0, 0), wxSize(60, 60));
        sent = std::make_unique<Recorder<GImageSelectorEvent>>(panel, wxEVT_GIMAGESELECTOR);
        folder = wxFileName::CreateTempFileName("kvtiles");
        // CreateTempFileName makes a file to claim a unique name; that file is removed so the same
        // name can become the folder.
        wxRemoveFile(folder);
        wxFileName::Mkdir(folder);
        good = wxFileName(folder, "snare.bmp").GetFullPath();
        ASSERT_TRUE(Picture(60, 60, *wxRED).SaveFile(good, wxBITMAP_TYPE_BMP));
        broken = wxFileName(folder, "broken.bmp").GetFullPath();
        // The file starts like a BMP header, so only its contents make it unreadable.
        wxFile(broken, wxFile::write).Write("BM but no picture");
    }
    void TearDown() override {
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        ControlTest::TearDown();
    }
};

TEST_F(ImageSelectorTest, LoadedPictureSendsOneEventAndMissingOrBrokenFilesShowTheMessage) {
    ModalAnswer ok;
    ok.code = wxOK;
    // Every message is answered with OK and recorded, so nothing waits on a person.
    ScopedModalAnswerer messages(ok);

    tile->SetImagePath(good);
    EXPECT_EQ(tile->GetImagePath(), good);
    ASSERT_EQ(sent->Count(), 1u);
    EXPECT_EQ(sent->Last().GetId(), 103);
    EXPECT_TRUE(messages.Requests().empty());
    // The centre pixel of the 60 x 60 tile shows that the red picture was really loaded.
    EXPECT_EQ(PixelOf(tile->GetPicture(), 30, 30), *wxRED);

    struct Case {
        const char* name;
        wxString path;
        wxString named;  // what the message names
    } const cases[] = {
        {"missing", wxFileName(folder, "gone.bmp").GetFullPath(),
         wxFileName(folder, "gone.bmp").GetFullPath()},
        {"broken", broken, broken},
    };
    for (const auto& c : cases) {
        sent->Clear();
        // Counting from the size before this case makes each case expect exactly one new message,
        // whatever the cases before it showed.
        const std::size_t before = messages.Requests().size();
        tile->SetImagePath(c.path);
        EXPECT_EQ(sent->Count(), 0u) << c.name;
        ASSERT_EQ(messages.Requests().size(), before + 1) << c.name;
        const ModalRequest& shown = messages.Requests().back();
        EXPECT_EQ(shown.message, "Cannot find " + c.named) << c.name;
        EXPECT_EQ(shown.caption, "Message") << c.name;
        EXPECT_TRUE(shown.style & wxOK) << c.name;
        EXPECT_TRUE(tile->GetPicture().IsOk()) << c.name << ": the old picture stays";
        EXPECT_EQ(PixelOf(tile->GetPicture(), 30, 30), *wxRED) << c.name;
    }
}

// A track that names no picture has none: the tile is empty, and nothing is
// missing, so nothing is said.
TEST_F(ImageSelectorTest, AnEmptyPathIsNoPictureAndNoMessage) {
    ModalAnswer ok;
    ok.code = wxOK;
    ScopedModalAnswerer messages(ok);
    tile->SetImagePath(good);
    sent->Clear();
    // An empty path clears the picture, so GetPicture is no longer valid.
    tile->SetImagePath("");
    EXPECT_TRUE(messages.Requests().empty());
    EXPECT_EQ(sent->Count(), 0u);
    EXPECT_FALSE(tile->GetPicture().IsOk());
}

// While many tiles are made at once (a kit loading), the missing pictures
// are noted instead of each tile asking for an OK, and told in one box; a
// tile made afterwards says so itself again.
TEST_F(ImageSelectorTest, MissingPicturesOfManyTilesAreToldInOneBox) {
    ModalAnswer ok;
    ok.code = wxOK;
    ScopedModalAnswerer messages(ok);
    std::vector<wxString> gone;
    {
        // While this object exists, tiles add their missing paths to it instead of showing a
        // message. Eight tiles each set the same missing path twice and then an empty one, yet
        // Paths holds each path once, in the order they were set.
        MissingPictures missing;
        for (int i = 1; i <= 8; ++i) {
            gone.push_back(wxFileName(folder, wxString::Format("tom%d.bmp", i)).GetFullPath());
            auto* another = new GImageSelector(panel, wxID_ANY, wxPoint(0, 0), wxSize(60, 60));
            another->SetImagePath(gone.back());
            another->SetImagePath(gone.back());  // the same picture twice counts once
            another->SetImagePath("");
        }
        tile->SetImagePath(good);
        EXPECT_TRUE(messages.Requests().empty());
        EXPECT_EQ(missing.Paths(), gone);
        missing.Report(panel);
        ASSERT_EQ(messages.Requests().size(), 1u);
        const ModalRequest& box = messages.Requests()[0];
        EXPECT_EQ(box.message, MissingPictures::Text(gone));
        EXPECT_EQ(box.caption, "Message");
        EXPECT_EQ(box.parent, panel);
        // Ended by the report: a tile now says so itself.
        tile->SetImagePath(gone[0]);
        EXPECT_EQ(messages.Requests().size(), 2u);
    }
    // A second gathering with only a picture that loaded reports nothing, so the count stays at 2.
    MissingPictures nothingMissing;
    tile->SetImagePath(good);
    nothingMissing.Report(panel);
    EXPECT_EQ(messages.Requests().size(), 2u) << "a load without missing pictures says nothing";
}

// One path gives a plain sentence; more give the count and at most five paths, the rest counted:
// 100 lists five and says "and 95 more".
TEST(MissingPicturesText, NamesTheFirstFewPathsAndCountsTheRest) {
    const auto paths = [](int count) {
        std::vector<wxString> list;
        for (int i = 1; i <= count; ++i) list.push_back(wxString::Format("/kits/pad%d.bmp", i));
        return list;
    };
    const struct {
        int count;
        const char* text;
    } cases[] = {
        {1, "Cannot find /kits/pad1.bmp"},
        {2, "Cannot find 2 pictures:\n/kits/pad1.bmp\n/kits/pad2.bmp"},
        {5,
         "Cannot find 5 pictures:\n/kits/pad1.bmp\n/kits/pad2.bmp\n/kits/pad3.bmp\n"
         "/kits/pad4.bmp\n/kits/pad5.bmp"},
        {100,
         "Cannot find 100 pictures:\n/kits/pad1.bmp\n/kits/pad2.bmp\n/kits/pad3.bmp\n"
         "/kits/pad4.bmp\n/kits/pad5.bmp\nand 95 more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(MissingPictures::Text(paths(c.count)), c.text);
    }
}

TEST_F(ImageSelectorTest, ClickOpensTheFileDialogOnTheImagesFolder) {
    // The answer says OK with the temporary folder and "snare.bmp", so the path the tile joins
    // must equal good.
    ScopedModalAnswerer dialog([&](const ModalRequest&) {
        ModalAnswer a;
        a.code = wxID_OK;
        a.directory = folder;
        a.fileName = "snare.bmp";
        return a;
    });
    // A release and a motion come first to show that neither one opens the dialog.
    Mouse(tile, wxEVT_LEFT_UP, 5, 5);  // only a press opens it
    Mouse(tile, wxEVT_MOTION, 5, 5);
    EXPECT_TRUE(dialog.Requests().empty());

    Mouse(tile, wxEVT_LEFT_DOWN, 5, 5);
    ASSERT_EQ(dialog.Requests().size(), 1u);
    const ModalRequest& r = dialog.Requests()[0];
    EXPECT_EQ(r.kind, ModalRequest::Kind::File);
    EXPECT_EQ(r.message, "Image Selector");
    EXPECT_EQ(r.wildcard, "BMP files (*.bmp)|*.bmp");
    EXPECT_EQ(r.name, "filedlg");
    EXPECT_EQ(r.parent, tile);
    EXPECT_TRUE(r.defaultFile.empty());
    EXPECT_TRUE((r.style & wxFD_OPEN) && (r.style & wxFD_FILE_MUST_EXIST));
    EXPECT_EQ(wxFileName::DirName(r.defaultDir).GetDirs().Last(), "Images");

    // The chosen file's path is built with the platform's separator.
    EXPECT_EQ(tile->GetImagePath(), good);
    EXPECT_EQ(tile->GetImagePath().Find('\\'), wxNOT_FOUND);
    EXPECT_EQ(sent->Count(), 1u);
}

TEST_F(ImageSelectorTest, CancelledDialogChangesNothing) {
    // Cancelled: the path stays empty and no event is sent.
    ModalAnswer cancel;  // wxID_CANCEL
    ScopedModalAnswerer dialog(cancel);
    Mouse(tile, wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_EQ(dialog.Requests().size(), 1u);
    EXPECT_TRUE(tile->GetImagePath().empty());
    EXPECT_EQ(sent->Count(), 0u);
}

}  // namespace
