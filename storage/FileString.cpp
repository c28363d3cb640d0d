/*
 * Writes and reads the counted file string directly through a wxFile: four little-endian count
 * bytes, then the UTF-8 bytes. ReadString checks the count against the bytes left before it reads
 * any of them.
 */
#include "storage/FileString.h"

#include "storage/Conversions.h"

#include <cstdint>
#include <cstring>
#include <vector>

void WriteString(const wxString& text, wxFile* file) {
    const wxScopedCharBuffer bytes = text.utf8_str();
    const uint32_t count = static_cast<uint32_t>(bytes.length());
    const unsigned char countBytes[4] = {
        static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
        static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
    file->Write(countBytes, sizeof countBytes);
    // The empty text writes only its four zero count bytes.
    if (count > 0) file->Write(bytes.data(), count);
}

wxString ReadString(wxFile* file) {
    unsigned char countBytes[4] = {0, 0, 0, 0};
    if (file->Read(countBytes, sizeof countBytes) != static_cast<ssize_t>(sizeof countBytes))
        return wxString();
    const int32_t count = static_cast<int32_t>(
        static_cast<uint32_t>(countBytes[0]) | static_cast<uint32_t>(countBytes[1]) << 8 |
        static_cast<uint32_t>(countBytes[2]) << 16 | static_cast<uint32_t>(countBytes[3]) << 24);
    const wxFileOffset left = file->Length() - file->Tell();
    if (count <= 0 || left < 0 || count > left) {
        // A count of 0 is a valid empty text and leaves the file where it is.
        if (count != 0) file->SeekEnd();  // a broken count: nothing after it can be trusted
        return wxString();
    }
    std::vector<char> bytes(static_cast<size_t>(count));
    const ssize_t got = file->Read(bytes.data(), bytes.size());
    if (got <= 0) return wxString();
    // A short read keeps the bytes it got; a NUL among them ends the text.
    const size_t length = strnlen(bytes.data(), static_cast<size_t>(got));
    return TextFromBytes(bytes.data(), length);
}
