#pragma once
// A private temporary folder for one storage test (TempFolder), and small
// helpers to put and get whole files.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AsOrdinaryUser.h"
#include "tests/support/TempFolder.h"

void PutFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> GetFile(const std::string& path);
std::vector<uint8_t> BytesOf(const std::string& text);
