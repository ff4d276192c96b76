/*
 * Parses minisign public keys and checks a file's bytes against a minisign signature text with
 * libsodium. Keys and signatures pass through the same line splitter and strict Base64 decoder, so
 * a wrong line count, length or algorithm tag is refused before any signature is verified. The
 * overload taking a path just opens the file and hands it to the one taking an open QFile. That
 * one checks format, key id, file signature and then the signature over the trusted comment; an
 * empty string comes back only when all of them pass.
 */
#include "updates/MinisignVerifier.h"

#include <QFile>
#include <QList>
#include <sodium.h>

namespace rz {

namespace {

// Two bytes of algorithm tag, 8 of key id, then the 32-byte key: 42 bytes in all, so the key
// starts at offset 10.
constexpr qsizetype keyBlobSize = 2 + 8 + 32;
// The same head of 10 bytes, followed by the 64-byte signature: 74 bytes.
constexpr qsizetype signatureBlobSize = 2 + 8 + crypto_sign_BYTES;

// "a\r\nb\r\n" splits into "a\r", "b\r" and "", and comes out as the two lines "a" and "b". Empty
// lines before the last text line are kept and make the callers' exact line counts fail.
QList<QByteArray> textLines(const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QByteArray> strictBase64(const QByteArray& text) {
    // Whitespace around the text is forgiven; any other foreign character aborts the decoding,
    // where Qt's default would skip it.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

bool sodiumReady() {
    // The static runs sodium_init once, even with several threads. It returns 1 when the library
    // was already initialised, so only a negative value is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::optional<MinisignPublicKey> MinisignPublicKey::fromText(const QByteArray& text, QString* error) {
    auto fail = [error](const char* why) -> std::optional<MinisignPublicKey> {
        if (error)
            *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    const QList<QByteArray> lines = textLines(text);
    // The count is tested first, so that lines[0] and lines[1] exist.
    if (lines.size() != 2 || !lines[0].startsWith("untrusted comment:"))
        return fail("The public key is not a minisign public key file.");
    const std::optional<QByteArray> blob = strictBase64(lines[1]);
    // The exact size keeps the two fixed-offset copies below inside the blob.
    if (!blob || blob->size() != keyBlobSize || !blob->startsWith("Ed"))
        return fail("The public key is not an Ed25519 minisign key.");
    MinisignPublicKey key;
    std::copy_n(blob->constData() + 2, 8, key.keyId.begin());
    std::copy_n(blob->constData() + 10, 32, key.key.begin());
    return key;
}

std::optional<MinisignPublicKey> MinisignPublicKey::fromBase64Line(const QByteArray& line, QString* error) {
    // The key is encoded twice: this decodes the whole two-line text, and fromText then decodes
    // its second line.
    const std::optional<QByteArray> text = strictBase64(line);
    if (!text) {
        if (error)
            *error = QStringLiteral("The public key is not Base64.");
        return std::nullopt;
    }
    return fromText(*text, error);
}

QString verifyMinisignFile(const QString& path, const QByteArray& signatureText, const MinisignPublicKey& key,
                           qint64 maxLegacyBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The downloaded package cannot be read: ") + file.errorString();
    return verifyMinisign(file, signatureText, key, maxLegacyBytes);
}

QString verifyMinisign(QFile& file, const QByteArray& signatureText, const MinisignPublicKey& key,
                       qint64 maxLegacyBytes) {
    if (!sodiumReady())
        return QStringLiteral("The signature library could not start.");
    const QList<QByteArray> lines = textLines(signatureText);
    // An empty signature text gives no lines at all and stops at the count, before any line is
    // indexed.
    if (lines.size() != 4 || !lines[0].startsWith("untrusted comment:") ||
        !lines[2].startsWith("trusted comment: "))
        return QStringLiteral("The signature is not a minisign signature.");
    const std::optional<QByteArray> blob = strictBase64(lines[1]);
    const std::optional<QByteArray> global = strictBase64(lines[3]);
    if (!blob || blob->size() != signatureBlobSize || !global || global->size() != crypto_sign_BYTES)
        return QStringLiteral("The signature is not a minisign signature.");
    // The case of the second letter selects the form: "ED" signs a hash of the file, "Ed" the file
    // itself.
    const bool prehashed = blob->startsWith("ED");
    if (!prehashed && !blob->startsWith("Ed"))
        return QStringLiteral("The signature uses an unknown algorithm.");
    // The id only names a wrong key early and clearly; the proof is the signature check below.
    if (!std::equal(key.keyId.begin(), key.keyId.end(),
                    reinterpret_cast<const unsigned char*>(blob->constData()) + 2))
        return QStringLiteral("The package was signed with another key.");
    const auto* signature = reinterpret_cast<const unsigned char*>(blob->constData()) + 10;

    // The caller may have read from the file already, and the hash must begin at its first byte.
    if (!file.seek(0))
        return QStringLiteral("The downloaded package cannot be read: ") + file.errorString();
    bool valid = false;
    if (prehashed) {
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
        // Pieces of 64 KiB keep memory use flat for a file of any size. The buffer may start
        // uninitialised because only the n bytes just read are hashed.
        QByteArray chunk(1 << 16, Qt::Uninitialized);
        for (;;) {
            const qint64 n = file.read(chunk.data(), chunk.size());
            if (n < 0)
                return QStringLiteral("The downloaded package cannot be read: ") + file.errorString();
            if (n == 0)
                break;
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(chunk.constData()),
                                      static_cast<unsigned long long>(n));
        }
        unsigned char digest[crypto_generichash_BYTES_MAX];
        crypto_generichash_final(&state, digest, sizeof digest);
        valid = crypto_sign_verify_detached(signature, digest, sizeof digest, key.key.data()) == 0;
    } else {
        // The limit applies to this form alone, which needs all the bytes at once; the hashed form
        // has no size limit here.
        if (file.size() > maxLegacyBytes)
            return QStringLiteral("The downloaded package is too large to check.");
        // The legacy form signs the whole file at once: map it rather than copy it into memory.
        const qint64 size = file.size();
        // An empty file is not mapped. It is checked as a message of length zero, with `empty`
        // lending a pointer that is not null.
        uchar* data = size > 0 ? file.map(0, size) : nullptr;
        if (size > 0 && !data)
            return QStringLiteral("The downloaded package cannot be read: ") + file.errorString();
        static const unsigned char empty = 0;
        valid = crypto_sign_verify_detached(signature, data ? data : &empty,
                                            static_cast<unsigned long long>(size), key.key.data()) == 0;
        if (data)
            file.unmap(data);
    }
    if (!valid)
        return QStringLiteral("The package signature does not match its contents.");

    // The trusted comment is bound to the signature by a second signature over both.
    QByteArray globalMessage = QByteArray(reinterpret_cast<const char*>(signature), crypto_sign_BYTES) +
                               lines[2].mid(int(sizeof("trusted comment: ")) - 1);
    // The message is the 64 signature bytes, without tag and key id, then the comment text after
    // its 17-character prefix (sizeof counts the closing zero, hence the - 1). "trusted comment:
    // v2" thus gives 66 bytes.
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->constData()),
                                    reinterpret_cast<const unsigned char*>(globalMessage.constData()),
                                    static_cast<unsigned long long>(globalMessage.size()),
                                    key.key.data()) != 0)
        return QStringLiteral("The trusted comment of the signature has been altered.");
    return QString();
}

} // namespace rz
