#pragma once
// The message box the playback objects owe the drummer (a missing sequence
// or sample file, a sound file that cannot be read): captioned "Message",
// OK button, information icon, centred. Called on the GUI thread, never with
// a playback lock held.

#include "engine/MessageService.h"

#include <string>

inline void ShowPlaybackMessage(MessageService& messages, const std::string& text) {
    messages.Show("Message", text, MessageService::INFORMATION_ICON | MessageService::CENTRED);
}
