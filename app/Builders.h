#pragma once
// What the program (app/Program.h) is built from: the GUI clock, one builder
// per window or object that another folder of the program provides, and a
// trace of the start-up and shutdown steps. Each builder takes only the
// typed things its object needs and returns what it builds.

#include "dialogs/TrackLookup.h"

#include <functional>
#include <memory>

class AboutDialog;
class AudioDevices;
class AudioDialog;
class Client;
class DebugDialog;
class GuiClock;
class GuiEngineOutlet;
class Joystick;
class JoystickDialog;
class KvmDocument;
class KvmEditorDialog2;
class KvmPlayerDialog;
class MenuActions;
class MenuPanel;
class MidiCC;
class MidiCCDialog;
class MidiDevices;
class MidiDialog;
class MidiMonitor;
class OptionsDialog;
class PianoDialog;
class PlaybackSet;
class Program;
class SamplePlayer;
class SequencerDialog;
class StatusDialog;
class SystemReport;
class TrackStore;
class TrackStrip;
class TriggerDialog;
class VelToPosAvgDlg;
class WizardDlg;
struct OptionsOwners;
struct TriggerDialogHooks;
class wxString;
class wxWindow;

// An empty builder means the program runs without that object.
struct Builders {
    // The upper row of the main panel, running the menu commands it is given.
    std::function<MenuPanel*(wxWindow* parent, MenuActions& commands)>
        menuPanel;  // window name "manuPanel", 25 pixels high

    // The sample bank: the mixer that the audio layer's outputs play.
    std::function<std::unique_ptr<SamplePlayer>(AudioDevices& audio)> samplePlayer;
    // The game-device window (hidden).
    std::function<Joystick*(wxWindow* parent)> joystick;
    // The status log and the MIDI monitor (hidden), fed by the engine's
    // outlet on the GUI thread.
    std::function<StatusDialog*(wxWindow* parent, GuiEngineOutlet& outlet, GuiClock& clock)>
        statusDialog;
    std::function<MidiMonitor*(wxWindow* parent, GuiEngineOutlet& outlet, GuiClock& clock)>
        midiMonitor;
    // The network client of the running version, once the engine is ready.
    std::function<Client*(wxWindow* parent, const wxString& version)> client;

    // Dialogs, each built on first use and then only shown.
    std::function<AudioDialog*(wxWindow* parent, AudioDevices& audio)> audioDialog;
    std::function<MidiDialog*(wxWindow* parent, MidiDevices& midi)> midiDialog;
    // The game-device selection, on the game-device window.
    std::function<JoystickDialog*(wxWindow* parent, Joystick& devices)> joystickDialog;
    // The options window edits the program's start-up options, the live
    // store, the audio layer and the game devices in place (`owners`).
    std::function<OptionsDialog*(wxWindow* parent, TrackStore& liveTracks,
                                 const OptionsOwners& owners)>
        optionsDialog;
    // The set-up wizard, run modally on its first opening: it sets up the
    // audio layer and adds a first track to the live store.
    std::function<WizardDlg*(wxWindow* parent, TrackStore& liveTracks, AudioDevices& audio)>
        wizardDialog;
    // The About window sends the system report through the network client
    // (either may be null: the report then cannot go).
    std::function<AboutDialog*(wxWindow* parent, const wxString& version, Client* client,
                               const SystemReport* systemReport)>
        aboutDialog;
    // The media player on the media document; its EDITOR button calls
    // `showEditor`, and while `editorShown` is true the player leaves the
    // document's position to the editor.
    std::function<KvmPlayerDialog*(wxWindow* parent, std::shared_ptr<KvmDocument> document,
                                   std::function<void()> showEditor,
                                   std::function<bool()> editorShown)>
        playerDialog;
    // The media document, given the sample bank (null: no document).
    std::function<std::shared_ptr<KvmDocument>(SamplePlayer* bank)> kvmDocument;
    // The media editor on the media document (Program::ShowKvmEditorDialog
    // builds it once; the media player's EDITOR button calls that).
    std::function<KvmEditorDialog2*(wxWindow* parent, std::shared_ptr<KvmDocument> document)>
        kvmEditorDialog;
    // The sample bank's test bench, given the bank.
    std::function<DebugDialog*(wxWindow* parent, SamplePlayer& bank)> debugDialog;
    // The step sequencer, given the MIDI outputs it plays to.
    std::function<SequencerDialog*(wxWindow* parent, MidiDevices& midi)> sequencerDialog;
    // The piano sends straight to the MIDI layer's opened outputs; built
    // hidden, with its selector.
    std::function<PianoDialog*(wxWindow* parent, MidiDevices& midi)> pianoDialog;

    // The settings window of a MidiCC (controller) track, hidden, with its
    // strip as parent; the strip's settings button shows it.
    std::function<MidiCCDialog*(MidiCC& strip)> midiCCDialog;
    // The settings window of a Trigger track, built hidden with its strip as
    // parent; it opens the two velocity views below through its hooks.
    std::function<TriggerDialog*(TrackStrip& strip, const TriggerDialogHooks& hooks)> triggerDialog;
    // The windows a Trigger track's settings window opens; `track` finds the
    // track's live record on every access (null once it is gone).
    // The full velocity control of zone (0..2), shown modally over `parent`;
    // returns wxID_OK or wxID_CANCEL once the window has gone.
    std::function<int(wxWindow* parent, TrackLookup track, int zone)> velocityDialog;
    // The velocity and position average view, its parent the track's strip;
    // built once per settings window, then only shown and hidden.
    std::function<VelToPosAvgDlg*(wxWindow* strip, TrackLookup track)> velToPosAvgDlg;

    // Opens a page (the manual) in a new window of the system's web browser;
    // false when no browser could be asked. Empty: nothing is opened.
    std::function<bool(const wxString& url)> openInBrowser;
};

// Called with the program and the name of every step of its start-up and of
// its shutdown as it is done (empty: not traced).
struct StepTrace {
    using Step = std::function<void(const Program& program, const char* step)>;
    Step startUp;
    Step shutdown;
};

// Everything the main frame builds the program from.
struct Composition {
    GuiClock* clock = nullptr;
    Builders builders;
    StepTrace steps;
    // The playback objects that live as long as the application (null: none).
    PlaybackSet* playback = nullptr;
};

// The program's own builders and step trace (KORVADIN_DEBUG=1 prints the
// steps on stderr).
Composition ProgramComposition(GuiClock& clock, PlaybackSet* playback);
