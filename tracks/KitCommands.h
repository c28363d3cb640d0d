#pragma once
// The kit commands of the main window: New, Open, Save and Save As with their
// question about unsaved changes, the load of the start-up kit, the question
// before the program closes, and the window title with the kit's name. The
// menus call them; the program keeps the kit's folder and file name, which
// these commands change.
//
// A kit file that cannot be read leaves the live tracks, the kit's folder,
// file name and the title as they were; a save that fails says so and marks
// nothing saved.

#include "storage/KitSnapshot.h"

#include <functional>
#include <string>
#include <wx/string.h>

class TrackStore;
class wxDialog;
class wxWindow;

class KitCommands {
public:
    using TitleSetter = std::function<void(const wxString& title)>;

    // folder and fileName are the program's kitFolder and kitFileName, which
    // outlive the commands; parent is the window the questions and file
    // dialogs belong to.
    KitCommands(TrackStore& live, wxString& folder, wxString& fileName, wxWindow* parent,
                const std::string& version, TitleSetter setTitle);

    // The kit folder of a kit that has no file yet.
    static wxString NoKitFolder();
    // Where the file dialogs start: "Kits" beside the executable.
    static wxString KitsFolder();
    // The small window shown, centred on `parent`, while a kit loads: titled
    // "Loading Tracks . . ." and saying so in its body too; drawn when it
    // returns, as the load then holds the loop.
    static wxDialog* ShowLoadingWindow(wxWindow* parent);

    // "New" and "Close": asks about unsaved changes, then an empty kit
    // without a file; the title keeps the last kit's name.
    void NewKit();
    // "Open": asks about unsaved changes, then the open dialog.
    void OpenKit();
    // "Save" (saveAs false) and "Save As": false when the file dialog was
    // cancelled or the file could not be written.
    bool SaveKit(bool saveAs);
    // Loads the kit `name` in `folder` without asking (the start-up kit);
    // both empty: asks for the file first.
    void LoadKit(const wxString& folder, const wxString& name);
    // The question before the program closes; true when it may close.
    bool ConfirmExit();

    void TakeKitSnapshot();
    bool IsKitModified() const;

private:
    // "Save Changes Before Exiting ?" with this caption when the kit changed;
    // true when the command may go on.
    bool SaveChangesFirst(const wxString& caption);
    void ShowFileMessage(const wxString& text);

    TrackStore& live;
    wxString& kitFolder;
    wxString& kitFileName;
    wxWindow* parent;
    std::string version;
    TitleSetter setTitle;
    KitSnapshot snapshot;
};
