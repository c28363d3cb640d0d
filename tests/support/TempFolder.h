#pragma once
// A fresh folder below /tmp for one test (or one test program), removed with
// everything in it when the object goes, also where the test took its own
// rights away from a file or folder in it (permission tests).

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

class TempFolder {
public:
    // The folder is "/tmp/korvadin-<tag>-XXXXXX": one left behind by a test
    // that was killed tells whose it was.
    explicit TempFolder(const std::string& tag = "test") {
        std::string pattern = "/tmp/korvadin-" + tag + "-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder " + pattern);
        path = pattern;
    }
    ~TempFolder() {
        namespace fs = std::filesystem;
        std::error_code ignored;
        // Give every folder back its owner's rights first, or the removal
        // stops at one the test made read-only. Links are not followed.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (fs::recursive_directory_iterator entry(path, ignored), end; entry != end;
             entry.increment(ignored)) {
            if (entry->symlink_status(ignored).type() == fs::file_type::directory)
                fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add,
                                ignored);
        }
        fs::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path; }
    // The path of `name` in the folder.
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path, ignored))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path;
};
