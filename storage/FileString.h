#pragma once
// The file string of every program file: a little-endian int32 byte count,
// then the bytes, no terminator. Texts are written as UTF-8.

#include <wx/file.h>
#include <wx/string.h>

void WriteString(const wxString& text, wxFile* file);
// A count that is negative or larger than the bytes left in the file reads
// the empty text and leaves the file at its end; a stored NUL ends the text.
wxString ReadString(wxFile* file);
