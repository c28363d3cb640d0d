#pragma once
// The program draws many native controls in its own light text colour on
// its dark pages. A colour set on a GTK control holds for every state, so a
// disabled control would look exactly like an enabled one. These controls
// keep the colour only while enabled; disabled, they drop it and GTK greys
// them as it greys any disabled control of the theme.

#include <utility>
#include <wx/colour.h>
#include <wx/window.h>

// Gives `control` its ink while enabled and the theme's own disabled look
// otherwise.
inline void ShowEnabledInk(wxWindow& control, const wxColour& ink, bool enabled) {
    control.SetForegroundColour(enabled ? ink : wxNullColour);
}

// A native control (radio button, check box, ...) with the ink above.
template <class Control>
class InkedControl : public Control {
public:
    template <class... Args>
    explicit InkedControl(const wxColour& controlInk, Args&&... args)
        : Control(std::forward<Args>(args)...), ink(controlInk) {
        ShowEnabledInk(*this, ink, this->IsEnabled());
    }

protected:
    void DoEnable(bool enable) override {
        Control::DoEnable(enable);
        ShowEnabledInk(*this, ink, enable);
    }

private:
    wxColour ink;
};
