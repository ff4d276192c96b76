// minisign public keys and signature files. The first byte chooses what the rest is read as.
#include "FuzzSupport.h"
#include "updates/MinisignVerifier.h"

#include <QFile>

namespace {

// A key of the right form (its bytes do not matter to the parser) and a small package.
const rz::MinisignPublicKey& fixedKey() {
    static const rz::MinisignPublicKey key = [] {
        rz::MinisignPublicKey k;
        k.keyId = {1, 2, 3, 4, 5, 6, 7, 8};
        k.key.fill(7);
        return k;
    }();
    return key;
}

QFile& package() {
    static QFile* file = [] {
        auto* f = new QFile(rz::fuzz::scratch() + QStringLiteral("/package.bin"));
        if (f->open(QIODevice::ReadWrite | QIODevice::Truncate))
            f->write("the package");
        return f;
    }();
    return *file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QByteArray text = rz::fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        (void)rz::MinisignPublicKey::fromText(text);
        break;
    case 1:
        (void)rz::MinisignPublicKey::fromBase64Line(text);
        break;
    default:
        (void)rz::verifyMinisign(package(), text, fixedKey(), 1 << 20);
    }
    return 0;
}
