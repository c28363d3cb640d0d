/*
 * Converts between wxString and 8-bit texts and numbers. Every byte text goes through
 * TextFromBytes, which tries UTF-8 and falls back to Latin-1, while ConvToInt parses the text's
 * UTF-8 bytes by hand.
 */
#include "storage/Conversions.h"

#include <climits>
#include <cstring>

wxString TextFromBytes(const char* bytes, size_t count) {
    if (count == 0) return wxString();
    const wxString text = wxString::FromUTF8(bytes, count);
    // FromUTF8 gives the empty text for bytes that are not valid UTF-8; count is above 0 here, so
    // an empty result means the bytes were invalid.
    if (!text.empty()) return text;
    return wxString(bytes, wxConvISO8859_1, count);
}

wxString ConvToString(const char* text) {
    return text ? TextFromBytes(text, std::strlen(text)) : wxString();
}

wxString ConvToString(int value) {
    return wxString::Format("%d", value);
}

wxString ConvToString(bool flag) {
    unsigned char byte = 0;
    std::memcpy(&byte, &flag, 1);
    return byte == 1 ? "TRUE" : "FALSE";
}

wxString ConvToString(std::string text) {
    return ConvToString(text.c_str());
}

std::string ConvToStdString(const wxString& text) {
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data());
}

int ConvToInt(const wxString& text) {
    const std::string bytes = ConvToStdString(text);
    size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' ||
                                bytes[i] == '\r' || bytes[i] == '\v' || bytes[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) negative = bytes[i++] == '-';
    long long value = 0;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
        value = value * 10 + (bytes[i] - '0');
        // Clamping at INT_MAX + 1 lets "-2147483648" and longer negatives end at INT_MIN, while
        // "3000000000" ends at INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;  // saturate instead of overflowing
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}
