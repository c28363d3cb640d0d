#include "app/InputSignalFilter.h"

#include "engine/Process.h"

#include <cstring>
#include <wx/event.h>
#include <wx/window.h>

namespace {
// Device texts of the keyboard and wheel sources.
const std::string KEYBOARD_DEVICE = "Device: Keyboard";
const std::string MOUSE_DEVICE = "Device: Mouse";
// Velocity of a key press: keys have no touch sensitivity.
constexpr unsigned char KEY_VELOCITY = 64;

// Whether `outer` is one of the windows around `inner`.
bool Encloses(const wxWindow* outer, const wxWindow* inner) {
    for (const wxWindow* around = inner ? inner->GetParent() : nullptr; around && outer;
         around = around->GetParent())
        if (around == outer) return true;
    return false;
}
}  // namespace

InputSignalFilter::InputSignalFilter(Sender sender)
    : send(std::move(sender)), keyMessage(3), wheelMessage(1) {
    Clear();
}

void InputSignalFilter::Clear() {
    std::memset(keyDown, 0, sizeof keyDown);
    wheelRemainder = 0;
    haveLastWheel = false;
}

void InputSignalFilter::KeyDown(int keyCode) {
    const int k = keyCode & 0xFF;
    if (keyDown[k]) return;  // auto-repeat of a held key
    keyDown[k] = 1;
    SendKey(k, true);
}

void InputSignalFilter::KeyUp(int keyCode) {
    const int k = keyCode & 0xFF;
    if (!keyDown[k]) return;  // pressed before we could see it, or released twice
    keyDown[k] = 0;
    SendKey(k, false);
}

void InputSignalFilter::Wheel(const WheelTurn& turn) {
    if (!turn.vertical || turn.rotation == 0) return;
    // The same turn seen again on its way out to the enclosing windows.
    if (haveLastWheel && turn.enclosesLastWindow && turn.timestamp == lastWheelTimestamp &&
        turn.rotation == lastWheelRotation)
        return;
    haveLastWheel = true;
    lastWheelTimestamp = turn.timestamp;
    lastWheelRotation = turn.rotation;

    const int notch = turn.delta > 0 ? turn.delta : 120;
    // A change of direction drops the half notch gathered the other way.
    if ((wheelRemainder > 0 && turn.rotation < 0) || (wheelRemainder < 0 && turn.rotation > 0))
        wheelRemainder = 0;
    wheelRemainder += turn.rotation;
    while (wheelRemainder >= notch) {
        wheelRemainder -= notch;
        SendWheel(true);
    }
    while (wheelRemainder <= -notch) {
        wheelRemainder += notch;
        SendWheel(false);
    }
}

void InputSignalFilter::Filter(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK) {
        KeyDown(static_cast<wxKeyEvent&>(event).GetKeyCode());
    } else if (type == wxEVT_KEY_UP) {
        KeyUp(static_cast<wxKeyEvent&>(event).GetKeyCode());
    } else if (type == wxEVT_MOUSEWHEEL) {
        const auto& mouse = static_cast<wxMouseEvent&>(event);
        wxWindow* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        const bool encloses = Encloses(window, lastWheelWindow.get());
        lastWheelWindow = window;
        Wheel({mouse.GetWheelRotation(), mouse.GetWheelDelta(),
               mouse.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL, mouse.GetTimestamp(), encloses});
    }
}

void InputSignalFilter::SendKey(int k, bool down) {
    keyMessage.assign({static_cast<unsigned char>(k), static_cast<unsigned char>(down ? 1 : 0),
                       static_cast<unsigned char>(down ? KEY_VELOCITY : 0)});
    if (send) send(SIGNAL_KEYBOARD, KEYBOARD_DEVICE, 0, keyMessage);
}

void InputSignalFilter::SendWheel(bool up) {
    wheelMessage.assign(1, static_cast<unsigned char>(up ? 1 : 0));
    if (send) send(SIGNAL_MOUSE_WHEEL, MOUSE_DEVICE, 0, wheelMessage);
}
