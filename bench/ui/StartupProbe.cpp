// The real program (host, services, migrations, windows, tray), timed from exec to the main window's
// first paint. It quits the normal way right after that paint (closing its database as the program
// does on quit) unless --stay is given.
//   rororoz-bench-startup --config DIR     runs on the configuration folder DIR/rororoz... (warm or
//                                          five-year: whatever DIR holds)
//   rororoz-bench-startup --fresh BASE     runs on a new empty folder under BASE each time
//   rororoz-bench-startup --make-history DIR
//                                          writes five years of heavy use into DIR's database and ends
// Prints "first-paint <realtime ns>" like the floor program.

#include "FirstPaint.h"
#include "FiveYearHistory.h"

#include "app/RororozApp.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "domain/DomainContext.h"
#include "domain/PetGrowth.h"
#include "persistence/Migrations.h"
#include "persistence/SqlService.h"
#include "persistence/SqliteStore.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* argumentAfter(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return nullptr;
}

bool hasArgument(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

int makeHistory(const char* base) {
    qputenv("XDG_CONFIG_HOME", QByteArray(base));
    const QString folder = rz::configDirectory();
    QDir().mkpath(folder);
    rz::SqlService service(folder, rz::appMigrations());
    rz::FixedClock clock(rz::bench::nowMs, rz::bench::zone);
    rz::SeededRandom random{7};
    rz::SqliteStore store(service, clock, QString::fromLatin1(rz::AppConfig::databaseUrl));
    rz::DomainContext ctx{store, clock, random};
    service.runSync([&] {
        rz::ensureStarterPets(ctx);
        rz::claimRandomPet(ctx);
        rz::bench::fillFiveYearHistory(store.database());
    });
    std::printf("five-year history written to %s\n", qPrintable(folder));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (const char* dir = argumentAfter(argc, argv, "--make-history"))
        return makeHistory(dir);
    if (const char* dir = argumentAfter(argc, argv, "--config"))
        qputenv("XDG_CONFIG_HOME", QByteArray(dir));
    if (const char* base = argumentAfter(argc, argv, "--fresh")) {
        std::string pattern = std::string(base) + "/fresh-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        qputenv("XDG_CONFIG_HOME", QByteArray(pattern.c_str()));
    }
    FirstPaintProbe probe(hasArgument(argc, argv, "--stay") ? FirstPaintProbe::After::Stay
                                                            : FirstPaintProbe::After::Quit);
    return rz::runRororoz(argc, argv, [&](QWidget& window) { window.installEventFilter(&probe); });
}
