#pragma once
// The samples folder and the sample sets in it: every folder below it holding
// a description "Sample.txt" is a set, named by the description's first line,
// whose sounds are "Sample<n>.wav" beside it.

#include "storage/DataFilePart.h"

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/string.h>

class SamplePlayer;

// Collects the files (matching a wildcard, all when it is empty) and folders
// of a folder walk; the walk descends into every folder.
class wxSimpleDirTraverser : public wxDirTraverser {
public:
    wxSimpleDirTraverser(wxArrayString& files, wxArrayString& folders, const wxString& wildcard);
    wxDirTraverseResult OnFile(const wxString& name) override;
    wxDirTraverseResult OnDir(const wxString& name) override;

private:
    wxString wildcard;
    wxArrayString& files;
    wxArrayString& folders;
};

class SampleLibrary : public DataFilePart {
public:
    static constexpr const char* DESCRIPTION = "Sample.txt";

    // The samples folder starts as "Samples" beside the executable.
    explicit SampleLibrary(SamplePlayer* player);

    // Scans the samples folder; the sets found, in the order the walk met them.
    wxArrayString GetSampleFolders();
    // The names of the sets of the last scan that still have a description.
    wxArrayString GetSampleNames();
    // The first set of the last scan with this name; empty when none.
    wxString FindFolderByName(const wxString& name) const;
    // The first line of the folder's description; empty when missing or empty.
    static wxString ReadSampleText(const wxString& folder);
    // Plays "Sample<n>.wav" of the set from its start, beside its other voices.
    void PlaySample(const wxString& folder, int n);

    // Its entry in the main data file: the samples folder, taken with the
    // options.
    void Collect(MainDataRecord& record) const override;
    void Apply(const MainDataRecord& record, DataFileStep step) override;

    SamplePlayer* player;
    wxString folder;
    wxArrayString folders;
    wxArrayString names;
};
