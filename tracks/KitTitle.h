#pragma once
// The main window's title: the program's name and version, and the name of
// the kit once it has a file.

#include <string>

namespace KitTitle {

// "Korvadin <version>".
std::string Of(const std::string& version);
// "Korvadin <version>  -  <kit name>": two blanks on each side of the dash.
std::string Of(const std::string& version, const std::string& kitName);

}  // namespace KitTitle
