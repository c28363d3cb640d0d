#pragma once
// The media player's view: an OpenGL canvas that shows the recorded hits as
// bars travelling along coloured columns toward the hit line, like a road
// seen from above and behind, with the hit counters and the five picture
// buttons drawn over it. Repainted by the player's render timer.

#include <functional>
#include <memory>
#include <string>
#include <wx/glcanvas.h>

#include "playback/player/PlayerFrame.h"
#include "playback/player/PlayerScene.h"

class GLFont;
class GLSprite;

// What the canvas needs from its player.
struct GLCanvasHooks {
    // Fills the frame to draw (the document's lock held only inside); false
    // when nothing is to be drawn (the window is hidden).
    std::function<bool(PlayerFrame& frame)> takeFrame;
    // A click on one of the five buttons.
    std::function<void(PlayerScene::Button button)> pressed;
    // The button pictures: a grey face with the label in white lettering.
    std::function<wxImage(const wxString& label, int width, int height)> buttonPicture;
    // Called once a frame is drawn, before it is shown, with the canvas's
    // context current (tests read the frame back there; may be empty).
    std::function<void()> drawn;
    // The bitmap font's file: "arial.glf" in the working folder, else beside
    // the program.
    std::string fontPath;
};

class GLCanvas : public wxGLCanvas {
public:
    GLCanvas(wxWindow* dialog, wxWindowID id, const wxSize& size, GLCanvasHooks hooks);
    ~GLCanvas() override;

    // Draws one frame now (the paint handler's work); public for the tests.
    void Render();
    // The camera back at its start.
    void ResetCamera();

    // Read and set by the options window; the camera by the keys.
    float speed = PlayerScene::START_SPEED;
    float latency = 0;
    bool lineSmoothing = true;
    PlayerScene::Camera camera;
    int columnCount = 0;
    float columnWidth = 0;
    // Frames drawn so far (the benchmark's frame rate).
    unsigned long framesDrawn = 0;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);

    void CreateFontAndSprites();
    void InitGL();
    void SetPerspective(int width, int height);
    void DrawFrame();
    void DrawColumns(const PlayerFrame& frame);
    void DrawNotes(const PlayerFrame& frame);
    void SetOrtho(int width, int height);
    void DrawScore(const PlayerFrame& frame, int width);
    void LayoutButtons(int height);

    GLCanvasHooks hooks;
    std::unique_ptr<wxGLContext> context;
    std::unique_ptr<GLSprite> sprites[PlayerScene::BUTTONS];
    std::unique_ptr<GLFont> font;
    unsigned fontTexture = 0;
    PlayerFrame frame;
};
