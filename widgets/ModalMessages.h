#pragma once
// The headless parts' message boxes and questions through the program's one
// modal dialog service, so that tests answer them like every other box.

#include "engine/MessageService.h"

class wxWindow;

class ModalMessages : public MessageService {
public:
    // `parent`: the window the boxes belong to; null leaves it to the window
    // system (the active window).
    explicit ModalMessages(wxWindow* owner = nullptr) : parent(owner) {}

    void Show(const std::string& caption, const std::string& text, int look) override;
    bool Ask(const std::string& caption, const std::string& text, int look) override;

    // The message box style of a look.
    static long StyleOf(int look);

private:
    wxWindow* parent;
};
