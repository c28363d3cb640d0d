#pragma once
// The maker's signature on an update archive. The archive is an ordinary ZIP
// file; its archive comment carries "KORVADIN-SIGNATURE 1 <version> <hex>",
// an Ed25519 signature over the version and every byte of the archive before
// the comment. So the server's answers stay as they are, a changed byte
// breaks the signature, and an older signed archive cannot be passed off as
// a newer version.

#include <cstdint>
#include <string>
#include <vector>

namespace UpdateSignature {

constexpr size_t PUBLIC_KEY_BYTES = 32;
constexpr size_t SECRET_KEY_BYTES = 64;
constexpr size_t SIGNATURE_BYTES = 64;
constexpr size_t MAX_VERSION_LENGTH = 64;

extern const char* const COMMENT_TAG;  // "KORVADIN-SIGNATURE 1 "

struct Result {
    bool ok = false;
    std::string error;    // why the archive was refused
    std::string version;  // the version the maker signed
};

// Checks the signature of `archive` with the hex public key.
Result Verify(const std::vector<unsigned char>& archive, const std::string& publicKeyHex);

// Signs a ZIP archive that has no archive comment yet: returns the archive
// with the signature comment added. Empty when `zip` has no plain end record.
std::vector<unsigned char> Sign(std::vector<unsigned char> zip, const std::string& version,
                                const unsigned char secretKey[SECRET_KEY_BYTES]);

// A fresh key pair (tests and the maker's signing).
void MakeKeyPair(unsigned char publicKey[PUBLIC_KEY_BYTES],
                 unsigned char secretKey[SECRET_KEY_BYTES]);

// The public key that belongs to a secret key.
void PublicKeyOf(const unsigned char secretKey[SECRET_KEY_BYTES],
                 unsigned char publicKey[PUBLIC_KEY_BYTES]);

std::string ToHex(const unsigned char* bytes, size_t size);
bool FromHex(const std::string& hex, unsigned char* bytes, size_t size);

// Where the archive's end record starts, or -1 when there is none that ends
// exactly with its comment at the end of the data.
long FindEndRecord(const std::vector<unsigned char>& archive);

}  // namespace UpdateSignature
