/*
 * Tests InputSignalFilter by giving it a callback that records every signal it emits, then feeding
 * it key presses and releases, wheel turns and raw wxWidgets events, and comparing the record with
 * the expected sequence. Key signals are type 4 from "Device: Keyboard", and wheel signals are
 * type 5 from "Device: Mouse", always with index 0. Each table-driven case clears both the record
 * and the filter first, so held keys or partial wheel turns from one case cannot change the next.
 */
#include "app/InputSignalFilter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/event.h>

namespace {

// One recorded callback call; equality covers all four fields, so EXPECT_EQ compares whole
// sequences, order and count included.
struct Signal {
    int type;
    std::string device;
    int index;
    std::vector<unsigned char> message;
    bool operator==(const Signal& o) const {
        return type == o.type && device == o.device && index == o.index && message == o.message;
    }
};

// Lets gtest print a mismatched sequence readably, with message bytes shown as numbers rather than
// characters.
std::ostream& operator<<(std::ostream& out, const Signal& s) {
    out << "{" << s.type << ", " << s.device << ", " << s.index << ", [";
    for (unsigned char b : s.message) out << int(b) << " ";
    return out << "]}";
}

// The expected press signal: the cast keeps only the low byte, so for 317 (256 + 61) the message
// is {61, 1, 64}.
const Signal Press(int k) {
    return {4, "Device: Keyboard", 0, {static_cast<unsigned char>(k), 1, 64}};
}
// A release carries the same low byte, with zeros where a press has 1 and 64.
const Signal Release(int k) {
    return {4, "Device: Keyboard", 0, {static_cast<unsigned char>(k), 0, 0}};
}
// A notch away from the user sends 1 and a notch towards sends 0, as the first two wheel cases
// check.
const Signal WheelUp{5, "Device: Mouse", 0, {1}};
const Signal WheelDown{5, "Device: Mouse", 0, {0}};

class SignalFilterTest : public ::testing::Test {
protected:
    std::vector<Signal> sent;
    // Appends each emitted signal in call order, which is what lets the cases count duplicates and
    // check ordering.
    InputSignalFilter filter{[this](int type, const std::string& device, int index,
                                    std::vector<unsigned char>& message) {
        sent.push_back({type, device, index, message});
    }};
};

// One step of a key sequence: press (true) or release (false) of a code.
struct KeyStep {
    bool down;
    int code;
};

struct KeyCase {
    const char* name;
    std::vector<KeyStep> steps;
    std::vector<Signal> expected;
};

TEST_F(SignalFilterTest, KeysSendOnePressAndOneReleaseWhateverTheRepeatsAndAliases) {
    const std::vector<KeyCase> cases = {
        {"held key with auto-repeat",
         {{true, 'A'}, {true, 'A'}, {true, 'A'}, {false, 'A'}},
         {Press('A'), Release('A')}},
        {"release without a press", {{false, 'B'}}, {}},
        {"second release", {{true, 'C'}, {false, 'C'}, {false, 'C'}}, {Press('C'), Release('C')}},
        // WXK_F1 (340) has the low byte 84, which is 'T'.
        {"codes with the same low byte block each other",
         {{true, 'T'}, {true, 340}, {false, 340}, {true, 340}},
         {Press('T'), Release('T'), Press('T')}},
        {"special key sends its low byte",
         {{true, 317}, {false, 317}},
         {Press(317 & 0xFF), Release(317 & 0xFF)}},
        {"two keys interleaved",
         {{true, 'A'}, {true, 'S'}, {false, 'A'}, {false, 'S'}},
         {Press('A'), Press('S'), Release('A'), Release('S')}},
    };
    // Clearing before each case keeps state from the previous case from blocking a press or
    // completing a wheel notch.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        filter.Clear();
        // In the same-low-byte case, 'T' is pressed, 340 is blocked as already held, releasing 340
        // releases 'T', and the next 340 press sends Press('T').
        for (const KeyStep& step : c.steps)
            step.down ? filter.KeyDown(step.code) : filter.KeyUp(step.code);
        EXPECT_EQ(sent, c.expected);
    }
}

// Clear drops the held key without sending a release, so the second press is sent again and no
// release comes between the two presses.
TEST_F(SignalFilterTest, ClearForgetsHeldKeysSoTheNextPressSends) {
    filter.KeyDown('K');
    filter.Clear();
    filter.KeyDown('K');
    filter.KeyUp('K');
    EXPECT_EQ(sent, (std::vector<Signal>{Press('K'), Press('K'), Release('K')}));
}

struct WheelCase {
    const char* name;
    std::vector<InputSignalFilter::WheelTurn> turns;
    std::vector<Signal> expected;
};

// With a delta of 120, rotation counts notches: 240 gives two. Fragments 40 + 0 + 40 + 40 reach
// 120 and give one up. In the reversal case, 60 then -120 drops the pending 60 and gives one down.
TEST_F(SignalFilterTest, EachWheelNotchIsExactlyOneSignal) {
    // Turns are {rotation, delta, vertical, time, seen by a window around the previous one}.
    const std::vector<WheelCase> cases = {
        {"one notch away", {{120, 120, true, 10, false}}, {WheelUp}},
        {"one notch towards", {{-120, 120, true, 10, false}}, {WheelDown}},
        {"the same turn passed on to two enclosing windows",
         {{120, 120, true, 10, false}, {120, 120, true, 10, true}, {120, 120, true, 10, true}},
         {WheelUp}},
        {"three notches in the same millisecond on one window",
         {{120, 120, true, 10, false}, {120, 120, true, 10, false}, {120, 120, true, 10, false}},
         {WheelUp, WheelUp, WheelUp}},
        {"a notch at the same time each, each passed on",
         {{-120, 120, true, 10, false},
          {-120, 120, true, 10, true},
          {-120, 120, true, 10, false},
          {-120, 120, true, 10, true}},
         {WheelDown, WheelDown}},
        {"an enclosing window with a later time is a new notch",
         {{120, 120, true, 10, false}, {120, 120, true, 11, true}},
         {WheelUp, WheelUp}},
        {"an enclosing window with the other direction is a new notch",
         {{120, 120, true, 10, false}, {-120, 120, true, 10, true}},
         {WheelUp, WheelDown}},
        {"zero rotation", {{0, 120, true, 10, false}}, {}},
        {"two notches in one event", {{240, 120, true, 10, false}}, {WheelUp, WheelUp}},
        {"two separate notches",
         {{-120, 120, true, 10, false}, {-120, 120, true, 11, false}},
         {WheelDown, WheelDown}},
        {"smooth fragments add up to one notch",
         {{40, 120, true, 10, false},
          {0, 120, true, 11, false},
          {40, 120, true, 12, false},
          {40, 120, true, 13, false}},
         {WheelUp}},
        {"a reversal drops the half notch",
         {{60, 120, true, 10, false}, {-120, 120, true, 11, false}},
         {WheelDown}},
        {"horizontal tilt is not the wheel", {{120, 120, false, 10, false}}, {}},
        {"events without a time are never merged",
         {{120, 120, true, 0, false}, {120, 120, true, 0, false}},
         {WheelUp, WheelUp}},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        filter.Clear();
        // Turns go through one at a time, the same way a window's wheel handler would pass them.
        for (const auto& turn : c.turns) filter.Wheel(turn);
        EXPECT_EQ(sent, c.expected);
    }
}

// Feeds real event objects through Filter, checking which event kinds become signals.
TEST_F(SignalFilterTest, WindowEventsAreTranslatedAndOthersIgnored) {
    // A dialog takes Escape in its char hook and no key-down follows; a
    // plain window gets the char hook and then the key-down of one press.
    wxKeyEvent hook(wxEVT_CHAR_HOOK);
    hook.m_keyCode = WXK_ESCAPE;
    wxKeyEvent escapeUp(wxEVT_KEY_UP);
    escapeUp.m_keyCode = WXK_ESCAPE;
    wxKeyEvent qHook(wxEVT_CHAR_HOOK);
    qHook.m_keyCode = 'Q';
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = 'Q';
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = 'Q';
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.SetTimestamp(99);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    wxKeyEvent character(wxEVT_CHAR);
    character.m_keyCode = 'Q';

    // The Escape char hook alone gives the press, and its key-up the release. The Q char hook and
    // two key-downs together give one press. The char and click events give nothing. The two
    // identical wheel events, neither marked as passed on, give two notches.
    for (wxEvent* event : std::vector<wxEvent*>{&hook, &escapeUp, &qHook, &down, &character, &down,
                                                &click, &up, &wheel, &wheel})
        filter.Filter(*event);

    // Two wheel events of no window are two notches: only a window around
    // the previous one sees a turn passed on.
    EXPECT_EQ(sent, (std::vector<Signal>{Press(WXK_ESCAPE), Release(WXK_ESCAPE), Press('Q'),
                                         Release('Q'), WheelDown, WheelDown}));
}

}  // namespace
