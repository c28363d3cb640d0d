#pragma once
// Every modal message box, question, file dialog, folder chooser and modal
// run of one of the program's own dialogs goes through here, so that tests can answer them without a window
// ever blocking. With no answerer installed the real dialog is shown.
//
// Tests install an answerer (ScopedModalAnswerer) that records each request
// and returns the answer the test wants.

#include <functional>
#include <vector>
#include <wx/defs.h>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxDialog;
class wxWindow;

struct ModalRequest {
    enum class Kind { Message, File, Dir, Window };

    Kind kind = Kind::Message;
    wxWindow* parent = nullptr;
    wxString message;      // message box text; file dialog title; folder chooser message
    wxString caption;      // message box caption
    long style = 0;        // wxOK/wxYES_NO/wxCANCEL/wxSTAY_ON_TOP/wxCENTRE/icons; wxFD_*; wxDD_*
    wxString defaultDir;   // file dialog folder; folder chooser start
    wxString defaultFile;  // file dialog default file name
    wxString wildcard;     // file dialog type list
    wxString name;         // window name of the dialog
    wxWindow* window = nullptr;  // Window: the dialog to run modally
};

struct ModalAnswer {
    // Message box: wxOK, wxYES, wxNO or wxCANCEL (as wxMessageBox returns).
    // File dialog and folder chooser: wxID_OK or wxID_CANCEL.
    int code = wxID_CANCEL;
    // File dialog: the folder and the name of the chosen file, both taken
    // from its full path, so that a path typed into the name field counts
    // as a whole (the folder the dialog showed may be another one).
    // Folder chooser: the chosen folder.
    wxString directory;
    wxString fileName;
    wxArrayString fileNames;  // file dialog with wxFD_MULTIPLE: every chosen name

    bool Confirmed() const { return code == wxID_OK; }
    // The chosen file with its folder, built with the platform separator.
    wxString GetPath() const;
    // The answer of a file dialog whose user chose these full paths.
    static ModalAnswer ChosenFiles(const wxArrayString& fullPaths);
};

class ModalService {
public:
    using Answerer = std::function<ModalAnswer(const ModalRequest&)>;

    // A message box or question; returns wxOK, wxYES, wxNO or wxCANCEL.
    static int ShowMessageBox(const wxString& message, const wxString& caption,
                              long style = wxOK | wxCENTRE, wxWindow* parent = nullptr);

    // An open or save file dialog (style wxFD_OPEN, wxFD_FILE_MUST_EXIST, wxFD_SAVE,
    // wxFD_OVERWRITE_PROMPT, wxFD_MULTIPLE ...). A save dialog's name is the
    // one its field meant: a name typed with the offered extension over the
    // offered name gets no second one (TypedFileName).
    static ModalAnswer ShowFileDialog(wxWindow* parent, const wxString& title,
                                      const wxString& defaultDir, const wxString& defaultFile,
                                      const wxString& wildcard, long style,
                                      const wxString& name = "filedlg");

    // A folder chooser; style -1 stands for the chooser's default style.
    static ModalAnswer ShowDirDialog(wxWindow* parent, const wxString& message,
                                     const wxString& defaultPath, long style = -1,
                                     const wxString& name = "wxDirCtrl");

    // The folder the real file dialog or folder chooser starts in: `folder`
    // itself, or, when it is missing, the nearest folder above it that
    // exists. GTK opens a missing folder as "Recent", where a typed path goes
    // nowhere. (An answerer sees the folder the program asked for.)
    static wxString StartFolder(const wxString& folder);

    // Runs one of the program's own dialogs modally and returns the code
    // that ended the run. With an answerer installed the answerer stands in
    // for the run (it may work the dialog's controls) and its code is
    // returned; the dialog is then never shown modally.
    static int ShowModal(wxDialog& dialog);

    // The program is ending (a close request or a termination signal): every
    // box open now ends, answered as Cancel (a Yes/No question as No), and
    // every box asked for from now on gets that answer at once, unshown, so
    // that no box keeps the program from ending or outlives its main window.
    // Returns how many boxes were open.
    static int EndOpenBoxes();
    // Whether EndOpenBoxes was called (tests call StopEnding afterwards).
    static bool Ending();
    static void StopEnding();
    // Boxes shown modally right now, the innermost last.
    static int OpenBoxes();
    // Runs `then` once no box is open any more: at once when none is open,
    // else after the outermost one has returned to its caller.
    static void WhenNoBoxOpen(std::function<void()> then);
    // The answer code a box of this message box style gets when it is ended.
    static int EndedAnswer(long style);

    // Installs the answerer; an empty function restores the real dialogs.
    static void SetAnswerer(Answerer answerer);
    static Answerer GetAnswerer();
    static bool HasAnswerer();

private:
    static Answerer& CurrentAnswerer();
    // A save dialog's chosen `path` as its name field meant (TypedFileName):
    // false when that name's file exists and the drummer would not replace it.
    static bool TakeTypedName(wxString& path, const wxString& offered, const wxString& title,
                              long style, wxWindow* parent);
};

// Installs an answerer for its lifetime and keeps every request it saw.
class ScopedModalAnswerer {
public:
    explicit ScopedModalAnswerer(ModalService::Answerer answerer);
    // Answers every request with the same answer.
    explicit ScopedModalAnswerer(const ModalAnswer& answer);
    ~ScopedModalAnswerer();
    ScopedModalAnswerer(const ScopedModalAnswerer&) = delete;
    ScopedModalAnswerer& operator=(const ScopedModalAnswerer&) = delete;

    const std::vector<ModalRequest>& Requests() const { return requests; }

private:
    std::vector<ModalRequest> requests;
    ModalService::Answerer previous;
};
