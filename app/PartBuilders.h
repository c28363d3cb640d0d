#pragma once
// What the composition root (CompositionRoot.cpp) hands the main panel: the
// GUI clock, one builder per window or object that another folder of the
// program provides, and a trace of the start-up and shutdown steps. Each
// builder takes only the typed things its object needs, never the main panel.

#include <functional>
#include <memory>

class AudioDevices;
class AudioMixer;
class GuiClock;
class MidiDevices;
class PlaybackParts;
class TrackStore;
class wxWindow;

// The strip row of the main panel: its window and where it keeps the strips'
// horizontal shift, which the scroll bar keeps up to date (null: none kept).
struct TrackRow {
    wxWindow* window = nullptr;
    int* scrollOffset = nullptr;
};

// An empty builder means the program runs without that object.
struct PartBuilders {
    // A window built with its parent only; the panel owns it.
    using Window = std::function<wxWindow*(wxWindow* parent)>;

    // The upper two rows of the panel's sizer.
    Window menuPanel;  // window name "manuPanel", 25 pixels high
    std::function<TrackRow(wxWindow* parent)> trackPanel;  // window name "trackPanel"

    // The sample bank: the mixer that the audio layer's outputs play.
    std::function<std::unique_ptr<AudioMixer>(AudioDevices& audio)> samplePlayer;
    Window joystick;      // the game-device window (hidden)
    Window statusDialog;  // hidden
    Window midiMonitor;   // hidden
    Window client;        // the network client, once the engine is ready

    // Dialogs, each built on first use and then only shown.
    std::function<wxWindow*(wxWindow* parent, AudioDevices& audio)> audioDialog;
    std::function<wxWindow*(wxWindow* parent, MidiDevices& midi)> midiDialog;
    Window joystickDialog;
    std::function<wxWindow*(wxWindow*parent, TrackStore&liveTracks)> optionsDialog, wizardDialog;
    Window aboutDialog, pianoDialog, playerDialog;
    // The sample bank's test bench, given the bank.
    std::function<wxWindow*(wxWindow* parent, AudioMixer& bank)> debugDialog;
    // The step sequencer, given the MIDI outputs it plays to.
    std::function<wxWindow*(wxWindow* parent, MidiDevices& midi)> sequencerDialog;
};

// Called with the name of every step of the start-up and of the shutdown as
// it is done (empty: not traced).
struct PartSteps {
    std::function<void(const char* step)> startUp;
    std::function<void(const char* step)> shutdown;
};

// Everything the main frame passes on to the main panel it builds.
struct Composition {
    GuiClock* clock = nullptr;
    PartBuilders builders;
    PartSteps steps;
    // The playback objects that live as long as the program (null: none).
    PlaybackParts* playback = nullptr;
};

// The program's own builders and step trace (KORVADIN_DEBUG=1 prints the
// steps on stderr).
Composition ProgramComposition(GuiClock& clock, PlaybackParts* playback);
