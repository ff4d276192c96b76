// A child process of the start-up race test, not a test of its own: announces itself with a "ready-<pid>"
// file in the folder it is given, waits for the "go" file, then opens the folder's database through the
// SQL service as the application's start-up does. Exits with 0 when the database opened.

#include "persistence/Migrations.h"
#include "persistence/SqlService.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString dir = QFile::decodeName(argv[1]);
    QFile ready(dir + QStringLiteral("/ready-") + QString::number(QCoreApplication::applicationPid()));
    if (!ready.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot announce itself in %s\n", argv[1]);
        return 2;
    }
    ready.close();
    // All children start together, so that they race: a short poll keeps the start tight.
    while (!QFile::exists(dir + QStringLiteral("/go")))
        QThread::usleep(200);
    try {
        rz::SqlService service(dir, rz::appMigrations());
        service.runSync([&] { service.load(QStringLiteral("sqlite:zazazuv.db")); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
