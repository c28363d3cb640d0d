/*
 * Builds the main window's title from the version and, when given, the kit's name.
 */
#include "tracks/KitTitle.h"

namespace KitTitle {

std::string Of(const std::string& version) {
    return "Korvadin " + version;
}

std::string Of(const std::string& version, const std::string& kitName) {
    return Of(version) + "  -  " + kitName;
}

}  // namespace KitTitle
