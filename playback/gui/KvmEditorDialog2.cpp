/*
 * Runs the drum-track editor: a GL canvas draws the document's hit events, the audio waveform and
 * a red clock cursor over rows, and below it sit the transport, file and zoom buttons and a
 * horizontal scroll bar that the canvas lays out. The dialog holds the canvas, the render timer
 * and the recording hook it puts in the engine's tap slot for as long as it exists. Each read or
 * change of the events goes through document.Hold(), kept only for the step that needs it. While
 * the document plays or records, the timer repaints once a screen frame, and each Render moves the
 * view to follow the clock.
 */
#include "playback/gui/KvmEditorDialog2.h"

#include <GL/gl.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/scrolbar.h>

#include <algorithm>

#include "playback/KvmDrumColours.h"
#include "playback/SampleRecord.h"
#include "playback/TapSlots.h"
#include "widgets/GuiClock.h"
#include "widgets/ScreenFrame.h"
#include "widgets/WindowManagerRole.h"

namespace {

using namespace KvmTimeline;

struct EditorButton {
    int id;
    const char* label;
    int x;
    int width;
};

// Each button's x and width are fixed here, and LayOut places the buttons from this table, so it
// is the one place to move or widen a button.
constexpr EditorButton BUTTONS[] = {
    {GLCanvas2::ID_RECORD, "Record", 10, 40},
    {GLCanvas2::ID_PLAY, "Play", 50, 40},
    {GLCanvas2::ID_STOP, "Stop", 90, 40},
    {GLCanvas2::ID_NEW, "New", 200, 40},
    {GLCanvas2::ID_SAVE, "Save", 240, 40},
    {GLCanvas2::ID_LOAD, "Load", 280, 40},
    {GLCanvas2::ID_IMPORT, "Import Audio", 350, 80},
    {GLCanvas2::ID_ZOOM_IN, "+", 450, 20},
    {GLCanvas2::ID_ZOOM_OUT, "-", 470, 20},
};
constexpr int BUTTON_HEIGHT = 20;
constexpr int SCROLL_BAR_HEIGHT = 16;
constexpr int END_OF_SONG_MS = 1000;  // the editor pauses this long after the audio

// Built once on first use and shared by every canvas, so all canvases ask for the same pixel
// format.
const wxGLAttributes& CanvasAttributes() {
    static wxGLAttributes attributes = [] {
        wxGLAttributes a;
        a.PlatformDefaults().Defaults().EndList();
        return a;
    }();
    return attributes;
}

}  // namespace

// ---- the canvas ----

GLCanvas2::GLCanvas2(KvmEditorDialog2* owner, KvmDocument& doc, wxWindowID id, const wxSize& size)
    : wxGLCanvas(owner, CanvasAttributes(), id, wxPoint(0, 0), size, wxFULL_REPAINT_ON_RESIZE),
      dialog(owner),
      document(doc),
      context(std::make_unique<wxGLContext>(this)) {
    // The scroll bar and the buttons are children of the dialog, not of the GL canvas; LayOut
    // places them in the strip below it.
    scrollBar =
        new wxScrollBar(owner, ID_SCROLL, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    // The buttons are narrow: a small font keeps "Record" and "Import Audio" whole.
    const wxFont small = wxSMALL_FONT->Smaller();
    for (const EditorButton& b : BUTTONS) {
        auto* button = new wxButton(owner, b.id, b.label, wxDefaultPosition,
                                    wxSize(b.width, BUTTON_HEIGHT), wxBU_EXACTFIT);
        button->SetFont(small);
        // Each lambda carries its own button's id, so the single OnButton serves them all.
        button->Bind(wxEVT_BUTTON, [this, id = b.id](wxCommandEvent&) { OnButton(id); });
    }
    Bind(wxEVT_PAINT, &GLCanvas2::OnPaint, this);
    Bind(wxEVT_SIZE, &GLCanvas2::OnSize, this);
    // Erasing is swallowed: GL paints every pixel, and an erase before it would flash the
    // background.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_LEFT_DOWN, &GLCanvas2::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &GLCanvas2::OnLeftUp, this);
    Bind(wxEVT_KEY_UP, &GLCanvas2::OnKeyUp, this);
    // Every kind of scroll event ends in OnScroll, which reads the thumb position and not the
    // event.
    for (const auto& type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_CHANGED, wxEVT_SCROLL_LINEUP,
                             wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
                             wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_THUMBRELEASE})
        scrollBar->Bind(type, &GLCanvas2::OnScroll, this);
    // The size given is the canvas's own, so the controls' height is added back to get the client
    // height LayOut expects.
    LayOut(size.x, size.y + CONTROLS_HEIGHT);
}

GLCanvas2::~GLCanvas2() = default;

int GLCanvas2::GetTimelineWidth() {
    return TimelineWidth(document.GetAudioLength(), zoom);
}

// The thumb is the view's width and the range is the zoomed timeline's width; a page is an eighth
// of the view, at least 1, so an 800-pixel view pages by 100.
void GLCanvas2::UpdateScrollRange() {
    const int w = std::max(areaWidth, 1);
    scrollBar->SetScrollbar(scrollOffset, w, GetTimelineWidth(), std::max(w / 8, 1));
}

void GLCanvas2::LayOut(int w, int h) {
    areaWidth = std::max(w, 0);
    areaHeight = std::max(h, 0);
    // The canvas keeps at least one pixel: a window of no size has no drawable.
    SetSize(0, 0, std::max(areaWidth, 1), std::max(BandsHeight(areaHeight), 1));
    // A scroll bar narrower than its arrows cannot be laid out: it waits
    // hidden until the window is wide enough again.
    const int narrowest = scrollBar->GetBestSize().x;
    // Even while hidden, the bar is still given a place and at least its narrowest width, so
    // showing it again needs no new layout.
    scrollBar->Show(areaWidth >= narrowest);
    scrollBar->SetSize(0, areaHeight - CONTROLS_HEIGHT, std::max(areaWidth, narrowest),
                       SCROLL_BAR_HEIGHT);
    // Each button is looked up by id in the dialog, and one that is not found is skipped; all of
    // them sit 25 pixels above the bottom.
    for (const EditorButton& b : BUTTONS)
        if (wxWindow* button = dialog->FindWindow(b.id))
            button->SetSize(b.x, areaHeight - 25, b.width, BUTTON_HEIGHT);
    // A new width changes the scroll range and makes the cached waveform stale, so both are
    // redone.
    UpdateScrollRange();
    MarkWaveform();
    Refresh(false);
}

void GLCanvas2::OnButton(int id) {
    switch (id) {
        case ID_RECORD:
            document.Record();
            dialog->StartRenderTimer();
            break;
        case ID_PLAY:
            document.PlayFromPosition();
            dialog->StartRenderTimer();
            break;
        case ID_STOP:
            // Stop pauses rather than rewinds, and ends the repaints until Play or Record starts
            // them again.
            document.Pause();  // the clock keeps its time
            dialog->StopRenderTimer();
            break;
        case ID_NEW:
            document.New();
            UpdateScrollRange();  // the new document's audio, if any, sets the range
            break;
        case ID_SAVE:
            document.Save();
            break;
        case ID_LOAD:
            document.Load();
            UpdateScrollRange();
            break;
        case ID_IMPORT:
            document.ImportAudio();
            UpdateScrollRange();
            break;
        case ID_ZOOM_IN:
        case ID_ZOOM_OUT:
            // Zooming changes the timeline's width, so the range follows; scrollOffset itself is
            // left as it was.
            zoom = id == ID_ZOOM_IN ? ZoomIn(zoom) : ZoomOut(zoom);
            UpdateScrollRange();
            break;
        default:
            return;
    }
    // The transport buttons leave the view unchanged and keep the waveform cache; every other
    // button may change the audio, the zoom or the range, so it marks the waveform for a rebuild.
    if (id != ID_RECORD && id != ID_PLAY && id != ID_STOP) MarkWaveform();
    Refresh(false);
}

void GLCanvas2::OnSize(wxSizeEvent& event) {
    event.Skip();
    MarkWaveform();
    Refresh(false);
}

void GLCanvas2::OnScroll(wxScrollEvent&) {
    scrollOffset = scrollBar->GetThumbPosition();
    MarkWaveform();
    Refresh(false);
}

void GLCanvas2::OnLeftDown(wxMouseEvent& event) {
    SetFocus();  // the arrow keys and Delete come here
    // The hold keeps the event list from changing while the hit under the click is found;
    // selectedEvent is an index into that list.
    KvmDocument::Held held = document.Hold();
    selectedEvent =
        EventAt(held.Events(), event.GetX(), event.GetY(), zoom, scrollOffset, areaHeight);
}

void GLCanvas2::OnLeftUp(wxMouseEvent& event) {
    // Releasing the button moves the clock to the time under the pointer, so one click both
    // selects and seeks.
    document.Seek(XToTime(event.GetX(), zoom, scrollOffset));
    Refresh(false);
}

void GLCanvas2::OnKeyUp(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    {
        KvmDocument::Held held = document.Hold();
        if (key == WXK_LEFT || key == WXK_NUMPAD_LEFT) {
            held.MoveEvent(selectedEvent, -1);
        } else if (key == WXK_RIGHT || key == WXK_NUMPAD_RIGHT) {
            held.MoveEvent(selectedEvent, 1);
        } else if (key == WXK_DELETE || key == WXK_NUMPAD_DELETE || key == WXK_BACK) {
            // The selection is cleared only when the delete succeeds; a failed delete leaves the
            // index as it was.
            if (held.DeleteEvent(selectedEvent)) selectedEvent = -1;
        } else {
            event.Skip();
            return;
        }
    }
    Refresh(false);
}

void GLCanvas2::OnPaint(wxPaintEvent&) {
    // The paint DC only marks the window as painted; GL does the drawing.
    wxPaintDC validate(this);
    Render();
}

void GLCanvas2::Render() {
    if (!dialog->IsShown() || !IsShownOnScreen()) return;
    SetCurrent(*context);
    const int w = areaWidth;
    int64_t clockMs = 0;
    bool running = false;
    {
        // The clock and the running state are read in one short hold, so the follow, the end check
        // and the cursor all use the same time.
        KvmDocument::Held held = document.Hold();
        clockMs = held.ClockTime();
        running = held.Playing() || held.Recording();
    }
    // Follow the cursor a page at a time.
    if (running) {
        // When the view moves, the bar's thumb and the waveform cache are moved with it.
        const int followed = FollowCursor(clockMs, scrollOffset, w, zoom);
        if (followed != scrollOffset) {
            scrollOffset = followed;
            scrollBar->SetThumbPosition(scrollOffset);
            MarkWaveform();
        }
    }
    // A second after the end of the song the editor pauses.
    if (running && clockMs > int64_t{document.GetAudioLength()} + END_OF_SONG_MS) {
        // For a 60000 ms song, a running clock past 61000 ms pauses the document and stops the
        // repaints; this frame is still drawn.
        document.Pause();
        dialog->StopRenderTimer();
    }
    glDisable(GL_LINE_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetOrtho();
    if (BandsHeight(areaHeight) > 0) {
        DrawGrid();
        DrawEvents();
        DrawWaveform();
        DrawCursor(clockMs);
    }
    glFlush();
    SwapBuffers();
    ++framesDrawn;
}

void GLCanvas2::SetOrtho() {
    const wxSize size = GetClientSize();
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, size.x, size.y);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Pixels, y from 0 at the top: the area's coordinates.
    glOrtho(0, size.x, size.y, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Lines through pixel centres hit the pixels the coordinates name.
    glTranslatef(0.5f, 0.5f, 0.0f);
}

void GLCanvas2::DrawGrid() {
    const double rh = RowHeight(areaHeight);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    for (int d = 1; d <= ROWS; ++d) {
        const float y = static_cast<float>(static_cast<int>(rh * d));
        glVertex2f(0.0f, y);
        glVertex2f(static_cast<float>(areaWidth), y);
    }
    glEnd();
}

void GLCanvas2::DrawEvents() {
    const double rh = RowHeight(areaHeight);
    const float bottom = static_cast<float>(BandsHeight(areaHeight));
    const int64_t viewStart = XToTime(0, zoom, scrollOffset);
    KvmDocument::Held held = document.Hold();
    const KvmEventList& events = held.Events();
    const size_t end = EventsInView(events, zoom, scrollOffset, areaWidth);
    for (size_t i = 0; i < end; ++i) {
        const KvmEvent& e = events[i];
        // EventsInView bounds the loop from above; events at or before the view's left time, and
        // any that are not hits, are skipped.
        if (e.time <= viewStart || e.type != KVM_EVENT_HIT) continue;
        const float x = static_cast<float>(static_cast<int>(TimeToX(e.time, zoom, scrollOffset)));
        glColor3f(0.3f, 0.3f, 0.3f);
        glBegin(GL_LINES);
        glVertex2f(x, 0.0f);
        glVertex2f(x, bottom);
        glEnd();
        KvmColour colour{};
        // The selected hit is drawn white. A note with no drum colour keeps the colour last set,
        // which is the grey of its line.
        if (static_cast<int>(i) == selectedEvent)
            glColor3f(1.0f, 1.0f, 1.0f);
        else if (KvmDrumColour(e.note, colour))
            glColor3f(colour.red, colour.green, colour.blue);
        // Note n fills row n-1 from the top: with rows 20 high, note 3 spans y 40 to 60.
        const float top = static_cast<float>(rh * (e.note - 1));
        const float low = static_cast<float>(rh * e.note);
        glBegin(GL_QUADS);
        // The half-pixel shifts undo SetOrtho's 0.5 translation, so the quad starts on the event's
        // own pixel column.
        glVertex2f(x - 0.5f, top);
        glVertex2f(x + EVENT_WIDTH - 0.5f, top);
        glVertex2f(x + EVENT_WIDTH - 0.5f, low);
        glVertex2f(x - 0.5f, low);
        glEnd();
    }
}

void GLCanvas2::DrawWaveform() {
    const std::shared_ptr<const SampleRecord> audio = document.Audio();
    if (!audio) return;
    // The strip is rebuilt only when marked or when the document's audio object has changed;
    // otherwise the cached points are drawn again.
    if (redrawWaveform || waveformOf != audio.get()) {
        // Only the head held in memory is drawn, capped by the values data actually has: 1000
        // frames of 2 channels gives 2000 values unless data holds fewer.
        const int64_t values = int64_t{audio->framesInMemory} * audio->channels;
        waveform = WaveformStrip(audio->data.data(), std::min<int64_t>(values, audio->data.size()),
                                 audio->channels, audio->sampleRate, zoom, scrollOffset, areaWidth,
                                 areaHeight);
        waveformOf = audio.get();
        redrawWaveform = false;
    }
    glColor3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_LINE_STRIP);
    for (const Point& p : waveform) glVertex2i(p.x, p.y);
    glEnd();
}

void GLCanvas2::DrawCursor(int64_t clockMs) {
    const float x = static_cast<float>(static_cast<int64_t>(TimeToX(clockMs, zoom, scrollOffset)));
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    glVertex2f(x, 0.0f);
    glVertex2f(x, static_cast<float>(BandsHeight(areaHeight)));
    glEnd();
}

// ---- the dialog ----

KvmEditorDialog2::KvmEditorDialog2(wxWindow* parent, std::shared_ptr<KvmDocument> doc,
                                   GuiClock& guiClock, TapSlots* engineTaps)
    : wxDialog(parent, wxID_ANY, "Editor", wxDefaultPosition, wxSize(700, 600),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER),
      document(std::move(doc)),
      clock(guiClock),
      taps(engineTaps),
      recording(*document) {
    // A tool window: minimised alone, not with the main window.
    WindowManagerRole::StandAlone(*this);
    const wxSize client = GetClientSize();
    // The canvas gets the client height less the controls strip, at least 1.
    canvas = new GLCanvas2(this, *document, wxID_ANY,
                           wxSize(client.x, std::max(client.y - CONTROLS_HEIGHT, 1)));
    // LayOut runs again with the true client height. The constructor added CONTROLS_HEIGHT back to
    // a height that was clamped at 1, and that sum differs when the client area is shorter than
    // the controls.
    canvas->LayOut(client.x, client.y);
    Bind(wxEVT_SIZE, &KvmEditorDialog2::OnSize, this);
    Centre(wxBOTH);
    // The hook goes in last, once the window is built; with no taps, no engine messages reach the
    // recording through the slot.
    if (taps != nullptr) taps->SetMediaRecording(&recording);
}

KvmEditorDialog2::~KvmEditorDialog2() {
    // The timer goes first, so no repaint is scheduled on a window that is going away.
    StopRenderTimer();
    // Once the slot is empty no send-out is inside the hook, so none can
    // reach this window once it is gone.
    if (taps != nullptr) taps->SetMediaRecording(nullptr);
}

void KvmEditorDialog2::RecordMessage(const std::vector<unsigned char>& message) {
    recording.RecordMessage(message);
}

void KvmEditorDialog2::StartRenderTimer() {
    // Only one subscription exists at a time, so Play after Record keeps the one already running;
    // its period is the screen's frame time for this canvas.
    if (!renderTimer)
        renderTimer = std::make_unique<ClockSubscription>(
            clock, [this](ClockMillis) { canvas->Refresh(false); }, ScreenFrameMs(canvas));
}

void KvmEditorDialog2::StopRenderTimer() {
    renderTimer.reset();
}

void KvmEditorDialog2::OnSize(wxSizeEvent& event) {
    const wxSize client = GetClientSize();
    canvas->LayOut(client.x, client.y);
    event.Skip();
}
