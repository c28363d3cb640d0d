/*
 * Shows a playback message as an information box with an OK button, centred, without parent
 * window.
 */
#include "playback/gui/ModalPlaybackMessages.h"

#include "widgets/ModalService.h"

void ModalPlaybackMessages::ShowMessage(const std::string& caption, const std::string& text) {
    ModalService::ShowMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption),
                                 wxOK | wxICON_INFORMATION | wxCENTRE, nullptr);
}
