#include "widgets/ModalService.h"

#include "widgets/GtkFunction.h"
#include "widgets/MessageBoxTitle.h"
#include "widgets/ShownInPlace.h"
#include "widgets/TypedFileName.h"

#include <algorithm>
#include <utility>
#include <wx/app.h>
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

namespace {

// A box shown modally right now. The window system's own message box runs a
// loop of the toolkit's that only its response ends; every other box runs
// the dialog's own modal loop.
struct OpenBoxEntry {
    wxDialog* dialog;
    bool toolkitLoop;
    long style;
};

std::vector<OpenBoxEntry>& OpenEntries() {
    static std::vector<OpenBoxEntry> entries;
    return entries;
}

std::vector<std::function<void()>>& AfterLastBox() {
    static std::vector<std::function<void()>> waiting;
    return waiting;
}

bool ending = false;

// Keeps a box among the open ones while it runs.
class OpenBox {
public:
    OpenBox(wxDialog& dialog, bool toolkitLoop, long style) : dialog(&dialog) {
        OpenEntries().push_back({&dialog, toolkitLoop, style});
    }
    ~OpenBox() {
        auto& entries = OpenEntries();
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [this](const OpenBoxEntry& e) { return e.dialog == dialog; }),
                      entries.end());
        if (!entries.empty() || AfterLastBox().empty() || !wxTheApp) return;
        // After the box's caller has had its answer and returned.
        std::vector<std::function<void()>> waiting;
        waiting.swap(AfterLastBox());
        for (auto& then : waiting) wxTheApp->CallAfter(std::move(then));
    }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;

private:
    wxDialog* dialog;
};

// The toolkit's message box ends only by its response, for which wx has no
// call: the toolkit's own is used.
void EndToolkitBox(wxDialog& box, long style) {
#ifdef __WXGTK__
    using Respond = void (*)(void* dialog, int response);
    static const auto respond = GtkFunction<Respond>("gtk_dialog_response");
    constexpr int RESPONSE_CANCEL = -6, RESPONSE_NO = -9;  // GTK_RESPONSE_CANCEL, _NO
    if (respond && box.GetHandle())
        respond(box.GetHandle(),
                ModalService::EndedAnswer(style) == wxNO ? RESPONSE_NO : RESPONSE_CANCEL);
#else
    (void)box;
    (void)style;
#endif
}

}  // namespace

int ModalService::EndOpenBoxes() {
    ending = true;
    // Innermost first: an outer box's loop ends only once the inner ones have.
    const std::vector<OpenBoxEntry> open = OpenEntries();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (it->toolkitLoop)
            EndToolkitBox(*it->dialog, it->style);
        else if (it->dialog->IsModal())
            it->dialog->EndModal(wxID_CANCEL);
    }
    return static_cast<int>(open.size());
}

bool ModalService::Ending() {
    return ending;
}

void ModalService::StopEnding() {
    ending = false;
}

int ModalService::OpenBoxes() {
    return static_cast<int>(OpenEntries().size());
}

void ModalService::WhenNoBoxOpen(std::function<void()> then) {
    if (OpenEntries().empty())
        then();
    else
        AfterLastBox().push_back(std::move(then));
}

int ModalService::EndedAnswer(long style) {
    return (style & wxYES_NO) && !(style & wxCANCEL) ? wxNO : wxCANCEL;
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
    if (ending) return EndedAnswer(style);
    if (HasAnswerer()) return CurrentAnswerer()(request).code;

    // The dialog needs at least one button.
    if (!(style & (wxOK | wxYES_NO | wxCANCEL))) style |= wxOK;
    wxMessageDialog dialog(parent, message, caption, style);
    const OpenBox open(dialog, true, style);
    // Every box's title bar shows its caption, "Message" too.
    const MessageBoxTitle title(dialog, caption);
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
    if (ending) return ModalAnswer{};
    if (HasAnswerer()) return CurrentAnswerer()(request);

    wxArrayString paths;
    {
        wxFileDialog dialog(parent, title, StartFolder(defaultDir), defaultFile, wildcard, style,
                            wxDefaultPosition, wxDefaultSize, name);
        const OpenBox open(dialog, false, style);
        if (dialog.ShowModal() != wxID_OK) return ModalAnswer{};
        // The dialog's folder is the one it showed, not necessarily the
        // chosen file's: GTK keeps it when a path is typed into the name
        // field. Only the full paths tell where the file is.
        if (style & wxFD_MULTIPLE)
            dialog.GetPaths(paths);
        else
            paths.Add(dialog.GetPath());
    }
    if ((style & wxFD_SAVE) && !paths.empty() &&
        !TakeTypedName(paths[0], defaultFile, title, style, parent))
        return ModalAnswer{};
    return ModalAnswer::ChosenFiles(paths);
}

bool ModalService::TakeTypedName(wxString& path, const wxString& offered, const wxString& title,
                                 long style, wxWindow* parent) {
    wxFileName chosen(path);
    const wxString meant = wxString::FromUTF8(TypedFileName(
        wxFileName(offered).GetFullName().utf8_string(), chosen.GetFullName().utf8_string()));
    if (meant == chosen.GetFullName()) return true;
    chosen.SetFullName(meant);
    // GTK asked about overwriting the name its field read, not this one.
    if ((style & wxFD_OVERWRITE_PROMPT) && chosen.FileExists() &&
        ShowMessageBox("A file named \"" + meant + "\" already exists. Do you want to replace it?",
                       title, wxYES_NO | wxCENTRE, parent) != wxYES)
        return false;
    path = chosen.GetFullPath();
    return true;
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
    if (ending) return ModalAnswer{};
    if (HasAnswerer()) return CurrentAnswerer()(request);

    wxDirDialog dialog(parent, message, StartFolder(defaultPath), request.style, wxDefaultPosition,
                       wxDefaultSize, name);
    const OpenBox open(dialog, false, 0);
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
    if (ending) return wxID_CANCEL;
    if (HasAnswerer()) return CurrentAnswerer()(request).code;
    const OpenBox open(dialog, false, 0);
    // Shown first where the dialog was put: a window manager would place
    // it by itself (see ShownInPlace.h); the modal run takes it as shown.
    ShowInPlace(dialog);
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
