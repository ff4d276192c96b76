// Measures the trim of every species' pictures in an images folder with the app's own code and writes
// them to one file the app reads at start-up ("images/trims.txt"), so showing a pet reads only its own
// picture instead of every stage picture of its species.
//   rororoz_pet_trims IMAGES_DIR OUT_FILE

#include "ui/common/Pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IMAGES_DIR OUT_FILE\n", argv[0]);
        return 2;
    }
    const QDir images(QString::fromLocal8Bit(argv[1]));
    QByteArray text;
    for (const QString& name : images.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!images.exists(name + QStringLiteral("/egg.png")))
            continue;
        text += rz::Pictures::formatCrop(QStringLiteral("/images/") + name,
                                         rz::Pictures::measureCrop(images.filePath(name)));
    }
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
