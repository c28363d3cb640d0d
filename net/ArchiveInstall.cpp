/*
 * Installs a checked update archive in two phases. Stage unpacks each listed zip entry into a
 * ".kvnew" file beside its target, making folders as needed. Place then renames each one over its
 * target, first moving any existing file aside to ".kvold". createdFolders, staged and placed
 * record every change, so Rollback can undo them in reverse order. Run calls Stage and then Place
 * and rolls back on any failure; the caller then calls Finish to drop the backups, and otherwise
 * the destructor rolls back.
 */
#include "net/ArchiveInstall.h"

#include "net/WriteAll.h"

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

namespace {

const char* const STAGED_SUFFIX = ".kvnew";
const char* const KEPT_SUFFIX = ".kvold";
constexpr size_t COPY_PIECE = 64 * 1024;

// Set only through FailPlacingForTest; Place fails the rename of the entry whose name equals it.
std::string& FailingName() {
    static std::string name;
    return name;
}

std::string CannotCreate(const std::string& name) {
    return "Can not create file '" + name + "'.";
}

std::string CannotOpenArchive() {
    return "Can not open file '" + std::string(UpdateArchive::FILE_NAME) + "'.";
}

std::string CannotRead(const std::string& name) {
    return "Can not read zip entry '" + name + "'.";
}

// lstat does not follow links, so a dangling symbolic link still counts as existing.
bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

void ArchiveInstall::FailPlacingForTest(const std::string& name) {
    FailingName() = name;
}

ArchiveInstall::ArchiveInstall(const UpdateArchive& a, const std::string& f)
    : archive(a), folder(f) {}

ArchiveInstall::~ArchiveInstall() {
    if (!finished) Rollback();
}

std::string ArchiveInstall::PathOf(const std::string& relative) const {
    return folder + "/" + relative;
}

bool ArchiveInstall::Run() {
    if (!archive.ok()) {
        error = CannotOpenArchive();
        return false;
    }
    if (Stage() && Place()) return true;
    Rollback();
    return false;
}

// Only folders this call creates are recorded, so Rollback never removes a folder that was already
// there.
bool ArchiveInstall::MakeFolders(const std::string& relative) {
    // Every part must be a real folder inside the program's folder: a link
    // on the way could lead the files out of it.
    for (size_t slash = 0; slash != std::string::npos;) {
        // Checks each prefix in turn: for "a/b/c" the searches from 1, 2 and 4 give "a", "a/b" and
        // then, at npos, "a/b/c", which ends the loop.
        slash = relative.find('/', slash + 1);
        const std::string path = PathOf(relative.substr(0, slash));
        struct stat info;
        if (::lstat(path.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return false;
            continue;
        }
        if (::mkdir(path.c_str(), 0755) != 0) return false;
        createdFolders.push_back(path);
    }
    return true;
}

bool ArchiveInstall::CopyEntry(wxZipInputStream& zip, const ArchiveEntry& entry) {
    const size_t slash = entry.name.rfind('/');
    if (slash != std::string::npos && !MakeFolders(entry.name.substr(0, slash))) {
        error = CannotCreate(entry.name);
        return false;
    }
    const std::string stagePath = PathOf(entry.name) + STAGED_SUFFIX;
    ::unlink(stagePath.c_str());
    const int fd = ::open(stagePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          entry.executable ? 0755 : 0644);
    if (fd < 0) {
        error = CannotCreate(entry.name);
        return false;
    }
    // Recorded before any byte is written, so a partly written file is still removed on rollback.
    staged.push_back(entry.name);
    std::unique_ptr<char[]> piece(new char[COPY_PIECE]);
    uint64_t written = 0;
    bool good = true;
    while (good) {
        // Reads up to 64 KiB at a time; a read of zero bytes ends the entry.
        zip.Read(piece.get(), COPY_PIECE);
        const size_t got = zip.LastRead();
        if (got == 0) break;
        written += got;
        // The directory's size is the bound: an entry that unpacks to more
        // than it declared is not what the maker signed off on.
        if (written > entry.size)
            good = false;
        else
            good = WriteAll(fd, piece.get(), got);
    }
    // Reaching the end of the entry sets EOF, which counts as a clean read.
    const bool readFine =
        zip.GetLastError() == wxSTREAM_EOF || zip.GetLastError() == wxSTREAM_NO_ERROR;
    // The mode asked for at creation is narrowed by the umask; set it exactly.
    ::fchmod(fd, entry.executable ? 0755 : 0644);
    const bool closed = ::close(fd) == 0;
    // written != entry.size also catches an entry that unpacks to less than the directory
    // declared.
    if (!good || !readFine || written != entry.size) {
        error = CannotRead(entry.name);
        return false;
    }
    if (!closed) {
        error = CannotCreate(entry.name);
        return false;
    }
    return true;
}

bool ArchiveInstall::Stage() {
    // Each pointer is set to null once its entry is used, so a name that appears twice in the zip
    // fails the second time.
    std::map<std::string, const ArchiveEntry*> byName;
    for (const ArchiveEntry& entry : archive.entries) byName[entry.name] = &entry;

    wxMemoryInputStream memory(archive.bytes.data(), archive.bytes.size());
    wxZipInputStream zip(memory);
    if (!zip.IsOk()) {
        error = CannotOpenArchive();
        return false;
    }
    size_t seen = 0;
    while (true) {
        std::unique_ptr<wxZipEntry> zipEntry(zip.GetNextEntry());
        if (!zipEntry) break;
        // Folder entries end in "/" in the zip; the slash is dropped so they match the checked
        // names.
        std::string name = zipEntry->GetInternalName().ToStdString(wxConvUTF8);
        if (!name.empty() && name.back() == '/') name.pop_back();
        const auto found = byName.find(name);
        // Only the checked entries, each once.
        if (found == byName.end() || !found->second) {
            error = CannotRead(name);
            return false;
        }
        const ArchiveEntry& entry = *found->second;
        found->second = nullptr;
        ++seen;
        if (entry.directory) {
            if (!MakeFolders(entry.name)) {
                error = CannotCreate(entry.name);
                return false;
            }
        } else if (!CopyEntry(zip, entry)) {
            return false;
        }
    }
    // seen counts distinct matched entries, so a checked entry that is absent from the zip makes
    // this smaller.
    if (seen != archive.entries.size()) {
        error = CannotOpenArchive();
        return false;
    }
    return true;
}

bool ArchiveInstall::Place() {
    const std::vector<std::string> names = staged;
    for (const std::string& name : names) {
        const std::string target = PathOf(name);
        Placed step{target, {}};
        struct stat info;
        // A folder is never replaced by a file: it may hold the user's files.
        if (::lstat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            error = CannotCreate(name);
            return false;
        }
        if (Exists(target)) {
            step.kept = target + KEPT_SUFFIX;
            ::unlink(step.kept.c_str());
            if (std::rename(target.c_str(), step.kept.c_str()) != 0) {
                error = CannotCreate(name);
                return false;
            }
        }
        // Pushed before the rename, so that if the rename fails, Rollback still moves the kept
        // file back.
        placed.push_back(step);
        if (name == FailingName() ||
            std::rename((target + STAGED_SUFFIX).c_str(), target.c_str()) != 0) {
            error = CannotCreate(name);
            return false;
        }
    }
    // Every ".kvnew" has been renamed by now, so Rollback has no staged files left to delete.
    staged.clear();
    return true;
}

void ArchiveInstall::Rollback() {
    for (auto step = placed.rbegin(); step != placed.rend(); ++step) {
        // A step whose staged file is still there was not renamed yet: the
        // old file is still (or again) under its name.
        if (!Exists(step->target + STAGED_SUFFIX)) ::unlink(step->target.c_str());
        // Moves the backup back under the target's name.
        if (!step->kept.empty()) std::rename(step->kept.c_str(), step->target.c_str());
    }
    placed.clear();
    for (const std::string& name : staged) ::unlink((PathOf(name) + STAGED_SUFFIX).c_str());
    staged.clear();
    for (auto made = createdFolders.rbegin(); made != createdFolders.rend(); ++made)
        ::rmdir(made->c_str());  // only when empty: files of the user stay
    createdFolders.clear();
    // Stops the destructor from rolling back a second time.
    finished = true;
}

// Only the ".kvold" backups are deleted; clearing createdFolders keeps the new folders.
void ArchiveInstall::Finish() {
    for (const Placed& step : placed)
        if (!step.kept.empty()) ::unlink(step.kept.c_str());
    placed.clear();
    createdFolders.clear();
    finished = true;
}
