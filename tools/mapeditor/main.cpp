// rororoz-mapeditor: the garden's map editor, a developer program.
//   rororoz-mapeditor                     the editor window, with the shipped map when it is found
//   rororoz-mapeditor --check FILE        imports FILE without a window: prints the import status and
//                                         exits 0, or prints the error on standard error and exits 1
//   rororoz-mapeditor --snapshot PNG [MAP]  draws the editor at 1920 × 1080 with the start-up map (or
//                                         MAP) to PNG, with the error dialog when the import fails

#include "MapEditorWindow.h"
#include "MapFile.h"
#include "core/AppPaths.h"
#include "core/UiLanguage.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QPainter>
#include <cstdio>
#include <cstring>

namespace {

void printLine(std::FILE* out, const QString& text) {
    std::fputs(text.toUtf8().constData(), out);
    std::fputc('\n', out);
}

int check(const QString& path) {
    const rz::mapeditor::ImportResult result = rz::mapeditor::importMapFile(path);
    if (!result.ok) {
        printLine(stderr, result.error);
        return 1;
    }
    printLine(stdout, result.status());
    return 0;
}

void useBundledFont(QApplication& app) {
    const int id =
        QFontDatabase::addApplicationFont(rz::assetPath(QStringLiteral("fonts/NotoSansCJKsc-Regular.otf")));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return; // the system's fonts serve
    QFont font(families.first());
    font.setPixelSize(15);
    app.setFont(font);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--check") == 0) {
        if (argc != 3) {
            std::fputs("usage: rororoz-mapeditor --check FILE\n", stderr);
            return 2;
        }
        return check(QString::fromLocal8Bit(argv[2]));
    }
    const bool snapshot = argc >= 2 && std::strcmp(argv[1], "--snapshot") == 0;
    if (snapshot && argc != 3 && argc != 4) {
        std::fputs("usage: rororoz-mapeditor --snapshot PNG [MAP]\n", stderr);
        return 2;
    }
    if (snapshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!snapshot && argc > 1) {
        std::fputs("usage: rororoz-mapeditor [--check FILE | --snapshot PNG]\n", stderr);
        return 2;
    }

    QApplication app(argc, argv);
    useBundledFont(app);
    rz::setUpUiLanguage();
    rz::mapeditor::MapEditorWindow window;
    // The full design space when the screen has room for it; zooming out shows it on smaller ones.
    if (!snapshot)
        window.fitIntoScreen();
    window.show();
    const QString map =
        snapshot && argc == 4 ? QString::fromLocal8Bit(argv[3]) : rz::mapeditor::startupMapPath();
    if (!map.isEmpty())
        window.importFrom(map);
    if (snapshot) {
        QCoreApplication::processEvents();
        QPixmap shot = window.grab();
        if (auto* error = window.findChild<QDialog*>(QStringLiteral("ErrorDialog"));
            error && error->isVisible()) {
            QPainter painter(&shot);
            painter.fillRect(shot.rect(), QColor(0, 0, 0, 60));
            painter.drawPixmap(window.mapFromGlobal(error->pos()), error->grab());
        }
        const QString out = QString::fromLocal8Bit(argv[2]);
        if (!shot.save(out)) {
            printLine(stderr, QStringLiteral("cannot write %1").arg(out));
            return 1;
        }
        printLine(stdout, out);
        return 0;
    }
    return app.exec();
}
