#include "widgets/MissingPictures.h"

#include "widgets/ModalService.h"

#include <algorithm>
#include <wx/defs.h>

namespace {
// The collection tiles note into now; collections nest, the innermost counts.
MissingPictures* current = nullptr;
}  // namespace

MissingPictures::MissingPictures() : outer(current) {
    current = this;
}

MissingPictures::~MissingPictures() {
    Stop();
}

void MissingPictures::Stop() {
    if (!open) return;
    open = false;
    if (current == this) current = outer;
}

bool MissingPictures::Note(const wxString& path) {
    if (!current) return false;
    std::vector<wxString>& noted = current->paths;
    if (std::find(noted.begin(), noted.end(), path) == noted.end()) noted.push_back(path);
    return true;
}

void MissingPictures::Report(wxWindow* parent) {
    // A box of its own is modal: what runs while it waits says so itself.
    Stop();
    if (paths.empty()) return;
    ModalService::ShowMessageBox(Text(paths), "Message", wxOK | wxCENTRE, parent);
}

wxString MissingPictures::Text(const std::vector<wxString>& paths) {
    if (paths.size() == 1) return wxString::Format("Cannot find %s", paths[0]);
    wxString text = wxString::Format("Cannot find %zu pictures:", paths.size());
    const std::size_t listed = std::min(paths.size(), LISTED);
    for (std::size_t i = 0; i < listed; ++i) text += "\n" + paths[i];
    if (paths.size() > listed) text += wxString::Format("\nand %zu more", paths.size() - listed);
    return text;
}
