#pragma once
// The playback objects' message boxes through the program's one modal dialog
// service: OK button, information icon, centred, no parent window.

#include "playback/PlaybackMessages.h"

class ModalPlaybackMessages : public PlaybackMessages {
public:
    void ShowMessage(const std::string& caption, const std::string& text) override;
};
