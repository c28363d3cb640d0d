#pragma once
// The media document's file dialogs through the program's one modal dialog
// service: the window system's file dialogs, no parent, window name
// "filedlg".

#include "playback/KvmDocumentUi.h"

class ModalKvmDocumentUi : public KvmDocumentUi {
public:
    Choice ChooseFile(FileDialog dialog, const std::string& folder,
                      const std::string& proposedName) override;
};
