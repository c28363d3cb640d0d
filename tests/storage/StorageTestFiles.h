#pragma once
// A private temporary folder for one storage test, removed with everything
// in it when the test ends, and small helpers to put and get whole files.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AsOrdinaryUser.h"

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
