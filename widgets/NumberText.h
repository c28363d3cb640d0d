#pragma once
// The number box's reading of its text: the leading base-10 number counts; an
// empty text, one that does not begin with a number, or one out of range for
// a long reads as 0. Then the box's range applies.

#include <string>

long NumberTextValue(const std::string& text);

struct NumberTextClamp {
    int value = 0;
    bool replaceText = false;  // the text must show the clamped value
};

// The value a typed text gives in the range [minValue, maxValue]: below the
// minimum it becomes the minimum, then above the maximum the maximum.
NumberTextClamp NumberTextClampToRange(long typed, int minValue, int maxValue);

// The number of characters of maxValue written in decimal: the box's text limit.
int NumberTextMaxLength(int maxValue);
