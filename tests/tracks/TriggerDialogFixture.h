#pragma once
// A shown track panel on a live store that the engine works on, with one
// Trigger track whose settings window is the real one. Hits go through
// Process::Send; what the engine sends is recorded. The test works the
// window's controls as the user would reach their handlers.

#include "engine/EngineOutlet.h"
#include "engine/HiResTimer.h"
#include "engine/LearnThread.h"
#include "engine/MidiOutput.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "TrackPictures.h"
#include "TrackPanelInWindow.h"
#include "TracksTestLoop.h"
#include "tracks/SlotEditor.h"
#include "tracks/TrackPanel.h"
#include "tracks/Trigger.h"
#include "tracks/TriggerDialog.h"
#include "widgets/GButton.h"
#include "widgets/GNumberBox.h"
#include "widgets/GSlider.h"
#include "widgets/ModalService.h"
#include "widgets/TextEdit.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

namespace TriggerTest {

using Bytes = std::vector<unsigned char>;

using TracksTest::Pump;
using Clock = TracksTest::EngineClock;

class RecordingOutput : public MidiOutput {
public:
    void Send(std::vector<unsigned char>& message) override { sent.push_back(message); }
    std::vector<Bytes> sent;
};

class TriggerDialogTest : public ::testing::Test {
protected:
    static constexpr int PAD_NOTE = 38;
    static constexpr int PAD_INPUT = 100000 + PAD_NOTE;  // MIDI port 0, note 38

    void SetUp() override {
        TracksTest::WriteTrackPictures();
        Process::Reset();
        HiResTimer::SetTimeSource(&Clock::source);
        Clock::milliseconds = 0;
        Process::StartClock();
        Clock::milliseconds = 1000;

        frame = new wxFrame(nullptr, wxID_ANY, "tracks", wxPoint(0, 0), wxSize(400, 540));
        auto* mainPanel = new wxPanel(frame, wxID_ANY);
        TrackPanelHooks hooks;
        hooks.makeTriggerDialog = [this](Trigger& strip) -> TrackSettingsDialog* {
            ++dialogsBuilt;
            return new TriggerDialog(strip);
        };
        trackPanel = FillWithTrackPanel(mainPanel, hooks);

        store = std::make_unique<TrackStore>();
        store->SetOptionDefaults();
        Process::SetMidiOutput(&output);
        trackPanel->SetTrackStore(store.get());
        Process::SetTrackStore(store.get());
        Process::ready = true;
        frame->Show();
        Pump(10000, [this] { return frame->IsShownOnScreen(); });
    }

    void TearDown() override {
        Process::ready = false;
        store->DeleteAllTracks();
        LearnThread::SetClock(nullptr);
        LearnThread::StopAll();
        Process::SetTrackStore(nullptr);
        trackPanel->SetTrackStore(nullptr);
        frame->Destroy();
        Pump(30);
        store.reset();
        Process::Reset();
        HiResTimer::SetTimeSource(nullptr);
    }

    // Adds a Trigger track on the pad and opens its settings window.
    TriggerDialog& AddTrackAndOpen() {
        store->AddTriggerTrack();
        const int track = store->trackCount;
        store->tracks[track].inputId[0] = PAD_INPUT;
        return Open(track);
    }

    TriggerDialog& Open(int track) {
        TrackStrip* strip = trackPanel->StripOf(track);
        GButtonEvent press(wxEVT_GBUTTON, TrackStrip::SETTINGS_BUTTON_ID);
        press.SetEventObject(strip->settingsButton);
        strip->settingsButton->GetEventHandler()->ProcessEvent(press);
        auto* dialog = dynamic_cast<TriggerDialog*>(strip->settingsDialog);
        EXPECT_NE(dialog, nullptr);
        Pump(50);
        return *dialog;
    }

    TrackRecord& Record(int track = 1) { return store->tracks[track]; }

    // The slot editors of every output mode, which the window builds only
    // when a mode is first chosen (or an editor asked for).
    static void BuildEveryOutputEditor(TriggerDialog& dialog) {
        for (SlotEditor* editor : {dialog.AlternatingEditor(), dialog.CCEditor(),
                                   dialog.VelocityEditor(), dialog.ZoneEditor()})
            EXPECT_NE(editor, nullptr);
    }

    // ---- The user's actions, as the handlers receive them ----

    template <class T>
    static T* Control(wxWindow& dialog, int id) {
        auto* control = dynamic_cast<T*>(wxWindow::FindWindowById(id, &dialog));
        EXPECT_NE(control, nullptr) << "no control " << id;
        return control;
    }

    static void Press(wxWindow& dialog, int id) {
        auto* button = Control<GButton>(dialog, id);
        if (!button) return;
        GButtonEvent event(wxEVT_GBUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Typing a number: the box corrects it to its range and reports.
    static void Type(GNumberBox* box, const wxString& text) { box->SetValue(text); }
    static void Type(wxWindow& dialog, int id, const wxString& text) {
        if (auto* box = Control<GNumberBox>(dialog, id)) Type(box, text);
    }
    static void Tick(wxCheckBox* box, bool on) {
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetInt(on ? 1 : 0);
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    }
    static void Tick(wxWindow& dialog, int id, bool on) {
        if (auto* box = Control<wxCheckBox>(dialog, id)) Tick(box, on);
    }
    static void Choose(wxWindow& dialog, int id) {
        auto* radio = Control<wxRadioButton>(dialog, id);
        if (!radio) return;
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetInt(1);
        event.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    static void Select(wxWindow& dialog, int id, int item) {
        auto* choice = Control<wxChoice>(dialog, id);
        if (!choice) return;
        choice->SetSelection(item);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetInt(item);
        event.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    // A thumb dragged to a value: the slider moves it and reports.
    static void Slide(GSlider* slider, int thumb, float value) {
        slider->SetValue(static_cast<unsigned>(thumb), value);
        GSliderEvent event(wxEVT_GSLIDER, slider->GetId());
        event.SetValue(slider->GetValue(static_cast<unsigned>(thumb)));
        event.SetIndex(thumb);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }
    static void Slide(wxWindow& dialog, int id, int thumb, float value) {
        if (auto* slider = Control<GSlider>(dialog, id)) Slide(slider, thumb, value);
    }
    static void SetZoneCount(wxWindow& dialog, int count) {
        Select(dialog, TriggerDialog::ID_ZONES, count - 1);
    }

    // ---- Hits ----

    // A hit on the pad a second after the last, so that no mask holds it;
    // returns the note-ons the engine sent for it.
    std::vector<Bytes> Hit(int velocity, int note = PAD_NOTE) {
        Clock::milliseconds += 1000;
        output.sent.clear();
        Bytes message{0x90, static_cast<unsigned char>(note), static_cast<unsigned char>(velocity)};
        Process::Send(SIGNAL_MIDI, "Pads", 0, message);
        std::vector<Bytes> noteOns;
        for (const Bytes& message : output.sent)
            if ((message[0] & 0xF0) == 0x90 && message[2] > 0) noteOns.push_back(message);
        return noteOns;
    }

    wxFrame* frame = nullptr;
    TrackPanel* trackPanel = nullptr;
    std::unique_ptr<TrackStore> store;
    RecordingOutput output;
    int dialogsBuilt = 0;
};

}  // namespace TriggerTest
