/*
 * Passes the track store's view requests to the main panel. Redraws and scroll-bar updates go
 * straight to it, while messages and questions go through the modal service, centred on the panel.
 */
#include "app/PanelTrackStoreView.h"

#include "app/MainPanel.h"
#include "widgets/ModalService.h"

#include <wx/toplevel.h>

void PanelTrackStoreView::RefreshPanel() {
    mainPanel->Refresh();
}

// The track count is ignored; the panel works out its scroll bar itself.
void PanelTrackStoreView::UpdateScrollBar(int) {
    mainPanel->UpdateScrollBar();
}

void PanelTrackStoreView::ShowMessage(const std::string& caption, const std::string& text) {
    ModalService::ShowMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption),
                                 wxOK | wxCENTRE, mainPanel);
}

bool PanelTrackStoreView::AskYesNo(const std::string& caption, const std::string& text) {
    // Only a Yes answer returns true; any other result counts as no.
    return ModalService::ShowMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption),
                                        wxYES_NO | wxSTAY_ON_TOP | wxCENTRE, mainPanel) == wxYES;
}
