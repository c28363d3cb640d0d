#pragma once
// The program's integer entry field: dark, centred, borderless, holding an
// int within a range. Typing, the wheel, the Up and Down keys and vertical
// drags change it; a double click restores the default. Sends
// GNumberBoxEvent on every change, also when program code sets the text with
// SetValue(wxString); only SetValue(int) sends none.

#include <wx/textctrl.h>

#include "widgets/GEvents.h"

class GNumberBox : public wxTextCtrl {
public:
    GNumberBox(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos,
               const wxSize& size);

    // Stores the range and limits the text to the characters of max; the
    // value is not clamped until the next change. Where the theme's font
    // draws the widest number of the range wider than the box, the box takes
    // a smaller font, so no digit is cut ("1000" never shows as "100C").
    void SetRange(int min, int max);
    void SetDefault(int v) { defaultValue = v; }
    // Clamps and shows v without a text event or GNumberBoxEvent.
    void SetValue(int v);
    // Sets the text as typing would: the box's handler runs and reports it.
    void SetValue(const wxString& text) override { wxTextCtrl::SetValue(text); }
    int GetIntValue() const { return value; }
    // The font the digits are drawn in.
    wxFont DigitsFont() const;

    bool dragging = false;
    int lastX = 0, lastY = 0;
    int value = 0;
    int minValue = 0;
    int maxValue = 100;
    int defaultValue = 0;

protected:
    // The page's text colour would give the field a style of its own.
    bool ShouldInheritColours() const override { return false; }

private:
    // Characters that typing and pasting may enter; 0: no limit. The limit
    // holds for the user's input only, so that the wheel and the keys still
    // reach a minimum like -127 (GTK's own limit would cut program text too).
    int textLimit = 0;
    int smallerSteps = 0;  // sizes below the theme's font, from the shared sheet

    void ShowNumber(int v);
    // Room the field leaves its digits: the box less the field's own margin.
    int TextRoom() const;
    void FitFontToRange();
    // Characters the user may still enter in place of the selection.
    long Room() const;
    void Send();
    void Step(int delta);
    int TextNumber() const;

    void OnMouse(wxMouseEvent& event);
    void OnText(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnPaste(wxClipboardTextEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxDECLARE_EVENT_TABLE();
};
