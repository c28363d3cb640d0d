/*
 * Strips one copy of the offered extension from a chosen name that ends in it twice, the inner
 * copy matched in any case, the outer exactly.
 */
#include "widgets/TypedFileName.h"

#include <algorithm>
#include <cctype>

namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
    if (end.size() > text.size()) return false;
    // Lines up the last end.size() characters of text with end; each char goes through unsigned
    // char first, so negative chars are valid input to tolower.
    return std::equal(end.begin(), end.end(), text.end() - static_cast<long>(end.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

}  // namespace

std::string TypedFileName(const std::string& offered, const std::string& chosen) {
    const size_t dot = offered.rfind('.');
    // A name without an extension is selected whole: nothing is kept.
    if (dot == std::string::npos || dot == 0 || dot + 1 == offered.size()) return chosen;
    const std::string extension = offered.substr(dot);
    // Example: "b.seq.seq" over "a.seq" is 9 long against 2 × 4, so "b.seq" comes back; ".seq.seq"
    // itself stays unchanged.
    if (chosen.size() <= 2 * extension.size() ||
        chosen.compare(chosen.size() - extension.size(), extension.size(), extension) != 0)
        return chosen;
    const std::string typed = chosen.substr(0, chosen.size() - extension.size());
    return EndsWithIgnoringCase(typed, extension) ? typed : chosen;
}
