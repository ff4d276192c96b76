/*
 * Builds the app's asset tree and its contact sheets from the folders named on the command line.
 * main reads the map, the garden plan and the glyph list first, then puts each piece of work into
 * a list as a closure that holds its own copies of what it needs. Two threads, the main one and a
 * helper, take jobs from that list through one atomic counter until it is used up. The helper
 * functions either add jobs or are the body of one, so they must not rely on another job having
 * run. A job's exception is kept as text and becomes exit status 1 after both threads are done.
 */
#include "AssetIo.h"
#include "Bundled.h"
#include "Chime.h"
#include "ContactSheet.h"
#include "FrameSets.h"
#include "GardenPainter.h"
#include "IconPainter.h"
#include "PetPainter.h"
#include "Silhouettes.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace rz::art;

namespace {

// Copied by value into the jobs, so a job never depends on the lifetime of main's object. The
// folders are joined with "/" and a fixed name.
struct Options {
    QString out;    // the asset tree
    QString source; // the repository: assets/, LICENSES/ and node_modules/
    QString fonts;  // the folder holding NotoSansCJK-Regular.ttc and -Bold.ttc
    QString lame;   // the MP3 encoder
};

const QColor kPage(0xff, 0xf3, 0xe3);

// Adds one job per species, so the two threads can draw different species at once. The lambda
// copies the loop variable because it runs long after this loop has ended.
void petsAndEggs(const Options& o, std::vector<std::function<void()>>& jobs) {
    for (Species s : kSpecies) {
        jobs.push_back([o, s] {
            const QString dir = o.out + "/images/" + speciesFolder(s) + "/";
            const QImage egg = eggPicture(s);
            writePng(egg, dir + "egg.png");
            writePng(egg, o.out + "/assets/sprites/eggs/" + speciesKey(s) + "/egg.png");
            Pose portrait;
            portrait.portrait = true;
            for (int stage = 1; stage <= 3; ++stage)
                writePng(petPicture(s, stage, portrait), dir + QStringLiteral("stage%1.png").arg(stage));
        });
    }
}

// Draws the pictures again instead of reading the files of petsAndEggs, because those jobs may
// still be running in the other thread.
void petSheet(const Options& o) {
    ContactSheet sheet(QStringLiteral("Pets: egg and three stages, at 256 px and 56 px"), kPage);
    for (Species s : kSpecies) {
        std::vector<QImage> row{eggPicture(s)};
        Pose portrait;
        portrait.portrait = true;
        for (int stage = 1; stage <= 3; ++stage)
            row.push_back(petPicture(s, stage, portrait));
        sheet.addRow(speciesKey(s), row, {256, 56});
    }
    writePng(sheet.render(), o.out + "/contact/pets.png");
}

void silhouetteSheet(const Options& o) {
    ContactSheet sheet(QStringLiteral("Silhouettes of the pet index at 160 px and 56 px"), kPage);
    std::vector<QImage> pictures;
    for (const Silhouette& s : silhouettes()) {
        writePng(s.picture, o.out + "/images/silhouette/" + s.file);
        pictures.push_back(s.picture);
    }
    // The split at index 5 must match the row titles: entries 0 to 4 go here, the rest into the
    // next row. Fewer than five silhouettes would put the iterator past the end.
    sheet.addRow(QStringLiteral("starters, ice dragon, rock monster"),
                 {pictures.begin(), pictures.begin() + 5}, {160, 56});
    sheet.addRow(QStringLiteral("shadow cat, droplet beast, flame lion, thunder, wind-wing bird"),
                 {pictures.begin() + 5, pictures.end()}, {160, 56});
    writePng(sheet.render(), o.out + "/contact/silhouettes.png");
}

void fonts(const Options& o) {
    // The SC face alone: the app registers one family and the habitat label font has its own name.
    const QByteArray regular =
        extractFace(readFile(o.fonts + "/NotoSansCJK-Regular.ttc"), QStringLiteral("Noto Sans CJK SC"));
    // The regular face and the licence go into two folders, the bold face only into fonts/.
    writeFile(o.out + "/fonts/NotoSansCJKsc-Regular.otf", regular);
    writeFile(o.out + "/assets/fonts/NotoSansCJKsc-Regular.otf", regular);
    writeFile(o.out + "/fonts/NotoSansCJKsc-Bold.otf",
              extractFace(readFile(o.fonts + "/NotoSansCJK-Bold.ttc"), QStringLiteral("Noto Sans CJK SC")));
    // The SIL Open Font License asks for its text and the faces' copyright notice with every copy.
    const QByteArray licence = readFile(o.source + "/LICENSES/OFL-1.1.txt");
    writeFile(o.out + "/fonts/OFL.txt", licence);
    writeFile(o.out + "/assets/fonts/OFL.txt", licence);
}

// Returns the names in file order, duplicates included. Lines are trimmed before the test, so an
// indented "# arrows" still counts as a comment, while a # later in a line stays part of the name.
QStringList glyphNames(const Options& o) {
    QStringList names;
    for (const QByteArray& line : readFile(o.source + "/assets/remixicon-names.txt").split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('#')))
            names << name;
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before QGuiApplication, which picks its platform plugin when constructed. With
    // "offscreen" the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"out", "Asset tree to write.", "dir"});
    parser.addOption({"source", "Repository root (assets/, node_modules/).", "dir"});
    parser.addOption({"fonts", "Folder of the Noto Sans CJK collections.", "dir"});
    parser.addOption({"lame", "MP3 encoder program.", "path", "lame"});
    parser.process(app);
    Options o{parser.value("out"), parser.value("source"), parser.value("fonts"), parser.value("lame")};
    // lame is not tested here because the parser gives it a default.
    if (o.out.isEmpty() || o.source.isEmpty() || o.fonts.isEmpty()) {
        std::fprintf(stderr, "artgen: --out, --source and --fonts are required\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();

    std::vector<std::function<void()>> jobs;
    try {
        // Inputs are read up front so a bad map or list fails before anything is drawn.
        const QByteArray mapJson = readFile(o.source + "/assets/mapdata_v2.json");
        const GardenMap map = parseMap(mapJson);
        const GardenPlan plan = parsePlan(readFile(o.source + "/assets/garden-plan.json"));
        const QStringList names = glyphNames(o);
        // The file is written from the bytes that were read, not from the parsed map, so its
        // formatting stays as it is in the source.
        jobs.push_back([o, map, plan, mapJson] {
            writeFile(o.out + "/assets/mapdata_v2.json", mapJson);
            writeGarden(o.out, map, plan);
        });
        jobs.push_back([o, names] { copyGlyphs(o.source + "/node_modules/remixicon", names, o.out); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    jobs.push_back([o] { fonts(o); });
    jobs.push_back([o] { writeChimeMp3(o.lame, o.out + "/assets/MyRingtone.mp3"); });
    jobs.push_back([o] { writeIcons(o.out); });
    jobs.push_back([o] { silhouetteSheet(o); });
    petsAndEggs(o, jobs);
    jobs.push_back([o] { petSheet(o); });
    for (const FrameSet& set : frameSets())
        jobs.push_back([o, set] { writeFrameSet(o.out, set); });

    // Two workers: every job writes its own files, so the order they run in does not change a byte.
    std::atomic<size_t> next{0};
    // Guards firstError alone. The job list needs no lock, since nothing is added to it once the
    // threads run.
    std::mutex errorLock;
    QString firstError;
    auto worker = [&] {
        // next++ hands each index to one thread only. With 3 jobs the threads share 0, 1 and 2,
        // then draw 3 and 4 and stop.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            // Caught per job, so one failure does not keep the remaining jobs from running. An
            // exception that left the helper's thread function would end the whole program.
            try {
                QElapsedTimer jobClock;
                jobClock.start();
                jobs[i]();
                if (qEnvironmentVariableIsSet("ARTGEN_TIMES"))
                    std::printf("artgen: job %zu took %.2f s\n", i, jobClock.elapsed() / 1000.0);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(errorLock);
                if (firstError.isEmpty())
                    firstError = QString::fromUtf8(e.what());
            }
        }
    };
    // The main thread is the second worker. The join must come before firstError is read below, as
    // that read takes no lock.
    std::thread helper(worker);
    worker();
    helper.join();
    if (!firstError.isEmpty()) {
        std::fprintf(stderr, "artgen: %s\n", qPrintable(firstError));
        return 1;
    }
    std::printf("artgen: %zu jobs in %.1f s\n", jobs.size(), clock.elapsed() / 1000.0);
    return 0;
}
