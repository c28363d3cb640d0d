// The OpenGL kit drawn for real (Mesa under Xvfb) and read back with
// glReadPixels: sprites placed by their hot spot and mirrored, text of the
// program's font, and the pictures or fonts that cannot be loaded.

#include <gtest/gtest.h>
#include <GL/gl.h>
#include <memory>
#include <vector>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/image.h>

#include "widgets/GLImage/GLFont.h"
#include "widgets/GLImage/GLSprite.h"
#include "tests/support/ShownPlace.h"
#include "widgets/ModalService.h"

namespace {

constexpr int W = 200, H = 100;

// A 4 x 2 picture: left half red, right half green; the top-left pixel blue.
const char* const QUARTERS_XPM[] = {"4 2 3 1",     "r c #FF0000", "g c #00FF00",
                                    "b c #0000FF", "brgg",        "rrgg"};

class GLKitTest : public testing::Test {
protected:
    wxFrame* frame = nullptr;
    wxGLCanvas* canvas = nullptr;
    std::unique_ptr<wxGLContext> context;

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "gl", wxPoint(0, 0), wxSize(W, H));
        canvas = new wxGLCanvas(frame, wxID_ANY, nullptr, wxPoint(0, 0), wxSize(W, H));
        frame->Show();
        // A GL context can be made current only on a canvas that is on the
        // screen, which under a window manager is a moment after Show().
        ASSERT_TRUE(program_windows::WaitUntilPlaced(*frame));
        context = std::make_unique<wxGLContext>(canvas);
        ASSERT_TRUE(context->IsOK());
        ASSERT_TRUE(canvas->SetCurrent(*context));
        // The player's overlay: pixels, y pointing down, textures blended.
        glViewport(0, 0, W, H);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, W, H, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
    }
    void TearDown() override {
        context.reset();
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }

    // The colour at (x, y) with y counted from the top, as drawn so far.
    wxColour Pixel(int x, int y) {
        const std::vector<unsigned char> rgb = ReadFrame();
        const unsigned char* p = &rgb[((H - 1 - y) * W + x) * 3];
        return wxColour(p[0], p[1], p[2]);
    }
    // Pixels that are not black in the box [x0, x1) x [y0, y1).
    int LitPixels(int x0, int y0, int x1, int y1) {
        const std::vector<unsigned char> rgb = ReadFrame();
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &rgb[((H - 1 - y) * W + x) * 3];
                lit += (p[0] | p[1] | p[2]) != 0;
            }
        return lit;
    }
    std::vector<unsigned char> ReadFrame() {
        glFinish();
        std::vector<unsigned char> rgb(W * H * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }
};

TEST_F(GLKitTest, SpriteStandsUprightAtItsHotSpotAndScaled) {
    GLSprite sprite(QUARTERS_XPM);
    ASSERT_TRUE(sprite.image->HasPicture());
    EXPECT_EQ(sprite.image->texWidth, 4);
    EXPECT_EQ(sprite.image->texHeight, 2);
    sprite.SetScale(10.0f);
    sprite.SetHotspot(1, 1);
    sprite.SetPosition(50, 40);
    sprite.Draw();
    // Picture (0, 0) covers screen 40..50 x 30..40: blue; picture (3, 1) is green.
    EXPECT_EQ(Pixel(45, 35), *wxBLUE);
    EXPECT_EQ(Pixel(55, 35), *wxRED);
    EXPECT_EQ(Pixel(75, 45), *wxGREEN);
    EXPECT_EQ(Pixel(85, 45), *wxBLACK);  // right of the picture
    EXPECT_EQ(Pixel(45, 25), *wxBLACK);  // above it
}

TEST_F(GLKitTest, MirroredSpriteSwapsSidesAroundItsHotSpot) {
    GLSprite sprite(QUARTERS_XPM);
    sprite.SetScale(10.0f);
    sprite.SetFlip(true, true);
    sprite.SetPosition(50, 40);
    sprite.Draw();
    // Mirrored both ways, the blue top-left pixel is now bottom-right.
    EXPECT_EQ(Pixel(85, 55), *wxBLUE);
    EXPECT_EQ(Pixel(55, 45), *wxGREEN);
    EXPECT_EQ(Pixel(85, 45), *wxRED);
}

TEST_F(GLKitTest, PictureThatCannotBeLoadedIsReportedAndDrawsNothing) {
    ModalAnswer ok;
    ok.code = wxOK;
    ScopedModalAnswerer answer(ok);
    for (const char* path : {"/nonexistent/button.png", "/proc/self/status"}) {
        SCOPED_TRACE(path);
        GLSprite sprite{wxString(path)};
        EXPECT_FALSE(sprite.image->HasPicture());
        EXPECT_EQ(sprite.width, 0);
        EXPECT_EQ(sprite.image->texWidth, 0);
        sprite.Draw();
    }
    ASSERT_EQ(answer.Requests().size(), 2u);
    EXPECT_EQ(answer.Requests()[0].message, "Failed to load resource image");
    EXPECT_EQ(answer.Requests()[0].caption, "Message");
    EXPECT_EQ(LitPixels(0, 0, W, H), 0);
}

TEST_F(GLKitTest, ProgramFontDrawsTextInItsColourWhereItIsPlaced) {
    GLuint name;
    glGenTextures(1, &name);
    GLFont font;
    ASSERT_TRUE(font.Create(std::string(KV_FONT_FILE), static_cast<int>(name))) << font.GetError();
    EXPECT_EQ(font.GetCharRange(), std::make_pair(32, 126));
    EXPECT_EQ(font.GetCharSize(31), std::make_pair(0, 0));
    font.BindTexture();
    font.DrawText("Good Hits: 0", 1.0f, 20.0f, 30.0f, 1, 1, 1, 1, 1, 1);
    const int height = font.GetCharHeight('G');
    int width = 0;
    for (char c : std::string("Good Hits: 0")) width += font.GetCharWidth(c);
    EXPECT_GT(LitPixels(20, 30, 20 + width, 30 + height), 40);
    // Nothing outside the text's box.
    EXPECT_EQ(LitPixels(0, 0, W, 29), 0);
    EXPECT_EQ(LitPixels(22 + width, 0, W, H), 0);
    glDeleteTextures(1, &name);
}

TEST_F(GLKitTest, DamagedFontDrawsNoText) {
    GLFont font;
    EXPECT_FALSE(font.Create(std::string("/nonexistent/arial.glf"), 1));
    EXPECT_FALSE(font.GetError().empty());
    EXPECT_FALSE(font.HasGlyphs());
    EXPECT_EQ(font.GetCharWidth('A'), 0);
    font.BindTexture();
    font.DrawText("Bad Hits: 3", 1.0f, 10.0f, 10.0f, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(LitPixels(0, 0, W, H), 0);
}

}  // namespace
