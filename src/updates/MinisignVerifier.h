#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <array>
#include <optional>

namespace rz {

// A minisign public key (Ed25519 with its 8-byte key id).
struct MinisignPublicKey {
    std::array<unsigned char, 8> keyId{};
    std::array<unsigned char, 32> key{};

    // From the two-line public key file text (untrusted comment, then the key in Base64).
    static std::optional<MinisignPublicKey> fromText(const QByteArray& text, QString* error = nullptr);
    // From that text Base64-encoded into one line, as the build settings carry it.
    static std::optional<MinisignPublicKey> fromBase64Line(const QByteArray& line, QString* error = nullptr);
};

// Checks a file against a minisign signature file (its four-line text): the key id must be ours, the
// signature must verify (over the BLAKE2b-512 hash for the prehashed form, over the whole file for the
// legacy form), and the global signature must cover the trusted comment. Returns the cause, or an
// empty text when the file is authentic. Reads the file in pieces; call it off the UI thread.
QString verifyMinisignFile(const QString& path, const QByteArray& signatureText, const MinisignPublicKey& key,
                           qint64 maxLegacyBytes);
// The same for a file already open for reading, read from its start; what is then unpacked or run must
// be read from this same open file, never reopened by name.
QString verifyMinisign(QFile& file, const QByteArray& signatureText, const MinisignPublicKey& key,
                       qint64 maxLegacyBytes);

} // namespace rz
