#pragma once
// Conversions between the program's texts and numbers. Texts are 8-bit
// bytes: UTF-8 where valid, otherwise read as Latin-1, so old kits still load.

#include <wx/string.h>

#include <string>

wxString ConvToString(const char* text);            // null gives the empty text
wxString ConvToString(int value);                   // "%d"
wxString ConvToString(bool flag);                   // "TRUE" when the flag's byte is exactly 1
wxString ConvToString(std::string text);            // up to the first NUL
std::string ConvToStdString(const wxString& text);  // UTF-8 bytes, up to the first NUL
int ConvToInt(const wxString& text);                // the leading decimal number, 0 when none

// A text from raw bytes: UTF-8 when the bytes are valid UTF-8, else Latin-1.
wxString TextFromBytes(const char* bytes, size_t count);
