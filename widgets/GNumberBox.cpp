#include "widgets/GNumberBox.h"

#include <algorithm>
#include <climits>
#include <wx/clipbrd.h>
#include <wx/valtext.h>

#include "widgets/GControl.h"
#include "widgets/NumberText.h"
#include "widgets/SharedStyle.h"

namespace {
// What the native field keeps beside its text (its cursor and inner edge).
constexpr int FIELD_MARGIN = 2;
// A font this many sizes down at most: below it digits are no longer read.
}  // namespace

wxBEGIN_EVENT_TABLE(GNumberBox, wxTextCtrl) EVT_MOUSE_EVENTS(GNumberBox::OnMouse)
    EVT_TEXT(wxID_ANY, GNumberBox::OnText) EVT_KEY_DOWN(GNumberBox::OnKeyDown)
        EVT_CHAR(GNumberBox::OnChar) EVT_TEXT_PASTE(wxID_ANY, GNumberBox::OnPaste)
            EVT_MOUSE_CAPTURE_LOST(GNumberBox::OnCaptureLost) wxEND_EVENT_TABLE()

GNumberBox::GNumberBox(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos,
                       const wxSize& size) {
    // Created in two steps so that the field's own answer to colour
    // inheritance holds while it is built; its look comes from the shared
    // sheet (dark, borderless, light digits while enabled), so that the
    // field has no style of its own for GTK to untie when it goes.
    Create(parent, id, text, pos, size, wxTE_CENTRE, wxTextValidator(wxFILTER_NUMERIC),
           wxEmptyString);
    if (!SharedStyle::Apply(*this, SharedStyle::NUMBER_FIELD)) {
        SetBackgroundColour(wxColour(30, 30, 30));
        SetForegroundColour(*wxWHITE);
    }
    GReceiveWheel(this);
}

void GNumberBox::SetRange(int min, int max) {
    minValue = min;
    maxValue = max;
    textLimit = NumberTextMaxLength(max);
    FitFontToRange();
}

int GNumberBox::TextRoom() const {
    return GetClientSize().x - FIELD_MARGIN;
}

wxFont GNumberBox::DigitsFont() const {
    wxFont font = GetFont();
    for (int k = 0; k < smallerSteps; ++k) font = font.Smaller();
    return font;
}

void GNumberBox::FitFontToRange() {
    const auto width = [this](int v, const wxFont& font) {
        int x = 0, y = 0;
        GetTextExtent(wxString::Format("%d", v), &x, &y, nullptr, nullptr, &font);
        return x;
    };
    // Measured from the theme's font each time: the smaller digits come from
    // the shared sheet, not a font of the field's own (see SharedStyle).
    wxFont font = GetFont();
    int steps = 0;
    for (; steps < SharedStyle::NUMBER_FIELD_STEPS &&
           std::max(width(minValue, font), width(maxValue, font)) > TextRoom();
         ++steps)
        font = font.Smaller();
    if (SharedStyle::SmallerDigits(*this, steps))
        smallerSteps = steps;
    else if (font != GetFont())
        SetFont(font);
}

void GNumberBox::ShowNumber(int v) {
    ChangeValue(wxString::Format("%d", v));
}

long GNumberBox::Room() const {
    long from = 0, to = 0;
    GetSelection(&from, &to);
    return textLimit - (GetLastPosition() - (to - from));
}

void GNumberBox::SetValue(int v) {
    if (v < minValue) v = minValue;
    if (v > maxValue) v = maxValue;
    ShowNumber(v);
    value = v;
}

int GNumberBox::TextNumber() const {
    const long typed = NumberTextValue(GetValue().ToStdString());
    // Out of int range reads as the nearest int; the range clamps it anyway.
    if (typed > INT_MAX) return INT_MAX;
    if (typed < INT_MIN) return INT_MIN;
    return static_cast<int>(typed);
}

void GNumberBox::Send() {
    GNumberBoxEvent event(wxEVT_GNUMBERBOX, GetId());
    GSendEvent(this, event);
}

void GNumberBox::Step(int delta) {
    SetValue(value + delta);
    SelectAll();
    Send();
}

void GNumberBox::OnText(wxCommandEvent&) {
    const NumberTextClamp clamped =
        NumberTextClampToRange(NumberTextValue(GetValue().ToStdString()), minValue, maxValue);
    if (clamped.replaceText) ShowNumber(clamped.value);
    value = clamped.value;
    Send();
}

void GNumberBox::OnMouse(wxMouseEvent& event) {
    // Mouse events are not passed on: the native field never sees them, so
    // the box takes the focus and selects its text itself.
    if (const int step = GWheelStep(event)) Step(step);
    if (event.LeftDown()) {
        SetFocus();
        value = TextNumber();
        lastX = event.GetX();
        lastY = event.GetY();
        dragging = true;
        // No explicit capture: the X server already hands every pointer event
        // up to the release to the field that took the press, and grabbing a
        // text field on top of that breaks the drag at once (the capture is
        // lost, motion stops at the field's edge and the release never arrives).
        SelectAll();
    }
    if (event.LeftDClick()) {
        SetValue(defaultValue);
        SelectAll();
        Send();
    }
    if (event.LeftUp()) {
        dragging = false;
        GReleaseMouse(this);
    } else if (event.Dragging() && dragging) {
        SetValue(value + lastY - event.GetY());
        SelectAll();
        lastX = event.GetX();
        lastY = event.GetY();
        Send();
    }
}

void GNumberBox::OnKeyDown(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_UP:
        case WXK_NUMPAD_UP:
            Step(1);
            break;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
            Step(-1);
            break;
        default:
            break;
    }
    // Typing and editing work as in any text field.
    event.Skip();
}

void GNumberBox::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // Another window took the mouse: the drag is over as if the button went up.
    dragging = false;
}

// The box's own keys: Up and Down changed the value on key-down. A text
// field has nothing to do with them, and left to the window system they
// would move the keyboard focus to the neighbouring control, so that the next
// press changed that one instead.
static bool IsStepKey(int keyCode) {
    return keyCode == WXK_UP || keyCode == WXK_NUMPAD_UP || keyCode == WXK_DOWN ||
           keyCode == WXK_NUMPAD_DOWN;
}

void GNumberBox::OnChar(wxKeyEvent& event) {
    if (IsStepKey(event.GetKeyCode())) return;
    const int key = event.GetUnicodeKey();
    const bool printable = key != WXK_NONE && key >= WXK_SPACE && key != WXK_DELETE;
    if (textLimit > 0 && printable && !event.HasModifiers() && Room() <= 0)
        return;  // full: the character is dropped
    event.Skip();
}

void GNumberBox::OnPaste(wxClipboardTextEvent& event) {
    wxString text;
    if (textLimit > 0 && wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
            text = data.GetText();
        wxTheClipboard->Close();
    }
    const long room = Room();
    if (textLimit <= 0 || static_cast<long>(text.length()) <= room) {
        event.Skip();
        return;
    }
    // Paste only what fits, as typing would.
    if (room > 0) WriteText(text.Left(room));
}
