/*
 * Accepts an update archive only after checks in a fixed order: the file is read whole under a
 * size bound, its signature must hold for a version newer than the running one, the ZIP directory
 * is parsed, and each entry's name, type, size and uniqueness is checked. Every refusal comes back
 * as an UpdateArchive whose error holds the reason, so callers test ok(). An accepted archive
 * keeps its bytes, checked entries, signed version and limits. InstallRefusal is a separate check,
 * made later, that the archive brings the program itself.
 */
#include "net/UpdateArchive.h"

#include "net/UpdateSignature.h"
#include "net/VersionOrder.h"
#include "net/ZipDirectory.h"

#include <fstream>
#include <set>
#include <sys/stat.h>

const char* const UpdateArchive::FILE_NAME = "Korvadin-Update.zip";

namespace {

// Names longer than this are refused by IsSafeEntryName, whatever their parts.
constexpr size_t MAX_NAME_LENGTH = 1024;
// Bit 0 of the ZIP general-purpose flags marks an encrypted entry.
constexpr uint16_t FLAG_ENCRYPTED = 1;
// The program and the updater must be runnable whatever system packed them.
const char* const EXECUTABLE_NAMES[] = {"Korvadin", "updater"};

// Only error is set, so ok() is false and entries, bytes and version stay empty.
UpdateArchive Refused(const std::string& why) {
    UpdateArchive archive;
    archive.error = why;
    return archive;
}

// Opening at the end lets tellg give the size before any byte is read, so a file over limit is
// refused without allocating for it. An empty file yields an empty vector and true, and the
// signature check then refuses it.
bool ReadWhole(const std::string& path, size_t limit, std::vector<unsigned char>& bytes,
               std::string& error) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = "the archive cannot be opened";
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || uint64_t(size) > limit) {
        error = "the archive is too large";
        return false;
    }
    bytes.resize(size_t(size));
    file.seekg(0);
    if (size > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "the archive cannot be read";
        return false;
    }
    return true;
}

// Returns the first reason to refuse, or an empty string. A name ending in '/' becomes a folder
// without that slash, and a stored mode of directory type also makes a folder. A type field of 0
// passes, as do regular files and directories.
std::string CheckEntries(const std::vector<ZipDirectoryEntry>& stored, const ArchiveLimits& limits,
                         std::vector<ArchiveEntry>& entries) {
    std::set<std::string> files, folders;
    uint64_t total = 0;
    for (const ZipDirectoryEntry& raw : stored) {
        ArchiveEntry entry;
        entry.name = raw.name;
        if (!entry.name.empty() && entry.name.back() == '/') {
            entry.directory = true;
            entry.name.pop_back();
        }
        if (!IsSafeEntryName(entry.name))
            return "the archive holds an unsafe name '" + raw.name + "'";
        if (raw.flags & FLAG_ENCRYPTED) return "the archive holds an encrypted entry";
        const uint32_t type = raw.UnixMode() & S_IFMT;
        if (type == S_IFDIR) entry.directory = true;
        if (type != 0 && type != S_IFREG && type != S_IFDIR)
            return "the archive holds a link or special file '" + raw.name + "'";
        if (entry.directory && raw.size != 0)
            return "the archive's entry '" + raw.name + "' is damaged";
        if (raw.size > limits.maxEntryBytes)
            return "the archive's entry '" + raw.name + "' is too large";
        // Each size is already at most maxEntryBytes and total is 64-bit, so the sum is refused at
        // the entry that pushes it past maxTotalBytes and cannot wrap.
        total += raw.size;
        if (total > limits.maxTotalBytes) return "the archive unpacks to too much data";
        entry.size = raw.size;
        // Any one of the three execute bits counts.
        entry.executable = (raw.UnixMode() & 0111) != 0;
        for (const char* name : EXECUTABLE_NAMES)
            if (entry.name == name) entry.executable = true;

        // A folder may repeat a folder name. A file clashes with an earlier file or folder of its
        // name, and a folder clashes with an earlier file of its name.
        if (files.count(entry.name) || (!entry.directory && folders.count(entry.name)))
            return "the archive holds '" + entry.name + "' twice";
        (entry.directory ? folders : files).insert(entry.name);
        entries.push_back(entry);
    }
    // A file may not also be a folder that other entries go into.
    for (const ArchiveEntry& entry : entries)
        for (size_t slash = entry.name.find('/'); slash != std::string::npos;
             slash = entry.name.find('/', slash + 1))
            if (files.count(entry.name.substr(0, slash)))
                return "the archive holds '" + entry.name.substr(0, slash) + "' as file and folder";
    // Reached only when every entry passed and no prefix of a name is a file, as "a" or "a/b"
    // would be for "a/b/c".
    return {};
}

}  // namespace

// Refuses by character first, then splits on '/' and refuses any empty, "." or ".." part, which
// also catches "a//b" and a trailing slash. For example, "lib/x.so" gives "lib" and "x.so" and
// passes, while "lib/../x" stops at "..".
bool IsSafeEntryName(const std::string& name) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH || name[0] == '/') return false;
    for (char c : name)
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        // When no slash remains, npos as the length takes the rest of the name.
        const std::string part =
            name.substr(start, slash == std::string::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// Only a file whose whole name equals the first of EXECUTABLE_NAMES counts, so a copy inside a
// folder, such as "bin/" followed by that name, does not.
std::string UpdateArchive::InstallRefusal() const {
    for (const ArchiveEntry& entry : entries)
        if (!entry.directory && entry.name == EXECUTABLE_NAMES[0]) return {};
    return "the archive holds no 'Korvadin' at its top: the updater would put the old program "
           "back";
}

UpdateArchive UpdateArchive::Open(const std::string& path, const std::string& publicKeyHex,
                                  const std::string& runningVersion, const ArchiveLimits& limits) {
    std::vector<unsigned char> bytes;
    std::string error;
    if (!ReadWhole(path, limits.maxArchiveBytes, bytes, error)) return Refused(error);
    return FromBytes(std::move(bytes), publicKeyHex, runningVersion, limits);
}

UpdateArchive UpdateArchive::FromBytes(std::vector<unsigned char> bytes,
                                       const std::string& publicKeyHex,
                                       const std::string& runningVersion,
                                       const ArchiveLimits& limits) {
    // Checked again because FromBytes can be called directly with bytes that never passed
    // ReadWhole.
    if (bytes.size() > limits.maxArchiveBytes) return Refused("the archive is too large");
    const UpdateSignature::Result signature = UpdateSignature::Verify(bytes, publicKeyHex);
    if (!signature.ok) return Refused(signature.error);
    // The version is compared before the directory is parsed, so an older signed archive is
    // refused without its entries being read.
    if (!IsNewerVersion(signature.version, runningVersion))
        return Refused("the archive holds version " + signature.version +
                       ", which is not newer than " + runningVersion);
    // The directory is parsed only after the signature held.
    const ZipDirectory directory = ReadZipDirectory(bytes, limits.maxEntries);
    if (!directory.ok) return Refused(directory.error);
    UpdateArchive archive;
    archive.error = CheckEntries(directory.entries, limits, archive.entries);
    // Returns before version, bytes and limits are stored.
    if (!archive.ok()) return archive;
    archive.version = signature.version;
    archive.bytes = std::move(bytes);
    archive.limits = limits;
    return archive;
}
