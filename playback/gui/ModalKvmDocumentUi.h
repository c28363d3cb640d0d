#pragma once
// The media document's dialogs through the program's one modal dialog
// service: message boxes captioned "Message" with an OK button, the
// window system's file dialogs (no parent, window name "filedlg") and the
// report of a media or audio file that could not be read or written.

#include "playback/KvmDocumentUi.h"

class ModalKvmDocumentUi : public KvmDocumentUi {
public:
    void ShowMessage(const std::string& text) override;
    Choice ChooseFile(FileDialog dialog, const std::string& folder,
                      const std::string& proposedName) override;
    void ReportFileError(const std::string& text) override;
};
