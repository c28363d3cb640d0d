#include "playback/player/KvmPlayerDialog.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include "engine/ExecutableFolder.h"
#include "playback/KvmDocument.h"
#include "playback/TapSlots.h"
#include "playback/player/GLCanvas.h"
#include "playback/player/KvmPlayerOptions.h"
#include "playback/player/RenderTimer.h"
#include "widgets/WindowManagerRole.h"

namespace {

// The document is stopped this long after its audio has ended.
constexpr int64_t END_OF_SONG_MS = 1000;

}  // namespace

KvmPlayerDialog::KvmPlayerDialog(wxWindow* mainPanel, std::shared_ptr<KvmDocument> playerDocument,
                                 KvmPlayerSetup playerParts)
    : wxDialog(mainPanel, wxID_ANY, "Player", wxDefaultPosition, wxSize(700, 600),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER),
      document(std::move(playerDocument)),
      parts(std::move(playerParts)),
      scoring(*document) {
    // A tool window: minimised alone, not with the main window.
    WindowManagerRole::StandAlone(*this);
    CentreOnScreen();
    GLCanvasHooks hooks;
    hooks.takeFrame = [this](PlayerFrame& frame) {
        if (!IsShown()) return false;
        // After the audio has ended the document stops one second later,
        // unless the editor has it.
        const bool editing = parts.editorShown && parts.editorShown();
        if (!editing && document->GetAudioLength() + END_OF_SONG_MS < document->ClockTime())
            document->Stop();
        TakePlayerFrame(*document, frame);
        return true;
    };
    hooks.pressed = [this](PlayerScene::Button button) {
        switch (button) {
            case PlayerScene::LOAD_BUTTON:
                document->Load();
                break;
            case PlayerScene::PLAY_BUTTON:
                document->Play();
                break;
            case PlayerScene::STOP_BUTTON:
                document->Stop();
                break;
            case PlayerScene::EDITOR_BUTTON:
                ShowEditor();
                break;
            case PlayerScene::SETTINGS_BUTTON:
                ShowOptions();
                break;
            case PlayerScene::BUTTONS:
                break;
        }
    };
    hooks.buttonPicture = parts.buttonPicture;
    hooks.drawn = parts.drawn;
    hooks.fontPath = parts.fontPath.empty() ? DefaultFontPath() : parts.fontPath;
    // The canvas is the only child: the dialog's default sizing keeps it
    // filling the client area.
    canvas = new GLCanvas(this, wxID_ANY, GetClientSize(), std::move(hooks));

    if (parts.taps) parts.taps->SetMediaScoring(&scoring);
}

bool KvmPlayerDialog::Show(bool show) {
    if (!show)
        renderTimer.reset();
    else if (parts.clock && !renderTimer)
        renderTimer = std::make_unique<RenderTimer>(*parts.clock, canvas);
    return wxDialog::Show(show);
}

KvmPlayerDialog::~KvmPlayerDialog() {
    renderTimer.reset();
    // No send-out is inside the hook once its slot is empty.
    if (parts.taps) parts.taps->SetMediaScoring(nullptr);
}

void KvmPlayerDialog::ShowEditor() {
    if (parts.showEditor) parts.showEditor();
}

void KvmPlayerDialog::ShowOptions() {
    if (!options) options = new KvmPlayerOptions(this, *canvas);
    options->Show();
    options->SetFocus();
}

std::string KvmPlayerDialog::DefaultFontPath() {
    const char* name = "arial.glf";
    if (wxFileExists(name)) return name;
    return wxFileName(wxString::FromUTF8(ExecutableFolder()), name).GetFullPath().utf8_string();
}
