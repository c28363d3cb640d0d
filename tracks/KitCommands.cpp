#include "tracks/KitCommands.h"

#include "engine/ExecutableFolder.h"
#include "engine/TrackStore.h"
#include "storage/KitFile.h"
#include "storage/KitFileName.h"
#include "tracks/KitTitle.h"
#include "widgets/MissingPictures.h"
#include "widgets/ModalService.h"
#include "widgets/WaitingWindow.h"

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/toplevel.h>

namespace {
const char* const KIT_FILTER = "Korvadin Data (*.kvd)|*.kvd";
// The body of the loading window; the title bar above it is the window
// manager's.
const wxSize LOADING_WINDOW_BODY(125, 25);

std::string Utf8(const wxString& text) {
    return text.ToStdString(wxConvUTF8);
}

wxString PathOf(const wxString& folder, const wxString& fileName) {
    return wxFileName(folder, fileName).GetFullPath();
}
}  // namespace

KitCommands::KitCommands(TrackStore& liveTracks, wxString& folder, wxString& fileName,
                         wxWindow* owner, const std::string& programVersion,
                         TitleSetter titleSetter)
    : live(liveTracks),
      kitFolder(folder),
      kitFileName(fileName),
      parent(owner),
      version(programVersion),
      setTitle(std::move(titleSetter)) {}

wxString KitCommands::NoKitFolder() {
    return "." + wxString(wxFILE_SEP_PATH) + "Kits";
}

wxString KitCommands::KitsFolder() {
    return wxString::FromUTF8(ExecutableFolder()) + wxFILE_SEP_PATH + "Kits";
}

void KitCommands::TakeKitSnapshot() {
    snapshot.Take(live);
}

bool KitCommands::IsKitModified() const {
    return snapshot.IsModified(live);
}

void KitCommands::ShowFileMessage(const wxString& text) {
    ModalService::ShowMessageBox(text, wxEmptyString, wxOK | wxSTAY_ON_TOP | wxCENTRE, parent);
}

bool KitCommands::SaveChangesFirst(const wxString& caption) {
    if (!IsKitModified()) return true;
    const int answer = ModalService::ShowMessageBox("Save Changes Before Exiting ?", caption,
                                                    wxYES_NO | wxCANCEL | wxSTAY_ON_TOP, parent);
    if (answer == wxCANCEL) return false;
    return answer != wxYES || SaveKit(false);
}

bool KitCommands::ConfirmExit() {
    return SaveChangesFirst("Korvadin");
}

void KitCommands::NewKit() {
    if (!SaveChangesFirst("Zolbe Monitor")) return;
    live.DeleteAllTracks();
    live.selectedTrack = 0;
    kitFolder = NoKitFolder();
    TakeKitSnapshot();
}

void KitCommands::OpenKit() {
    if (!SaveChangesFirst("Zolbe Monitor")) return;
    LoadKit(wxEmptyString, wxEmptyString);
}

bool KitCommands::SaveKit(bool saveAs) {
    wxString folder = kitFolder;
    wxString name = kitFileName;
    if (kitFolder == NoKitFolder() || saveAs) {
        const ModalAnswer answer =
            ModalService::ShowFileDialog(parent, "Save Tracks", KitsFolder(), wxEmptyString,
                                         KIT_FILTER, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, "filedlg");
        if (!answer.Confirmed()) return false;
        folder = answer.directory;
        name = answer.fileName;
    }
    const wxString fileName = wxString::FromUTF8(KitSaveFileName(Utf8(name)));
    std::string error;
    if (!KitFile::Write(live, Utf8(PathOf(folder, fileName)), &error)) {
        // Nothing counts as saved: the kit keeps its file, name and title,
        // and its changes are still asked about.
        ShowFileMessage("The kit could not be saved.\n" + wxString::FromUTF8(error));
        return false;
    }
    kitFolder = folder;
    kitFileName = fileName;
    setTitle(KitTitle::Of(version, Utf8(name)));
    TakeKitSnapshot();
    return true;
}

wxDialog* KitCommands::ShowLoadingWindow(wxWindow* parent) {
    WaitingWindowLook look;
    look.title = look.text = "Loading Tracks . . .";
    look.style = wxCAPTION;
    look.body = LOADING_WINDOW_BODY;
    // Drawn before the load holds the loop: the tracks are read in one go.
    return ShowWaitingWindow(parent, look);
}

void KitCommands::LoadKit(const wxString& folder, const wxString& name) {
    wxString chosenFolder = folder;
    wxString chosenName = name;
    if (folder.empty() && name.empty()) {
        const ModalAnswer answer =
            ModalService::ShowFileDialog(parent, "Load Tracks", KitsFolder(), wxEmptyString,
                                         KIT_FILTER, wxFD_OPEN | wxFD_FILE_MUST_EXIST, "filedlg");
        if (!answer.Confirmed()) return;
        chosenFolder = answer.directory;
        chosenName = answer.fileName;
    }
    const wxString fileName = wxString::FromUTF8(KitLoadFileName(Utf8(chosenName)));

    // A kit from another computer names pictures this one lacks: they are
    // told once for the whole kit, not with a box per strip.
    MissingPictures missingPictures;
    wxDialog* loading = ShowLoadingWindow(parent);
    const KitReadResult result = KitFile::Load(Utf8(PathOf(chosenFolder, fileName)), live);
    // Hidden at once: it would stay on the screen until the window goes at
    // the loop's next idle time, which at start-up comes only after the main
    // window is built and shown.
    loading->Hide();
    loading->Destroy();

    if (!result.message.empty()) ShowFileMessage(wxString::FromUTF8(result.message));
    missingPictures.Report(parent);
    // A file that gave no tracks to keep changes nothing: the tracks, the
    // kit's file and the title stay as they were.
    if (!result.ShouldSwapIn()) return;
    kitFolder = chosenFolder;
    kitFileName = fileName;
    setTitle(KitTitle::Of(version, KitNameWithoutExtension(Utf8(chosenName))));
    TakeKitSnapshot();
}
