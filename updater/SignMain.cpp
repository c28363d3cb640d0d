// korvadin-sign: the maker's tool for publishing an update. It makes the
// maker's key pair and signs an update archive for a version, with the very
// signature the program and the updater check before they install.
//
//   korvadin-sign keygen SECRET-KEY-FILE
//       makes a key pair; the secret key goes to the new file (readable by
//       its owner only), the line for "network.cfg" is printed.
//   korvadin-sign sign SECRET-KEY-FILE VERSION ARCHIVE [SIGNED-ARCHIVE]
//       signs the ZIP archive ARCHIVE for VERSION, in place or into
//       SIGNED-ARCHIVE, after checking that the program would accept it.

#include "net/UpdateArchive.h"
#include "net/UpdateSignature.h"
#include "net/WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace UpdateSignature;

int Usage() {
    std::fprintf(stderr,
                 "usage: korvadin-sign keygen SECRET-KEY-FILE\n"
                 "       korvadin-sign sign SECRET-KEY-FILE VERSION ARCHIVE [SIGNED-ARCHIVE]\n");
    return 2;
}

int Fail(const std::string& text) {
    std::fprintf(stderr, "korvadin-sign: %s\n", text.c_str());
    return 1;
}

bool ReadBytes(const std::string& path, std::vector<unsigned char>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Writes beside the target and renames, so a failed write leaves no half file.
bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes, int mode,
                bool replace) {
    const std::string part = path + ".part";
    ::unlink(part.c_str());
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    bool placed = false;
    if (written && closed)
        placed = replace ? std::rename(part.c_str(), path.c_str()) == 0
                         : ::link(part.c_str(), path.c_str()) == 0;
    ::unlink(part.c_str());
    return placed;
}

int MakeKeys(const std::string& secretPath) {
    unsigned char publicKey[PUBLIC_KEY_BYTES], secretKey[SECRET_KEY_BYTES];
    MakeKeyPair(publicKey, secretKey);
    const std::string text = ToHex(secretKey, sizeof secretKey) + "\n";
    // Never over a key that exists: it may be the one the installed programs trust.
    if (!WriteBytes(secretPath, std::vector<unsigned char>(text.begin(), text.end()), 0600, false))
        return Fail("cannot create the secret key file '" + secretPath + "' (" +
                    (errno == EEXIST ? "it exists already" : std::strerror(errno)) + ")");
    std::printf("Secret key written to %s - keep it safe and private.\n", secretPath.c_str());
    std::printf("Put this line into network.cfg beside the program:\n");
    std::printf("publicKey = %s\n", ToHex(publicKey, sizeof publicKey).c_str());
    return 0;
}

bool ReadSecretKey(const std::string& path, unsigned char secretKey[SECRET_KEY_BYTES]) {
    std::vector<unsigned char> bytes;
    if (!ReadBytes(path, bytes)) return false;
    std::string text(bytes.begin(), bytes.end());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return FromHex(text, secretKey, SECRET_KEY_BYTES);
}

int SignArchive(const std::string& secretPath, const std::string& version,
                const std::string& archivePath, const std::string& outputPath) {
    unsigned char secretKey[SECRET_KEY_BYTES];
    if (!ReadSecretKey(secretPath, secretKey))
        return Fail("'" + secretPath + "' holds no secret key made by 'korvadin-sign keygen'");
    std::vector<unsigned char> zip;
    if (!ReadBytes(archivePath, zip)) return Fail("cannot read '" + archivePath + "'");
    const std::vector<unsigned char> signedZip = Sign(zip, version, secretKey);
    if (signedZip.empty())
        return Fail("cannot sign '" + archivePath +
                    "': it must be a ZIP archive without an archive comment (not signed "
                    "already), and the version a word of printable characters");

    // What the program will check, checked here first: a maker never
    // publishes an archive that every program refuses.
    unsigned char publicKey[PUBLIC_KEY_BYTES];
    PublicKeyOf(secretKey, publicKey);
    const UpdateArchive check =
        UpdateArchive::FromBytes(signedZip, ToHex(publicKey, sizeof publicKey), "");
    if (!check.ok()) return Fail("the program would refuse this archive: " + check.error);
    if (!check.InstallRefusal().empty()) return Fail(check.InstallRefusal());

    if (!WriteBytes(outputPath, signedZip, 0644, true))
        return Fail("cannot write '" + outputPath + "'");
    std::printf("Signed %s for version %s with the key\npublicKey = %s\n", outputPath.c_str(),
                version.c_str(), ToHex(publicKey, sizeof publicKey).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "keygen") == 0) return MakeKeys(argv[2]);
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "sign") == 0)
        return SignArchive(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : argv[4]);
    return Usage();
}
