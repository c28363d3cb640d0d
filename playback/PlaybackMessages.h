#pragma once
// Where the playback objects put the message boxes they owe the drummer. The
// window part shows them through the program's modal dialog service; tests
// record them. Called on the GUI thread, never with a playback lock held.

#include <string>

class PlaybackMessages {
public:
    virtual ~PlaybackMessages() = default;
    virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
};
