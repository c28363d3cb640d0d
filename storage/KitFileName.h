#pragma once
// The names of kit files: a kit is always stored under the extension ".kvd".
// Names are UTF-8; "characters" below are whole characters, not bytes.

#include <string>

// The extension every kit file carries.
constexpr const char* KIT_EXTENSION = ".kvd";

// The name without its last four characters (taken as its extension), as the
// window title shows it. A name shorter than four characters has no extension
// to lose and stays whole.
std::string KitNameWithoutExtension(const std::string& name);

// The file a load opens: the name without its extension, then ".kvd". So a
// file chosen with another four-character extension loads its ".kvd" twin.
std::string KitLoadFileName(const std::string& name);

// The file a save writes: the name as given when it contains ".kvd"
// anywhere, otherwise the name followed by ".kvd".
std::string KitSaveFileName(const std::string& name);
