#pragma once
// The media editor: records a part over the media document's backing audio
// and shows it on a horizontal timeline (one row per drum type, the audio's
// waveform below, a red cursor at the document clock's time), lets the user
// select an event with the mouse, move it by a millisecond with the arrow
// keys or delete it, and runs the document's file and transport commands.
//
// The OpenGL canvas draws the rows, the waveform and the cursor in the top
// h - 50 pixels of the window; the scroll bar and the buttons sit in the 50
// pixels below it, beside the canvas rather than on it, so that no drawn
// frame covers them. Closing hides the window; the main panel deletes it.

#include <wx/dialog.h>
#include <wx/glcanvas.h>

#include <memory>
#include <vector>

#include "playback/KvmDocument.h"
#include "playback/KvmEditorRecording.h"
#include "playback/KvmTimeline.h"

class GuiClock;
class ClockSubscription;
class KvmEditorDialog2;
class TapSlots;
class wxScrollBar;
class wxScrollEvent;

// The timeline view. Its area is the editor's whole client area, w x h; the
// canvas itself covers the top w x (h - 50).
class GLCanvas2 : public wxGLCanvas {
public:
    enum {
        ID_PLAY = 100,
        ID_STOP = 101,
        ID_RECORD = 102,
        ID_NEW = 103,
        ID_SAVE = 104,
        ID_LOAD = 105,
        ID_IMPORT = 106,
        ID_ZOOM_IN = 107,
        ID_ZOOM_OUT = 108,
        ID_SCROLL = 109
    };

    GLCanvas2(KvmEditorDialog2* dialog, KvmDocument& document, wxWindowID id, const wxSize& size);
    ~GLCanvas2() override;

    // Places the canvas, the scroll bar and the buttons in an area of w x h.
    void LayOut(int w, int h);
    // The command of a button.
    void OnButton(int id);
    void Render();
    // Timeline width in pixels: the audio length x zoom, 0 without audio.
    int GetTimelineWidth();

    double Zoom() const { return zoom; }
    int ScrollOffset() const { return scrollOffset; }
    int SelectedEvent() const { return selectedEvent; }
    wxScrollBar* ScrollBar() const { return scrollBar; }
    // Frames drawn so far (tests wait for one).
    int FramesDrawn() const { return framesDrawn; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void UpdateScrollRange();
    void MarkWaveform() { redrawWaveform = true; }
    void SetOrtho();
    void DrawGrid();
    void DrawEvents();
    void DrawWaveform();
    void DrawCursor(int64_t clockMs);

    KvmEditorDialog2* dialog;
    KvmDocument& document;
    std::unique_ptr<wxGLContext> context;
    double zoom = KvmTimeline::START_ZOOM;
    int scrollOffset = 0;
    wxScrollBar* scrollBar = nullptr;
    int selectedEvent = -1;
    bool redrawWaveform = true;
    // The waveform band as last drawn, kept until the view changes.
    std::vector<KvmTimeline::Point> waveform;
    const SampleRecord* waveformOf = nullptr;
    int areaWidth = 0;
    int areaHeight = 0;
    int framesDrawn = 0;
};

class KvmEditorDialog2 : public wxDialog {
public:
    // `document` is the program's media document; `taps` is where the
    // engine's recording reaches the editor (may be null); `clock` steps the
    // render timer.
    KvmEditorDialog2(wxWindow* parent, std::shared_ptr<KvmDocument> document, GuiClock& clock,
                     TapSlots* taps);
    ~KvmEditorDialog2() override;

    // The engine's recording hook (engine thread, engine lock held).
    void RecordMessage(const std::vector<unsigned char>& message);

    GLCanvas2* Canvas() const { return canvas; }
    KvmDocument& Document() { return *document; }
    // The render timer: a repaint every millisecond while it runs.
    void StartRenderTimer();
    void StopRenderTimer();
    bool RenderTimerRunning() const { return renderTimer != nullptr; }

private:
    void OnSize(wxSizeEvent& event);

    std::shared_ptr<KvmDocument> document;
    GuiClock& clock;
    TapSlots* taps;
    KvmEditorRecording recording;
    GLCanvas2* canvas = nullptr;
    std::unique_ptr<ClockSubscription> renderTimer;
};
