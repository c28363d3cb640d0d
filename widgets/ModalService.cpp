#include "widgets/ModalService.h"

#include <utility>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

wxString ModalAnswer::GetPath() const {
    if (fileName.empty()) return directory;
    return wxFileName(directory, fileName).GetFullPath();
}

ModalAnswer ModalAnswer::ChosenFiles(const wxArrayString& fullPaths) {
    ModalAnswer answer;
    answer.code = wxID_OK;
    for (const wxString& path : fullPaths) answer.fileNames.Add(wxFileName(path).GetFullName());
    if (!fullPaths.empty()) {
        const wxFileName first(fullPaths[0]);
        answer.directory = first.GetPath();
        answer.fileName = first.GetFullName();
    }
    return answer;
}

ModalService::Answerer& ModalService::CurrentAnswerer() {
    static Answerer answerer;
    return answerer;
}

void ModalService::SetAnswerer(Answerer answerer) {
    CurrentAnswerer() = std::move(answerer);
}

ModalService::Answerer ModalService::GetAnswerer() {
    return CurrentAnswerer();
}

bool ModalService::HasAnswerer() {
    return static_cast<bool>(CurrentAnswerer());
}

// The message dialog answers with window ids; callers expect the message
// box codes, as wxMessageBox gives them.
static int MessageCodeOf(int id) {
    switch (id) {
        case wxID_YES:
            return wxYES;
        case wxID_NO:
            return wxNO;
        case wxID_OK:
            return wxOK;
        case wxID_HELP:
            return wxHELP;
        default:
            return wxCANCEL;
    }
}

int ModalService::ShowMessageBox(const wxString& message, const wxString& caption, long style,
                                 wxWindow* parent) {
    ModalRequest request;
    request.kind = ModalRequest::Kind::Message;
    request.parent = parent;
    request.message = message;
    request.caption = caption;
    request.style = style;
    if (HasAnswerer()) return CurrentAnswerer()(request).code;

    // The dialog needs at least one button.
    if (!(style & (wxOK | wxYES_NO | wxCANCEL))) style |= wxOK;
    wxMessageDialog dialog(parent, message, caption, style);
    return MessageCodeOf(dialog.ShowModal());
}

ModalAnswer ModalService::ShowFileDialog(wxWindow* parent, const wxString& title,
                                         const wxString& defaultDir, const wxString& defaultFile,
                                         const wxString& wildcard, long style,
                                         const wxString& name) {
    ModalRequest request;
    request.kind = ModalRequest::Kind::File;
    request.parent = parent;
    request.message = title;
    request.style = style;
    request.defaultDir = defaultDir;
    request.defaultFile = defaultFile;
    request.wildcard = wildcard;
    request.name = name;
    if (HasAnswerer()) return CurrentAnswerer()(request);

    wxFileDialog dialog(parent, title, StartFolder(defaultDir), defaultFile, wildcard, style,
                        wxDefaultPosition, wxDefaultSize, name);
    if (dialog.ShowModal() != wxID_OK) return ModalAnswer{};
    // The dialog's folder is the one it showed, not necessarily the chosen
    // file's: GTK keeps it when a path is typed into the name field. Only
    // the full paths tell where the file is.
    wxArrayString paths;
    if (style & wxFD_MULTIPLE)
        dialog.GetPaths(paths);
    else
        paths.Add(dialog.GetPath());
    return ModalAnswer::ChosenFiles(paths);
}

ModalAnswer ModalService::ShowDirDialog(wxWindow* parent, const wxString& message,
                                        const wxString& defaultPath, long style,
                                        const wxString& name) {
    ModalRequest request;
    request.kind = ModalRequest::Kind::Dir;
    request.parent = parent;
    request.message = message;
    request.style = style == -1 ? wxDD_DEFAULT_STYLE : style;
    request.defaultDir = defaultPath;
    request.name = name;
    if (HasAnswerer()) return CurrentAnswerer()(request);

    wxDirDialog dialog(parent, message, StartFolder(defaultPath), request.style, wxDefaultPosition,
                       wxDefaultSize, name);
    ModalAnswer answer;
    answer.code = dialog.ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
    if (answer.Confirmed()) answer.directory = dialog.GetPath();
    return answer;
}

wxString ModalService::StartFolder(const wxString& folder) {
    if (folder.empty() || wxFileName::DirExists(folder)) return folder;
    wxFileName above = wxFileName::DirName(folder);
    while (above.GetDirCount() > 0 && !above.DirExists()) above.RemoveLastDir();
    return above.GetPath();
}

int ModalService::ShowModal(wxDialog& dialog) {
    ModalRequest request;
    request.kind = ModalRequest::Kind::Window;
    request.parent = dialog.GetParent();
    request.message = dialog.GetTitle();
    request.name = dialog.GetName();
    request.window = &dialog;
    if (HasAnswerer()) return CurrentAnswerer()(request).code;
    return dialog.ShowModal();
}

ScopedModalAnswerer::ScopedModalAnswerer(ModalService::Answerer answerer)
    : previous(ModalService::GetAnswerer()) {
    ModalService::SetAnswerer([this, answerer = std::move(answerer)](const ModalRequest& request) {
        requests.push_back(request);
        return answerer(request);
    });
}

ScopedModalAnswerer::ScopedModalAnswerer(const ModalAnswer& answer)
    : ScopedModalAnswerer([answer](const ModalRequest&) { return answer; }) {}

ScopedModalAnswerer::~ScopedModalAnswerer() {
    ModalService::SetAnswerer(std::move(previous));
}
