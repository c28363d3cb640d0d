#pragma once
// A private temporary folder for one storage test, removed with everything
// in it when the test ends, and small helpers to put and get whole files.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return folder; }
    std::string File(const std::string& name) const { return folder + "/" + name; }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> Entries() const;

private:
    std::string folder;
};

void PutFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> GetFile(const std::string& path);
std::vector<uint8_t> BytesOf(const std::string& text);

// Runs `save` in a child process that first gives up the superuser's rights
// (the superuser writes anywhere), so that a test of permissions means the
// same whoever runs it. `error` gets the text the save left in its argument;
// true when the save succeeded (or the child could not be run as asked).
bool AsOrdinaryUser(const std::function<bool(std::string* error)>& save, std::string* error);
