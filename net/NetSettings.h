#pragma once
// Where the update client connects, which key an update must be signed with,
// and the maker's web site: the maker's settings, read from "network.cfg"
// beside the program (lines "key = value"; a "#" at the start of a line or
// after a blank begins a comment; unknown keys and broken lines are ignored). Never from the working folder: whatever folder the program is
// started from must not decide where it connects or which archives it
// trusts. The updater, written out beside the program, reads the same file.
//
// Without a server line the client stays silent on the network; without a
// key line no update archive is accepted.

#include <string>

#include "engine/ExecutableFolder.h"

struct NetSettings {
    static const char* const FILE_NAME;  // "network.cfg"
    static constexpr int DEFAULT_PORT = 3000;
    static const char* const DEFAULT_WEB_SITE;

    std::string server;  // host name or IPv4 address; empty: none
    int port = DEFAULT_PORT;
    std::string publicKey;  // the maker's update signing key (Ed25519, hex)
    std::string webSite = DEFAULT_WEB_SITE;
    // The program's folder, which the settings were read from: the update
    // archive and the updater go there too.
    std::string folder = ExecutableFolder();

    // The settings beside the program.
    static NetSettings Load() { return Load(ExecutableFolder()); }
    // The settings of the program folder `folder`; defaults for whatever the
    // file does not give.
    static NetSettings Load(const std::string& folder);
    // Writes every value to `folder`'s file (tests set up a program folder).
    bool Save(const std::string& folder) const;
};
