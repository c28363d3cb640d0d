#pragma once
// The media document's file dialogs, the three of its commands (its message
// boxes go to its message service). The window part shows them through the
// program's modal dialog service; tests answer them. Called on the GUI
// thread, never with the document's lock held.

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
    // `folder` and `proposedName` are where the dialog opens (empty: its default).
    virtual Choice ChooseFile(FileDialog dialog, const std::string& folder,
                              const std::string& proposedName) = 0;
};
