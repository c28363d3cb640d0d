#pragma once

#include <functional>
#include <string>
#include <vector>
#include <wx/weakref.h>
#include <wx/window.h>

class wxEvent;

// Turns presses and releases of PC keys and turns of the mouse wheel into
// engine signals. It sees every event of the application (the application
// object's event filter hands them over) and never consumes one.
//
// Keys: one signal per press and one per release, whatever the keyboard's
// auto-repeat sends in between; a key is known by the low 8 bits of its code.
// A press is taken from the window system's first look at the key (the
// char hook) as well as from the key-down event, because a dialog uses up
// Escape and Return in the char hook and no key-down follows.
// Wheel: one signal per notch. GTK hands a turn that a window leaves alone
// on to each enclosing window, and may deliver smooth-scroll fragments, some
// of them with zero rotation; those never become extra signals. Notches
// that come in the same millisecond are each a signal.
class InputSignalFilter {
public:
    using Sender = std::function<void(int signalType, const std::string& deviceName,
                                      int deviceIndex, std::vector<unsigned char>& message)>;

    // One wheel event as the window system reports it.
    struct WheelTurn {
        int rotation;    // signed; positive is away from the user
        int delta;       // rotation of one notch (120 on every platform we know)
        bool vertical;   // the ordinary wheel, not a horizontal tilt
        long timestamp;  // event time in ms; the same turn passed on keeps it
        // Seen by a window that encloses the window of the previous turn:
        // with the same time and rotation it is that turn passed on.
        bool enclosesLastWindow;
    };

    explicit InputSignalFilter(Sender sender);

    // Forgets every held key and any half notch (at start-up, after the
    // main window is shown).
    void Clear();

    void KeyDown(int keyCode);
    void KeyUp(int keyCode);
    void Wheel(const WheelTurn& turn);

    // The window-system adapter: key-down, key-up and wheel events are
    // translated, everything else is ignored.
    void Filter(wxEvent& event);

    bool IsKeyDown(int keyCode) const { return keyDown[keyCode & 0xFF] != 0; }

private:
    void SendKey(int k, bool down);
    void SendWheel(bool up);

    Sender send;
    unsigned char keyDown[256];
    std::vector<unsigned char> keyMessage;
    std::vector<unsigned char> wheelMessage;
    int wheelRemainder = 0;  // rotation gathered towards the next whole notch
    bool haveLastWheel = false;
    long lastWheelTimestamp = 0;
    int lastWheelRotation = 0;
    // The window of the previous wheel event (window-system adapter only).
    wxWeakRef<wxWindow> lastWheelWindow;
};
