#pragma once
// The title of the window system's message box. wxWidgets on GTK leaves the
// title of its message box empty when the caption is its default one,
// "Message", which is the caption of many of the program's boxes; the title
// bar would then be blank. While a MessageBoxTitle lives, the box's window
// gets the caption as its title when GTK makes it, before it is shown.

#include <wx/string.h>

class wxDialog;

class MessageBoxTitle {
public:
    MessageBoxTitle(const wxDialog& box, const wxString& caption);
    ~MessageBoxTitle();
    MessageBoxTitle(const MessageBoxTitle&) = delete;
    MessageBoxTitle& operator=(const MessageBoxTitle&) = delete;

private:
    // Called by GTK for every window it makes while this one lives.
    static int OnRealize(void* hint, unsigned count, const void* values, void* self);

    const wxDialog& box;
    const wxScopedCharBuffer title;  // UTF-8, as GTK takes it
    unsigned signal = 0;
    unsigned long hook = 0;
};
