#pragma once
// The media player: a play-along window that plays the media document's
// backing audio and shows its recorded hits travelling toward the hit line
// (GLCanvas), while every hit the engine produces from the user's drums is
// scored good or bad against the recorded part. Built on the first use of
// "Player (BETA)" and then only hidden and shown again; closing it does not
// stop the document.

#include <functional>
#include <memory>
#include <string>
#include <wx/dialog.h>

#include "playback/player/PlayerScoring.h"

class GLCanvas;
class GuiClock;
class KvmDocument;
class KvmPlayerOptions;
class RenderTimer;
class TapSlots;

// What the player gets from the program besides its document.
struct KvmPlayerSetup {
    // The GUI clock whose ticks repaint the view (null: only resizes and
    // uncovering repaint it).
    GuiClock* clock = nullptr;
    // The engine's installed taps, which reach the player's scoring while
    // the window exists (null: no scoring).
    TapSlots* taps = nullptr;
    // The grey button faces with white lettering.
    std::function<wxImage(const wxString& label, int width, int height)> buttonPicture;
    // The bitmap font file.
    std::string fontPath;
    // Called after each frame is drawn, before it is shown (tests).
    std::function<void()> drawn;
    // Opens the media editor (the EDITOR button); empty: the button does nothing.
    std::function<void()> showEditor;
    // Whether the media editor is shown. While it is, the editor has the
    // document: its position stays where the editor puts it, past the song's
    // end too (empty: never shown).
    std::function<bool()> editorShown;
};

class KvmPlayerDialog : public wxDialog {
public:
    // The player keeps its share of the program's document while it exists.
    KvmPlayerDialog(wxWindow* mainPanel, std::shared_ptr<KvmDocument> document,
                    KvmPlayerSetup parts);
    ~KvmPlayerDialog() override;

    void ShowEditor();
    void ShowOptions();

    // Shown, the clock repaints the view every screen frame; hidden, the
    // view rests and leaves the clock alone.
    bool Show(bool show = true) override;

    // "arial.glf" in the working folder when it is there, else beside the program.
    static std::string DefaultFontPath();

    GLCanvas* canvas = nullptr;
    KvmPlayerOptions* options = nullptr;

private:
    std::shared_ptr<KvmDocument> document;
    KvmPlayerSetup parts;
    KvmPlayerScoring scoring;
    std::unique_ptr<RenderTimer> renderTimer;
};
