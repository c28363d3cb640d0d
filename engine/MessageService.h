#pragma once
// The message boxes and Yes/No questions that the headless parts owe the
// drummer: the track store, the MIDI and audio layers, the playback objects,
// the media document and the updater's steps. The program shows them through
// its modal dialog service (widgets/ModalMessages.h), tests record them.
//
// Called on the GUI thread only, never with the engine lock or a layer lock
// held: a box is modal and the call returns once it is answered. What comes
// up on another thread is posted to the GUI thread first (the engine's boxes
// through its outlet, the playback timer's through its queue).

#include <string>

class MessageService {
public:
    // How a box looks; the flags combine. No flag: the window system's plain
    // box where it places it.
    enum Look : int {
        PLAIN = 0,
        CENTRED = 1,  // in the middle of its window (or the screen)
        ON_TOP = 2,   // kept above every other window
        INFORMATION_ICON = 4,
        ERROR_ICON = 8,
    };

    virtual ~MessageService() = default;

    // A box with an OK button.
    virtual void Show(const std::string& caption, const std::string& text, int look) = 0;

    // A question with Yes and No buttons; true for Yes.
    virtual bool Ask(const std::string& caption, const std::string& text, int look) = 0;
};
