#pragma once
// A rectangle on the screen as the X server has it.

namespace program_windows {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

}  // namespace program_windows
