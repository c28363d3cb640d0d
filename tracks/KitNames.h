#pragma once
// The names around a kit file: the main window's title with the kit's name,
// and the file name rules of loading and saving.

#include <string>

namespace KitNames {

// The file extension of kit files.
extern const char* const EXTENSION;  // ".kvd"

// "Korvadin <version>" without a kit, "Korvadin <version>  -  <kit>" with one.
std::string Title(const std::string& version);
std::string Title(const std::string& version, const std::string& kitName);

// The name a load shows and reads: the chosen name loses its last four
// characters (its extension, whatever it is) and the kit file is that base
// name with ".kvd".
std::string LoadBaseName(const std::string& chosenName);
std::string LoadFileName(const std::string& chosenName);

// The name a save writes: ".kvd" is appended unless the name holds it already.
std::string SaveFileName(const std::string& chosenName);

}  // namespace KitNames
