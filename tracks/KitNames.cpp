/*
 * Builds the title strings of the main window and the file names a kit is loaded from and saved
 * to, starting from the name chosen in a file dialog.
 */
#include "tracks/KitNames.h"

namespace KitNames {

const char* const EXTENSION = ".kvd";

namespace {
constexpr std::size_t EXTENSION_LENGTH = 4;
}

std::string Title(const std::string& version) {
    return "Korvadin " + version;
}

std::string Title(const std::string& version, const std::string& kitName) {
    return Title(version) + "  -  " + kitName;
}

std::string LoadBaseName(const std::string& chosenName) {
    // The last four characters go whatever they are: "Rock.kvd" gives "Rock", and a name of four
    // characters or fewer gives an empty base.
    return chosenName.size() > EXTENSION_LENGTH
               ? chosenName.substr(0, chosenName.size() - EXTENSION_LENGTH)
               : std::string();
}

std::string LoadFileName(const std::string& chosenName) {
    return LoadBaseName(chosenName) + EXTENSION;
}

std::string SaveFileName(const std::string& chosenName) {
    return chosenName.find(EXTENSION) == std::string::npos ? chosenName + EXTENSION : chosenName;
}

}  // namespace KitNames
