/*
 * Writes, reads and builds whole byte files for the storage tests.
 */
#include "StorageTestFiles.h"

#include <fstream>
#include <iterator>

void PutFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A fatal assertion inside this helper returns only from the helper, and the calling test
    // carries on.
    ASSERT_TRUE(out.good()) << path;
}

std::vector<uint8_t> GetFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

std::vector<uint8_t> BytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}
