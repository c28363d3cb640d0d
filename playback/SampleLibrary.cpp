#include "playback/SampleLibrary.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "engine/ExecutableFolder.h"
#include "playback/SamplePlayer.h"
#include "storage/Conversions.h"
#include "storage/MainDataFile.h"

namespace {

wxString DescriptionOf(const wxString& folder) {
    return wxFileName(folder, SampleLibrary::DESCRIPTION).GetFullPath();
}

// The first line of a description: a UTF-16 byte-order mark chooses that
// encoding; otherwise the line is UTF-8 where valid, else Latin-1.
wxString FirstLine(std::string bytes) {
    auto starts = [&](const char* mark, size_t n) { return bytes.compare(0, n, mark, n) == 0; };
    wxString text;
    if (starts("\xFF\xFE", 2)) {
        text = wxString(bytes.data() + 2, wxMBConvUTF16LE(), (bytes.size() - 2) & ~size_t(1));
    } else if (starts("\xFE\xFF", 2)) {
        text = wxString(bytes.data() + 2, wxMBConvUTF16BE(), (bytes.size() - 2) & ~size_t(1));
    } else {
        if (starts("\xEF\xBB\xBF", 3)) bytes.erase(0, 3);
        bytes = bytes.substr(0, bytes.find('\n'));  // decoded alone: a cut past it cannot spoil it
        text = TextFromBytes(bytes.data(), bytes.size());
    }
    return text.BeforeFirst('\n').BeforeFirst('\r');
}

}  // namespace

wxSimpleDirTraverser::wxSimpleDirTraverser(wxArrayString& fileList, wxArrayString& folderList,
                                           const wxString& pattern)
    : wildcard(pattern), files(fileList), folders(folderList) {}

wxDirTraverseResult wxSimpleDirTraverser::OnFile(const wxString& name) {
    if (wildcard.empty() || wxMatchWild(wildcard, name, false)) files.Add(name);
    return wxDIR_CONTINUE;
}

wxDirTraverseResult wxSimpleDirTraverser::OnDir(const wxString& name) {
    folders.Add(name);
    return wxDIR_CONTINUE;
}

SampleLibrary::SampleLibrary(SamplePlayer* samplePlayer) : player(samplePlayer) {
    wxFileName samples = wxFileName::DirName(wxString::FromUTF8(ExecutableFolder()));
    samples.AppendDir("Samples");
    folder = samples.GetPath();
}

wxArrayString SampleLibrary::GetSampleFolders() {
    wxArrayString files, found;
    if (wxDirExists(folder)) {
        wxDir dir(folder);
        wxSimpleDirTraverser traverser(files, found, wxString());
        // Hidden entries too; links to folders are not followed, so a link
        // back up the tree cannot make the walk endless.
        if (dir.IsOpened())
            dir.Traverse(traverser, wxString(),
                         wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN | wxDIR_NO_FOLLOW);
    }
    folders.clear();
    for (const wxString& candidate : found)
        if (wxFileExists(DescriptionOf(candidate))) folders.Add(candidate);
    return folders;
}

wxArrayString SampleLibrary::GetSampleNames() {
    names.clear();
    for (const wxString& set : folders)
        if (wxFileExists(DescriptionOf(set))) names.Add(ReadSampleText(set));
    return names;
}

wxString SampleLibrary::FindFolderByName(const wxString& name) const {
    for (const wxString& set : folders)
        if (wxFileExists(DescriptionOf(set)) && ReadSampleText(set) == name) return set;
    return wxString();
}

wxString SampleLibrary::ReadSampleText(const wxString& folder) {
    wxFFile file(DescriptionOf(folder), "rb");
    if (!file.IsOpened()) return wxString();
    // Only the start of the file matters: the name is its first line.
    char chunk[4096];
    const size_t got = file.Read(chunk, sizeof chunk);
    return FirstLine(std::string(chunk, got));
}

void SampleLibrary::PlaySample(const wxString& setFolder, int n) {
    if (player == nullptr) return;
    const wxString path = wxFileName(setFolder, wxString::Format("Sample%d.wav", n)).GetFullPath();
    player->Play(path.utf8_string(), 0, true);
}

void SampleLibrary::Collect(MainDataRecord& r) const {
    r.samplesFolder = ConvToStdString(folder);
}

void SampleLibrary::Apply(const MainDataRecord& r, DataFileStep step) {
    if (step != DataFileStep::OptionsRead) return;
    // The data file's bytes are UTF-8, or Latin-1 from an older file.
    folder = TextFromBytes(r.samplesFolder.data(), r.samplesFolder.size());
}
