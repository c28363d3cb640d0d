#pragma once
// The media document's dialogs: its message boxes (caption "Message", OK),
// the three file dialogs of its commands and the report of a file that could
// not be read or written. The window part shows them through the program's
// modal dialog service; tests answer them. Called on the GUI thread, never
// with the document's lock held.

#include <string>

class KvmDocumentUi {
public:
    enum class FileDialog {
        NEW_MEDIA,     // "New Korvadin Media": save, asks before overwriting
        LOAD_MEDIA,    // "Load Korvadin Media": open, the file must exist
        IMPORT_AUDIO,  // "Import Audio": open, the file must exist
    };
    struct Choice {
        bool chosen = false;  // false: cancelled
        std::string folder;   // the chosen file's folder
        std::string name;     // its name without the folder
    };

    virtual ~KvmDocumentUi() = default;
    virtual void ShowMessage(const std::string& text) = 0;
    // `folder` and `proposedName` are where the dialog opens (empty: its default).
    virtual Choice ChooseFile(FileDialog dialog, const std::string& folder,
                              const std::string& proposedName) = 0;
    virtual void ReportFileError(const std::string& text) = 0;
};
