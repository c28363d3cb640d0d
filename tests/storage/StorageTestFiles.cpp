#include "StorageTestFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

TempFolder::TempFolder() {
    char pattern[] = "/tmp/korvadin-storage-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    folder = made ? made : "/tmp";
}

TempFolder::~TempFolder() {
    chmod(folder.c_str(), 0700);
    for (const std::string& name : Entries()) {
        const std::string entry = File(name);
        if (std::remove(entry.c_str()) != 0) {
            chmod(entry.c_str(), 0700);
            for (DIR* inner = opendir(entry.c_str()); inner;) {
                const dirent* e = readdir(inner);
                if (!e) {
                    closedir(inner);
                    break;
                }
                std::remove((entry + "/" + e->d_name).c_str());
            }
            std::remove(entry.c_str());
        }
    }
    std::remove(folder.c_str());
}

std::vector<std::string> TempFolder::Entries() const {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

void PutFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::vector<uint8_t> GetFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

std::vector<uint8_t> BytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}
