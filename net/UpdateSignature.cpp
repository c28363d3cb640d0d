/*
 * Signs and verifies update archives with libsodium's Ed25519 detached signatures, kept in the ZIP
 * archive comment. Both sides build the same message through SignedMessage: a domain text, the
 * version, a zero byte, then every archive byte before the comment. Those bytes include the end
 * record, whose comment-length field Sign fills in before signing. Verify finds that record with
 * FindEndRecord, splits the comment into version and hex signature, and rebuilds the message. Each
 * function that calls the library checks Ready first.
 */
#include "net/UpdateSignature.h"

#include <cstring>
#include <sodium.h>

namespace UpdateSignature {

const char* const COMMENT_TAG = "KORVADIN-SIGNATURE 1 ";

namespace {

// Fixed size of the ZIP end-of-central-directory record; its last two bytes, at offsets 20 and 21,
// hold the comment length, little-endian.
constexpr size_t END_RECORD_BYTES = 22;
// The comment-length field is 16 bits, so a record cannot start more than this many bytes before
// the last possible start.
constexpr size_t MAX_COMMENT = 0xFFFF;
const unsigned char END_RECORD_MARK[4] = {'P', 'K', 5, 6};
// Keeps a signature made for anything else from being taken for an update's.
const char* const DOMAIN = "Korvadin update archive\n";

// The static is set on the first call only, so sodium_init runs once and its failure is
// remembered.
bool Ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Verify passes the comment start as length and Sign the whole archive, which has no comment yet,
// so both cover the same bytes. The zero byte keeps version "1.2" followed by bytes "3..." apart
// from version "1.23"; a version can never contain a zero byte.
std::vector<unsigned char> SignedMessage(const std::vector<unsigned char>& archive, size_t length,
                                         const std::string& version) {
    std::vector<unsigned char> message(DOMAIN, DOMAIN + std::strlen(DOMAIN));
    message.insert(message.end(), version.begin(), version.end());
    message.push_back(0);
    message.insert(message.end(), archive.begin(), archive.begin() + long(length));
    return message;
}

// Printable ASCII without space only, so the version cannot contain the space that ends it in the
// comment.
bool IsVersionText(const std::string& version) {
    if (version.empty() || version.size() > MAX_VERSION_LENGTH) return false;
    for (char c : version)
        if (c <= ' ' || c > '~') return false;
    return true;
}

Result Refused(const std::string& why) {
    Result result;
    result.error = why;
    return result;
}

}  // namespace

// Lower case, two digits per byte, high nibble first.
std::string ToHex(const unsigned char* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

// Needs exactly two digits per byte and accepts either case. On a bad digit it returns false with
// the earlier bytes already written.
bool FromHex(const std::string& hex, unsigned char* bytes, size_t size) {
    if (hex.size() != size * 2) return false;
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < size; ++i) {
        const int high = value(hex[2 * i]), low = value(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

// Scans backwards from the last place a record fits and takes the first signature whose comment
// length reaches exactly to the end. For example, a 100-byte archive with no comment has its
// record at 78, and 78 + 22 + 0 == 100.
long FindEndRecord(const std::vector<unsigned char>& archive) {
    if (archive.size() < END_RECORD_BYTES) return -1;
    const size_t last = archive.size() - END_RECORD_BYTES;
    const size_t first = last > MAX_COMMENT ? last - MAX_COMMENT : 0;
    // Runs from last down to first inclusive; testing before decrementing avoids wrapping when
    // first is 0.
    for (size_t at = last + 1; at-- > first;) {
        if (std::memcmp(&archive[at], END_RECORD_MARK, 4) != 0) continue;
        const size_t comment = archive[at + 20] | size_t(archive[at + 21]) << 8;
        if (at + END_RECORD_BYTES + comment == archive.size()) return long(at);
    }
    return -1;
}

// The key is checked before the archive, so a missing or bad key setting is reported for any
// archive.
Result Verify(const std::vector<unsigned char>& archive, const std::string& publicKeyHex) {
    if (!Ready()) return Refused("the signature library could not start");
    unsigned char key[PUBLIC_KEY_BYTES];
    if (publicKeyHex.empty()) return Refused("no update key is set");
    if (!FromHex(publicKeyHex, key, sizeof key))
        return Refused("the update key setting is not a key");
    const long end = FindEndRecord(archive);
    if (end < 0) return Refused("not a ZIP archive");
    const size_t commentStart = size_t(end) + END_RECORD_BYTES;
    const std::string comment(archive.begin() + long(commentStart), archive.end());
    const size_t tag = std::strlen(COMMENT_TAG);
    if (comment.compare(0, tag, COMMENT_TAG) != 0) return Refused("the archive is not signed");
    // The version is the text between the tag and the next space; everything after that space must
    // be exactly 128 hex digits.
    const size_t space = comment.find(' ', tag);
    if (space == std::string::npos) return Refused("the archive's signature is malformed");
    const std::string version = comment.substr(tag, space - tag);
    unsigned char signature[SIGNATURE_BYTES];
    if (!IsVersionText(version) || !FromHex(comment.substr(space + 1), signature, sizeof signature))
        return Refused("the archive's signature is malformed");
    // commentStart lies past the end record, so its comment-length field is covered by the
    // signature too.
    const std::vector<unsigned char> message = SignedMessage(archive, commentStart, version);
    if (crypto_sign_verify_detached(signature, message.data(), message.size(), key) != 0)
        return Refused("the archive's signature does not match");
    Result result;
    result.ok = true;
    result.version = version;
    return result;
}

std::vector<unsigned char> Sign(std::vector<unsigned char> zip, const std::string& version,
                                const unsigned char secretKey[SECRET_KEY_BYTES]) {
    const long end = FindEndRecord(zip);
    // The record must end the data exactly, which means its comment length is 0.
    if (!Ready() || end < 0 || size_t(end) + END_RECORD_BYTES != zip.size() ||
        !IsVersionText(version))
        return {};
    const std::string head = COMMENT_TAG + version + " ";
    // The length is written into the record before the message is built, so the bytes signed are
    // the bytes Verify will rebuild. At most 21 + 64 + 1 + 128 = 214, it fits the 16-bit field.
    const size_t commentLength = head.size() + 2 * SIGNATURE_BYTES;
    zip[size_t(end) + 20] = static_cast<unsigned char>(commentLength & 0xFF);
    zip[size_t(end) + 21] = static_cast<unsigned char>(commentLength >> 8);
    const std::vector<unsigned char> message = SignedMessage(zip, zip.size(), version);
    unsigned char signature[SIGNATURE_BYTES];
    crypto_sign_detached(signature, nullptr, message.data(), message.size(), secretKey);
    const std::string comment = head + ToHex(signature, sizeof signature);
    zip.insert(zip.end(), comment.begin(), comment.end());
    return zip;
}

void PublicKeyOf(const unsigned char secretKey[SECRET_KEY_BYTES],
                 unsigned char publicKey[PUBLIC_KEY_BYTES]) {
    if (Ready()) crypto_sign_ed25519_sk_to_pk(publicKey, secretKey);
}

void MakeKeyPair(unsigned char publicKey[PUBLIC_KEY_BYTES],
                 unsigned char secretKey[SECRET_KEY_BYTES]) {
    if (Ready()) crypto_sign_keypair(publicKey, secretKey);
}

}  // namespace UpdateSignature
