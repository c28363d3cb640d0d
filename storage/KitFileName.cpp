/*
 * Derives kit file names, counting UTF-8 characters rather than bytes when the last four
 * characters are cut off as the extension.
 */
#include "storage/KitFileName.h"

namespace {

constexpr int EXTENSION_CHARACTERS = 4;

bool ContinuesCharacter(char byte) {
    // UTF-8 continuation bytes have the form 10xxxxxx; stepping over them keeps a multibyte
    // character whole, so "é" counts as one character.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string KitNameWithoutExtension(const std::string& name) {
    size_t end = name.size();
    for (int removed = 0; removed < EXTENSION_CHARACTERS; ++removed) {
        if (end == 0) return name;  // fewer characters than an extension
        --end;
        while (end > 0 && ContinuesCharacter(name[end])) --end;
    }
    return name.substr(0, end);
}

std::string KitLoadFileName(const std::string& name) {
    return KitNameWithoutExtension(name) + KIT_EXTENSION;
}

std::string KitSaveFileName(const std::string& name) {
    if (name.find(KIT_EXTENSION) != std::string::npos) return name;
    return name + KIT_EXTENSION;
}
