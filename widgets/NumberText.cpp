/*
 * Reads a number box's text as a long, clamps it into the box's range, and sets its text limit.
 */
#include "widgets/NumberText.h"

#include <cerrno>
#include <cstdlib>

long NumberTextValue(const std::string& text) {
    errno = 0;
    const char* start = text.c_str();
    char* end = nullptr;
    const long v = std::strtol(start, &end, 10);
    if (errno != 0 || end == start) return 0;
    return v;
}

NumberTextClamp NumberTextClampToRange(long typed, int minValue, int maxValue) {
    NumberTextClamp result;
    if (typed < minValue) {
        typed = minValue;
        result.replaceText = true;
    }
    if (typed > maxValue) {
        typed = maxValue;
        result.replaceText = true;
    }
    // Both clamps leave a value within int's range, so the cast keeps it.
    result.value = static_cast<int>(typed);
    return result;
}

int NumberTextMaxLength(int maxValue) {
    // A negative maximum counts its sign, so -50 gives 3.
    return static_cast<int>(std::to_string(maxValue).size());
}
