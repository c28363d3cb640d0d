#pragma once
// Whether a window that was just shown is drawn already, before the event
// loop runs again: what a drummer sees of a waiting window while the work
// behind it holds the loop.

#include "tests/support/WindowOnX.h"

#include <gtest/gtest.h>

// The window's body as the screen shows it now is what it shows once the
// window system has had time to draw it (window events only, see
// SettleWindowEvents), and it is not one colour: its text is there.
inline ::testing::AssertionResult DrawnAlready(const wxWindow& window) {
    using namespace window_on_x;
    if (!Viewable(window)) return ::testing::AssertionFailure() << "the window is not mapped yet";
    const wxImage now = ScreenPixels(BodyOnScreen(window));
    SettleWindowEvents(300);
    const wxImage settled = ScreenPixels(BodyOnScreen(window));
    if (PixelsUnlikeTheFirst(settled) == 0)
        return ::testing::AssertionFailure() << "the body is one colour even when drawn";
    if (now.GetSize() != settled.GetSize())
        return ::testing::AssertionFailure() << "the body was not yet at its size";
    const size_t bytes = 3u * size_t(now.GetWidth()) * size_t(now.GetHeight());
    int differing = 0;
    for (size_t i = 0; i < bytes; i += 3)
        differing += now.GetData()[i] != settled.GetData()[i] ||
                     now.GetData()[i + 1] != settled.GetData()[i + 1] ||
                     now.GetData()[i + 2] != settled.GetData()[i + 2];
    if (differing != 0)
        return ::testing::AssertionFailure()
               << differing << " of " << bytes / 3 << " pixels were not drawn yet";
    return ::testing::AssertionSuccess();
}
