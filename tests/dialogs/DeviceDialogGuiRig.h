#pragma once
// What the device window tests share: pumping events, pushing a window's
// picture buttons as the mouse does, and a screenshot of a shown window.

#include "AudioBurstGenerator.h"
#include "AudioUiRecorder.h"
#include "tests/engine/MessageRecorder.h"

#include "devices/AudioDevices.h"
#include "engine/TrackStore.h"
#include "widgets/GButton.h"

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace DialogRig {

// Runs the event loop for ms milliseconds, or until done is true.
inline void Pump(int ms, const std::function<bool()>& done = nullptr) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        if (done && done()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Shows the window and lets the window system map it, so that a later hide
// is not undone by the mapping.
inline void ShowAndWait(wxWindow& window) {
    window.Show();
    Pump(300);
}

// A press and release of the left button over the window's button of that id.
inline void Push(wxWindow& window, int id) {
    wxWindow* button = wxWindow::FindWindowById(id, &window);
    ASSERT_NE(button, nullptr) << "no button " << id;
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(5, 5));
        event.SetEventObject(button);
        event.SetId(id);
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        button->GetEventHandler()->ProcessEvent(event);
    }
}

inline std::vector<std::string> Items(const wxListBox& list) {
    std::vector<std::string> items;
    for (unsigned i = 0; i < list.GetCount(); ++i) items.push_back(list.GetString(i).utf8_string());
    return items;
}

inline std::vector<int> Selected(const wxListBox& list) {
    wxArrayInt items;
    list.GetSelections(items);
    std::vector<int> selected(items.begin(), items.end());
    std::sort(selected.begin(), selected.end());
    return selected;
}

inline void SelectOnly(wxListBox& list, const std::vector<int>& items) {
    list.SetSelection(wxNOT_FOUND);
    for (int item : items) list.SetSelection(item);
}

// Shows the window, lets it draw and saves the screen area it covers.
inline void Screenshot(wxWindow& window, const std::string& name) {
    ShowAndWait(window);
    window.Raise();
    Pump(100);
    // Without a window manager there is no frame: the client area is the window.
    const wxRect area(window.ClientToScreen(wxPoint(0, 0)), window.GetClientSize());
    const std::string path = std::string(KORVADIN_SCREENSHOT_DIR) + "/" + name + ".png";
    const std::string crop = std::to_string(area.width) + "x" + std::to_string(area.height) + "+" +
                             std::to_string(area.x) + "+" + std::to_string(area.y);
    EXPECT_EQ(std::system(("import -window root -crop " + crop + " '" + path + "'").c_str()), 0);
}

}  // namespace DialogRig

namespace DialogRig {

// The audio layer on the test JACK server at 48000 Hz, with a two-channel
// client (the pads) that the layer lists as an input device.
struct JackAudioRig {
    explicit JackAudioRig(const std::string& prefix) {
        const std::string pid = std::to_string(getpid());
        generator = std::make_unique<AudioBurstGenerator>(prefix + "-pads-" + pid, 2);
        store.SetOptionDefaults();
        audio =
            std::make_unique<AudioDevices>(&store, ui, boxes, nullptr, prefix + "-audio-" + pid);
        audio->SetOutputStartWait(0);
        audio->inputSampleRate = 48000;
        AudioDevices::outputSampleRate = 48000;
    }
    ~JackAudioRig() {
        audio.reset();
        generator.reset();
        AudioDevices::outputSampleRate = 0;
    }

    TrackStore store;
    AudioUiRecorder ui;
    MessageRecorder boxes;
    std::unique_ptr<AudioBurstGenerator> generator;
    std::unique_ptr<AudioDevices> audio;
};

}  // namespace DialogRig
