#pragma once
// Unpacks a checked update archive into the program's folder as one step
// that either happens whole or not at all: every file is first written
// beside its place ("<name>.kvnew"), then the files are renamed into place,
// each replaced file kept as "<name>.kvold" until the end. A failure at any
// point puts every replaced file back and removes what was added.

#include <string>
#include <vector>

#include "net/UpdateArchive.h"

class ArchiveInstall {
public:
    // `folder` is the program's folder; nothing is written outside it.
    ArchiveInstall(const UpdateArchive& archive, const std::string& folder);
    // Rolls back unless Finish() ran.
    ~ArchiveInstall();
    ArchiveInstall(const ArchiveInstall&) = delete;
    ArchiveInstall& operator=(const ArchiveInstall&) = delete;

    // Unpacks and renames into place. On failure everything is rolled back
    // and `error` holds the message ("Can not create file '...'." or
    // "Can not read zip entry '...'.").
    bool Run();
    // Keeps the installed files and removes the replaced ones.
    void Finish();
    // Puts every replaced file back and removes the added ones.
    void Rollback();

    std::string error;

    // Tests make a chosen rename into place fail, to show the rollback.
    static void FailPlacingForTest(const std::string& name);

private:
    struct Placed {
        std::string target, kept;  // kept: the replaced file's backup, empty when none
    };

    bool Stage();
    bool Place();
    bool MakeFolders(const std::string& relative);
    bool CopyEntry(class wxZipInputStream& zip, const ArchiveEntry& entry);
    std::string PathOf(const std::string& relative) const;

    const UpdateArchive& archive;
    std::string folder;
    std::vector<std::string> createdFolders;
    std::vector<std::string> staged;  // relative names whose ".kvnew" file exists
    std::vector<Placed> placed;
    bool finished = false;
};
