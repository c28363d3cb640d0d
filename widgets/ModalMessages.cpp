/*
 * Passes the message service's boxes and questions to ModalService, turning look flags into
 * message box styles.
 */
#include "widgets/ModalMessages.h"

#include "widgets/ModalService.h"

#include <wx/msgdlg.h>

long ModalMessages::StyleOf(int look) {
    long style = 0;
    // Flags combine bit by bit, and a look of 0 adds no style.
    if (look & CENTRED) style |= wxCENTRE;
    if (look & ON_TOP) style |= wxSTAY_ON_TOP;
    if (look & INFORMATION_ICON) style |= wxICON_INFORMATION;
    if (look & ERROR_ICON) style |= wxICON_ERROR;
    return style;
}

void ModalMessages::Show(const std::string& caption, const std::string& text, int look) {
    ModalService::ShowMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption),
                                 wxOK | StyleOf(look), parent);
}

bool ModalMessages::Ask(const std::string& caption, const std::string& text, int look) {
    // Only wxYES counts as true, so a No or an ended box gives false.
    return ModalService::ShowMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption),
                                        wxYES_NO | StyleOf(look), parent) == wxYES;
}
