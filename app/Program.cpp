// The program's windows on request: each dialog is built on first use by
// its builder, then only shown and given the focus.
#include "app/Program.h"

#include "app/MainPanel.h"
#include "dialogs/AudioDialog.h"
#include "dialogs/JoystickDialog.h"
#include "dialogs/MidiDialog.h"
#include "dialogs/MidiMonitor.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/PianoDialog.h"
#include "dialogs/StatusDialog.h"
#include "dialogs/WizardDlg.h"
#include "engine/ExecutableFolder.h"
#include "net/AboutDialog.h"
#include "playback/gui/DebugDialog.h"
#include "playback/gui/KvmEditorDialog2.h"
#include "playback/gui/SequencerDialog.h"
#include "playback/player/KvmPlayerDialog.h"
#include "tracks/KitCommands.h"
#include "widgets/ModalService.h"
#include "widgets/ShownInPlace.h"

#include <wx/filename.h>

// The folder comes from the kit commands, so both report the same place.
wxString Program::NoKitFolder() {
    return KitCommands::NoKitFolder();
}

void Program::ShowStatusLog() {
    // The status log and MIDI monitor are built elsewhere. When the program runs without one, its
    // pointer stays null and the request does nothing.
    if (statusDialog) ShowInPlace(*statusDialog);
}

void Program::ShowMidiMonitor() {
    if (midiMonitor) ShowInPlace(*midiMonitor);
}

void Program::OpenManual() {
    // The path is the executable folder, then the Manual subfolder, then manual.html.
    wxFileName manual(wxString::FromUTF8(ExecutableFolder()), "manual.html");
    manual.AppendDir("Manual");
    // A URL of the file itself: a folder name with spaces or '#' stays one path.
    // A missing manual is the browser's to report.
    if (builders.openInBrowser) builders.openInBrowser(wxFileName::FileNameToURL(manual));
}

// The dialog is shown in place before the focus is set, because setting the focus on a hidden
// window would have nothing to land on.
void Program::ShowAndFocus(wxWindow& dialog) {
    ShowInPlace(dialog);
    dialog.SetFocus();
}

template <class Dialog, class Build>
void Program::ShowDialog(Dialog*& dialog, const Build& build) {
    // A builder that returns null leaves the pointer null, so the next request tries to build
    // again; until one succeeds nothing is shown.
    if (!dialog) dialog = build();
    if (dialog) ShowAndFocus(*dialog);
}

void Program::ShowAudioDialog() {
    // The dialog is built only when both the builder and the audio layer exist. If either is
    // missing, the menu command shows nothing.
    ShowDialog(audioDialog, [this]() {
        return builders.audioDialog && audioDevices ? builders.audioDialog(&panel, *audioDevices)
                                                    : nullptr;
    });
}
void Program::ShowMidiDialog() {
    ShowDialog(midiDialog, [this]() {
        return builders.midiDialog && midiDevices ? builders.midiDialog(&panel, *midiDevices)
                                                  : nullptr;
    });
}
void Program::ShowJoystickDialog() {
    ShowDialog(joystickDialog, [this]() {
        return builders.joystickDialog && joystick ? builders.joystickDialog(&panel, *joystick)
                                                   : nullptr;
    });
}
void Program::ShowOptionsDialog() {
    ShowDialog(optionsDialog, [this]() {
        // The options owners are gathered once, when the dialog is first built, and not again on
        // later openings.
        return builders.optionsDialog && trackStore
                   ? builders.optionsDialog(&panel, *trackStore, OwnersForOptions())
                   : nullptr;
    });
}
void Program::ShowWizardDialog() {
    // Later openings show the wizard again, without a modal run, on the page
    // where it was left.
    if (wizardDialog) {
        ShowAndFocus(*wizardDialog);
        return;
    }
    // The first opening needs its builder, the track store and the audio layer; if any of them is
    // missing, no wizard is built.
    if (!builders.wizardDialog || !trackStore || !audioDevices) return;
    // The first opening walks the user through it modally; it is then kept.
    wizardDialog = builders.wizardDialog(&panel, *trackStore, *audioDevices);
    // The modal run returns only when the user leaves the wizard. The dialog stays kept, so the
    // first branch handles every later request.
    if (wizardDialog) ModalService::ShowModal(*wizardDialog);
}
void Program::ShowAboutDialog() {
    ShowDialog(aboutDialog, [this]() {
        // The about dialog needs only its builder. The client and the system report pointer are
        // passed as they are, and either may be null.
        return builders.aboutDialog
                   ? builders.aboutDialog(&panel, version, client, systemReport.get())
                   : nullptr;
    });
}
void Program::ShowDebugDialog() {
    ShowDialog(debugDialog, [this]() {
        return builders.debugDialog && samplePlayer ? builders.debugDialog(&panel, *samplePlayer)
                                                    : nullptr;
    });
}
void Program::ShowPianoDialog() {
    ShowDialog(pianoDialog, [this]() {
        return builders.pianoDialog && midiDevices ? builders.pianoDialog(&panel, *midiDevices)
                                                   : nullptr;
    });
}
void Program::ShowSequencerDialog() {
    ShowDialog(sequencerDialog, [this]() {
        return builders.sequencerDialog && midiDevices
                   ? builders.sequencerDialog(&panel, *midiDevices)
                   : nullptr;
    });
}
void Program::ShowPlayerDialog() {
    ShowDialog(playerDialog, [this]() {
        // The player gets the shared media document, a callback that opens the editor, and a query
        // for whether the editor is shown. The query tests the pointer first, so it answers false
        // until the editor has been built.
        return builders.playerDialog
                   ? builders.playerDialog(
                         &panel, kvmDocument, [this] { ShowKvmEditorDialog(); },
                         [this] { return kvmEditorDialog2 && kvmEditorDialog2->IsShown(); })
                   : nullptr;
    });
}
void Program::ShowKvmEditorDialog() {
    ShowDialog(kvmEditorDialog2, [this]() {
        // The editor is built only while a media document exists, so it always works on the same
        // document as the player.
        return builders.kvmEditorDialog && kvmDocument
                   ? builders.kvmEditorDialog(&panel, kvmDocument)
                   : nullptr;
    });
}
