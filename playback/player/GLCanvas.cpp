/*
 * Draws the player's view with OpenGL in two passes: a perspective pass, seen from a
 * key-controlled camera, renders the road, its column lines, a bar at the road's start for each
 * note in the frame's note list and the approaching hits; an orthographic pass then draws the hit
 * counters and the button sprites in window pixels. Each frame's content comes from
 * hooks.takeFrame, which fills the member frame; the canvas only reads it. The font texture and
 * the sprites are built in the first frame that draws, with the context current, and freed in the
 * destructor with the same context. Mouse releases on a button go to hooks.pressed; keys move the
 * camera and ask for a repaint.
 */
#include "playback/player/GLCanvas.h"

#include <GL/glu.h>
#include <string>
#include <wx/dcclient.h>
#include <wx/image.h>

#include "playback/KvmDrumColours.h"
#include "widgets/GLImage/GLFont.h"
#include "widgets/GLImage/GLSprite.h"
#include "widgets/ModalService.h"

using namespace PlayerScene;

namespace {

// The counters' place: from the right edge, first and second line.
constexpr int SCORE_LEFT_OF_RIGHT_EDGE = 120;
// Baselines in pixels from the top, since the orthographic projection puts y 0 at the window's top
// edge.
constexpr int GOOD_HITS_Y = 10;
constexpr int BAD_HITS_Y = 30;

// Camera steps of the keys.
constexpr float QUARTER_TURN = 90.0f;
// A turn step is half a degree; eye and scene steps are in road units.
constexpr float TURN_STEP = 0.5f;
constexpr float EYE_STEP = 0.2f;
constexpr float MOVE_STEP = 0.1f;
// The eye is not lowered through the road's plane.
constexpr float LOWEST_EYE = -14.0f;

// An axis-aligned rectangle in the z 0 plane, corners counter-clockwise from the bottom left.
void Quad(float left, float right, float bottom, float top) {
    glBegin(GL_QUADS);
    glVertex3f(left, bottom, 0.0f);
    glVertex3f(right, bottom, 0.0f);
    glVertex3f(right, top, 0.0f);
    glVertex3f(left, top, 0.0f);
    glEnd();
}

void Line(float x1, float y1, float x2, float y2) {
    glBegin(GL_LINES);
    glVertex3f(x1, y1, 0.0f);
    glVertex3f(x2, y2, 0.0f);
    glEnd();
}

// A drum type without a colour of its own keeps the colour set last.
void SetDrumColour(int drumType) {
    KvmColour colour;
    if (KvmDrumColour(drumType, colour)) glColor3f(colour.red, colour.green, colour.blue);
}

}  // namespace

GLCanvas::GLCanvas(wxWindow* dialog, wxWindowID id, const wxSize& size, GLCanvasHooks canvasHooks)
    : wxGLCanvas(dialog, id, nullptr, wxPoint(0, 0), size, wxFULL_REPAINT_ON_RESIZE, "GLCanvas"),
      hooks(std::move(canvasHooks)),
      context(std::make_unique<wxGLContext>(this)) {
    // Paint and size events keep the GL view up to date; the other bindings handle clicks and keys
    // for the camera and the buttons.
    Bind(wxEVT_PAINT, &GLCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &GLCanvas::OnSize, this);
    // Nothing to erase (the whole canvas is drawn), nothing on entering.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_ENTER_WINDOW, [](wxMouseEvent&) {});
    Bind(wxEVT_LEFT_UP, &GLCanvas::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &GLCanvas::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &GLCanvas::OnKeyUp, this);
    // Clears the flag that asks wxWidgets for idle events for this window.
    SetExtraStyle(GetExtraStyle() & ~wxWS_EX_PROCESS_IDLE);
}

GLCanvas::~GLCanvas() {
    // Only a canvas that has drawn a frame owns these; its context is made current so the
    // deletions below reach the context the textures were made in.
    if (font || sprites[0]) {
        // The textures belong to this canvas's context.
        SetCurrent(*context);
        for (auto& sprite : sprites) sprite.reset();
        font.reset();
        // fontTexture stays 0 until the first drawn frame generates it.
        if (fontTexture) glDeleteTextures(1, &fontTexture);
    }
}

void GLCanvas::OnPaint(wxPaintEvent&) {
    // The paint region is validated whatever is drawn.
    { wxPaintDC validate(this); }
    Render();
}

void GLCanvas::Render() {
    // Without a takeFrame hook, or when it reports no frame, nothing is drawn and framesDrawn does
    // not grow.
    if (!hooks.takeFrame || !hooks.takeFrame(frame)) return;
    const wxSize size = GetClientSize();
    // A canvas without area has no aspect ratio: nothing to draw.
    if (size.x <= 0 || size.y <= 0 || !IsShownOnScreen()) return;
    SetCurrent(*context);
    // The font and sprites need a current context, so they are made here in the first frame with
    // area rather than in the constructor.
    if (!font) CreateFontAndSprites();

    // Applied every frame, so a change of lineSmoothing shows in the next paint.
    InitGL();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetPerspective(size.x, size.y);
    // The road has no texture of its own: the overlay's texturing stays off
    // it, so every bar shows its drum type's colour untinted.
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glPushMatrix();
    // Each call multiplies on the right, so a vertex is translated first and then turned about Z,
    // Y and X.
    glRotatef(camera.rotateX, 1.0f, 0.0f, 0.0f);
    glRotatef(camera.rotateY, 0.0f, 1.0f, 0.0f);
    glRotatef(camera.rotateZ, 0.0f, 0.0f, 1.0f);
    glTranslatef(camera.translateX, camera.translateY, camera.translateZ);
    DrawFrame();
    DrawColumns(frame);
    DrawNotes(frame);
    glPopMatrix();

    // From here on coordinates are window pixels with texturing and alpha blending on, for the
    // counters and sprites.
    SetOrtho(size.x, size.y);
    DrawScore(frame, size.x);
    LayoutButtons(size.y);
    glFlush();
    // The hook runs after the flush and before the buffers are swapped.
    if (hooks.drawn) hooks.drawn();
    SwapBuffers();
    ++framesDrawn;
}

void GLCanvas::CreateFontAndSprites() {
    font = std::make_unique<GLFont>();
    GLuint name = 0;
    glGenTextures(1, &name);
    fontTexture = name;
    // The font loads into the texture generated just above; its name is kept so the destructor
    // deletes it even when Create fails.
    if (!font->Create(hooks.fontPath, static_cast<int>(fontTexture))) {
        // Shown once, after this paint: the counters then go without text.
        const wxString text = wxString::Format(
            "The font file \"%s\" cannot be used (%s). The player shows no hit counters.",
            wxString::FromUTF8(hooks.fontPath), wxString::FromUTF8(font->GetError()));
        CallAfter([text] { ModalService::ShowMessageBox(text, "Message", wxOK | wxCENTRE); });
    }
    // Every button gets a sprite; without a buttonPicture hook it is a blank image of its place's
    // size, so LayoutButtons always finds one.
    for (int b = 0; b < BUTTONS; ++b) {
        const ButtonPlace& place = ButtonPlaces()[b];
        const wxImage picture = hooks.buttonPicture
                                    ? hooks.buttonPicture(place.label, place.width, place.height)
                                    : wxImage(place.width, place.height);
        sprites[b] = std::make_unique<GLSprite>(picture);
    }
}

void GLCanvas::InitGL() {
    // With smoothing on: black clear colour, flat shading and the nicest line smoothing; with it
    // off only line smoothing is turned off, and the clear colour and shading set before stay.
    if (lineSmoothing) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glShadeModel(GL_FLAT);
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    } else {
        glDisable(GL_LINE_SMOOTH);
    }
}

void GLCanvas::SetPerspective(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Both callers check that width and height are positive, so the aspect ratio never divides by
    // zero.
    gluPerspective(FIELD_OF_VIEW, static_cast<double>(width) / height, NEAR_PLANE, FAR_PLANE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The eye looks at the origin from its camera offset, pulled back by EYE_DISTANCE along z,
    // with y up.
    gluLookAt(camera.eyeX, camera.eyeY, camera.eyeZ + EYE_DISTANCE, 0, 0, 0, 0, 1, 0);
}

void GLCanvas::DrawFrame() {
    // Two borders of BORDER_WIDTH just outside the road's edges, running its whole length, and a
    // line across the road at y 0.
    Quad(ROAD_LEFT - BORDER_WIDTH, ROAD_LEFT, 0.0f, ROAD_LENGTH);
    Quad(ROAD_RIGHT, ROAD_RIGHT + BORDER_WIDTH, 0.0f, ROAD_LENGTH);
    Line(ROAD_LEFT, 0.0f, ROAD_RIGHT, 0.0f);
}

void GLCanvas::DrawColumns(const PlayerFrame& shown) {
    // columnWidth is a member so that DrawNotes, which follows, puts hits in the same columns;
    // with no columns it keeps its previous value.
    columnCount = ColumnCount(shown.columnOfNote);
    if (columnCount > 0) {
        columnWidth = ROAD_WIDTH / static_cast<float>(columnCount);
        for (int i = 0; i < columnCount; ++i) {
            // With 4 columns each is a quarter of ROAD_WIDTH; a line is drawn at the left edge of
            // every column, and the road's right edge comes from DrawFrame.
            const float x = static_cast<float>(i) * columnWidth + ROAD_LEFT;
            Line(x, 0.0f, x, ROAD_LENGTH);
        }
    }
    for (int32_t note : shown.notes) {
        // Notes outside the drum-type table or without a column (a column number of 0 or less) get
        // no bar.
        if (note < 0 || note >= KVM_COLUMN_TYPES || shown.columnOfNote[note] <= 0) continue;
        const Span span = ColumnSpan(shown.columnOfNote[note], columnWidth);
        SetDrumColour(note);
        Quad(span.left, span.right, -BAR_HALF, BAR_HALF);
    }
}

void GLCanvas::DrawNotes(const PlayerFrame& shown) {
    for (const PlayerHit& hit : shown.hits) {
        float bottom = 0, top = 0;
        // NoteY turns the hit's time, the frame's now, speed and latency into a road position; a
        // hit whose bar is not on the road is not drawn.
        if (!BarOnRoad(NoteY(speed, latency, hit.time, shown.now), bottom, top)) continue;
        // The kick drum spans the whole road width instead of one column; any other hit uses the
        // same column filter as the note bars.
        if (hit.note == KVM_KICK_DRUM) {
            SetDrumColour(KVM_KICK_DRUM);
            Quad(ROAD_LEFT, ROAD_RIGHT, bottom, top);
        } else if (hit.note >= 0 && hit.note < KVM_COLUMN_TYPES &&
                   shown.columnOfNote[hit.note] > 0) {
            const Span span = ColumnSpan(shown.columnOfNote[hit.note], columnWidth);
            SetDrumColour(hit.note);
            Quad(span.left, span.right, bottom, top);
        }
    }
}

void GLCanvas::SetOrtho(int width, int height) {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth test off so the overlay covers the road whatever its depth.
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top and bottom are swapped so pixel (0, 0) is the top left corner, as in the window's mouse
    // coordinates.
    gluOrtho2D(0, width, height, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLCanvas::DrawScore(const PlayerFrame& shown, int width) {
    font->BindTexture();
    const float x = static_cast<float>(width - SCORE_LEFT_OF_RIGHT_EDGE);
    // Both lines start 120 pixels left of the right edge, in white at scale 1; the leading space
    // gives the second label the first one's length.
    font->DrawText("Good Hits: " + std::to_string(shown.goodHits), 1.0f, x, GOOD_HITS_Y, 1, 1, 1, 1,
                   1, 1);
    font->DrawText(" Bad Hits: " + std::to_string(shown.badHits), 1.0f, x, BAD_HITS_Y, 1, 1, 1, 1,
                   1, 1);
}

void GLCanvas::LayoutButtons(int height) {
    for (int b = 0; b < BUTTONS; ++b) {
        GLSprite& sprite = *sprites[b];
        // Each sprite's bottom edge sits on the window's bottom edge, at its place's x.
        sprite.SetPosition(ButtonPlaces()[b].x, height - sprite.height);
        sprite.Draw();
    }
}

void GLCanvas::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    // A visible canvas with area gets its viewport and projection at once; Skip lets the default
    // size handling run as well.
    if (size.x > 0 && size.y > 0 && IsShownOnScreen()) {
        SetCurrent(*context);
        SetPerspective(size.x, size.y);
    }
    event.Skip();
}

void GLCanvas::OnLeftUp(wxMouseEvent& event) {
    // The window height is passed because the buttons are laid out from the bottom edge; BUTTONS
    // stands for no button, and such a release is ignored.
    const Button button = ButtonAt(event.GetX(), event.GetY(), GetClientSize().y);
    if (button != BUTTONS && hooks.pressed) hooks.pressed(button);
}

void GLCanvas::ResetCamera() {
    camera = Camera();
}

void GLCanvas::OnKeyDown(wxKeyEvent& event) {
    // A letter key comes as its capital; Shift picks the capital's command,
    // the plain key the small letter's.
    int code = event.GetKeyCode();
    // E.g. plain b yields 'b' and turns back a quarter turn about X, while Shift+B keeps 'B' and
    // turns forward.
    if (code >= 'A' && code <= 'Z' && !event.ShiftDown()) code += 'a' - 'A';
    switch (code) {
        case 'B':
            camera.rotateX += QUARTER_TURN;
            break;
        case 'b':
            camera.rotateX -= QUARTER_TURN;
            break;
        case 'N':
            camera.rotateY += QUARTER_TURN;
            break;
        case 'n':
            camera.rotateY -= QUARTER_TURN;
            break;
        case 'M':
            camera.rotateZ += QUARTER_TURN;
            break;
        case 'm':
            camera.rotateZ -= QUARTER_TURN;
            break;
        case 'X':
            camera.rotateX -= TURN_STEP;
            break;
        case 'x':
            camera.rotateX += TURN_STEP;
            break;
        case 'Y':
            camera.rotateY += TURN_STEP;
            break;
        case 'y':
            camera.rotateY -= TURN_STEP;
            break;
        case 'Z':
            camera.rotateZ += TURN_STEP;
            break;
        case 'z':
            camera.rotateZ -= TURN_STEP;
            break;
        case 'J':
            camera.eyeX += EYE_STEP;
            break;
        case 'j':
            camera.eyeX -= EYE_STEP;
            break;
        case 'K':
            camera.eyeY += EYE_STEP;
            break;
        case 'k':
            camera.eyeY -= EYE_STEP;
            break;
        case 'L':
            camera.eyeZ += EYE_STEP;
            break;
        case 'l':
            // The eye is lowered only while at or above LOWEST_EYE, so it can end one step below:
            // from -14.0 it goes to -14.2 and stays there.
            if (camera.eyeZ >= LOWEST_EYE) camera.eyeZ -= EYE_STEP;
            break;
        case 'O':
        case 'o':
            ResetCamera();
            break;
        case WXK_PAGEUP:
            camera.translateZ -= MOVE_STEP;
            break;
        case WXK_PAGEDOWN:
            camera.translateZ += MOVE_STEP;
            break;
        default:
            event.Skip();
            return;
    }
    // Every handled key repaints; unhandled keys are skipped on to other handlers.
    Refresh(true);
}

void GLCanvas::OnKeyUp(wxKeyEvent& event) {
    // The arrow keys act on key release, unlike the keys handled on key down.
    switch (event.GetKeyCode()) {
        case WXK_LEFT:
            camera.translateX -= MOVE_STEP;
            break;
        case WXK_RIGHT:
            camera.translateX += MOVE_STEP;
            break;
        case WXK_UP:
            camera.translateY += MOVE_STEP;
            break;
        case WXK_DOWN:
            camera.translateY -= MOVE_STEP;
            break;
        default:
            event.Skip();
            return;
    }
    Refresh(true);
}
