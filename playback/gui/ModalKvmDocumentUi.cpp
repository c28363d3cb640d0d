/*
 * Shows the media document's three file dialogs through the modal dialog service and turns the
 * answer into a choice of folder and file name.
 */
#include "playback/gui/ModalKvmDocumentUi.h"

#include <wx/filedlg.h>

#include "widgets/ModalService.h"

namespace {

constexpr const char* MEDIA_TYPES = "Korvadin Media (*.kvm)|*.kvm";
constexpr const char* AUDIO_TYPES =
    "Audio files (*.wav;*.mp3)|*.wav;*.mp3|WAVE files (*.wav)|*.wav|MP3 files (*.mp3)|*.mp3";

}  // namespace

KvmDocumentUi::Choice ModalKvmDocumentUi::ChooseFile(FileDialog dialog, const std::string& folder,
                                                     const std::string& proposedName) {
    wxString title = "Import Audio";
    wxString types = AUDIO_TYPES;
    long style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    // Importing audio is the default case: an open dialog for an existing file. A new media file
    // gets a save dialog that asks before overwriting; loading keeps the open style and switches
    // only to the media file types.
    if (dialog == FileDialog::NEW_MEDIA) {
        title = "New Korvadin Media";
        types = MEDIA_TYPES;
        style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    } else if (dialog == FileDialog::LOAD_MEDIA) {
        title = "Load Korvadin Media";
        types = MEDIA_TYPES;
    }
    const ModalAnswer answer =
        ModalService::ShowFileDialog(nullptr, title, wxString::FromUTF8(folder),
                                     wxString::FromUTF8(proposedName), types, style, "filedlg");
    Choice choice;
    // A confirmed dialog with an empty file name still counts as not chosen; folder and name are
    // copied either way.
    choice.chosen = answer.Confirmed() && !answer.fileName.empty();
    choice.folder = answer.directory.utf8_string();
    choice.name = answer.fileName.utf8_string();
    return choice;
}
