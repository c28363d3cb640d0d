#pragma once
// Works the next real file dialog or folder chooser as a person at the keyboard would: types a
// path into it and confirms it with Enter. Until that dialog has ended, file
// dialogs are shown for real (the modal answerer is put aside); what is asked
// after it goes to the answerer again.

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/gdicmn.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "widgets/ModalService.h"

class FileDialogTypist : public wxModalDialogHook {
public:
    explicit FileDialogTypist(const wxString& typedPath)
        : path(typedPath), saved(ModalService::GetAnswerer()) {
        ModalService::SetAnswerer({});
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { TypeIntoShownDialog(); });
        Register();
    }
    ~FileDialogTypist() override {
        Unregister();
        timer.Stop();
        ModalService::SetAnswerer(saved);
    }
    FileDialogTypist(const FileDialogTypist&) = delete;
    FileDialogTypist& operator=(const FileDialogTypist&) = delete;

    // The title of the dialog that was worked; empty while none was seen.
    const wxString& DialogTitle() const { return title; }

protected:
    // The window system's file dialog is not among the program's top-level
    // windows: it is found as it becomes modal.
    int Enter(wxDialog* dialog) override {
        if (shown) return wxID_NONE;
        if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) shownMessage = file->GetMessage();
        if (auto* folder = dynamic_cast<wxDirDialog*>(dialog)) shownMessage = folder->GetMessage();
        if (!shownMessage.empty()) {
            shown = dialog;
            open = true;
            timer.Start(STEP_MS);
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog != shown) return;
        open = false;
        timer.Stop();
        ModalService::SetAnswerer(saved);
    }

private:
    // Long enough for GTK to show the dialog, focus its field and finish
    // what it does after each key.
    static constexpr int STEP_MS = 500;

    // First the path, then Enter until the dialog is gone: GTK's completion
    // list, opened by the typed path, may take the first one.
    void TypeIntoShownDialog() {
        if (!open) return;
        wxUIActionSimulator keys;
        if (!typed) {
            typed = true;
            title = shownMessage;
            // No window manager: the keyboard goes to the window under the
            // pointer, and the dialog without a parent stands over the
            // screen's middle.
            const wxSize screen = wxGetDisplaySize();
            keys.MouseMove(screen.x / 2, screen.y / 2);
            keys.Text(path.utf8_str());
        } else {
            keys.Char(WXK_RETURN);
        }
    }

    wxString path;
    ModalService::Answerer saved;
    wxTimer timer;
    wxString title;
    wxDialog* shown = nullptr;
    wxString shownMessage;
    bool open = false;
    bool typed = false;
};
