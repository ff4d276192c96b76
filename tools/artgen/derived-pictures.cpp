// Works out, once when the assets are built, what the app would otherwise derive from its pictures at
// every start, with the app's own code, and writes it beside them:
//   images/trims.txt        the trim of every species' pictures (one square per species), so showing a
//                           pet reads only its own picture instead of every stage picture of its species
//   images/logo-v2-48.png   the rail's logo at its size on a normal and a double-density screen, so the
//   images/logo-v2-96.png   start decodes a small picture instead of scaling the large one
//   rororoz_derived_pictures IMAGES_DIR

#include "ui/common/Pictures.h"
#include "ui/shell/NavRail.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <cstdio>

namespace {

bool write(const QString& path, const QByteArray& bytes) {
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s IMAGES_DIR\n", argv[0]);
        return 2;
    }
    const QDir images(QString::fromLocal8Bit(argv[1]));
    QByteArray trims;
    for (const QString& name : images.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!images.exists(name + QStringLiteral("/egg.png")))
            continue;
        trims += rz::Pictures::formatCrop(QStringLiteral("/images/") + name,
                                          rz::Pictures::measureCrop(images.filePath(name)));
    }
    if (!write(images.filePath(QStringLiteral("trims.txt")), trims))
        return 1;
    const QImage logo = rz::Pictures::read(images.filePath(QStringLiteral("logo-v2.png")));
    if (logo.isNull()) {
        std::fprintf(stderr, "cannot read the logo in %s\n", argv[1]);
        return 1;
    }
    for (const int ratio : {1, 2}) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !rz::NavRail::scaleLogo(logo, ratio).save(&buffer, "png") ||
            !write(images.filePath(rz::NavRail::scaledLogoName(ratio)), png))
            return 1;
    }
    return 0;
}
