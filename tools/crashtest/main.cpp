// rororoz-crashtest [--kills N] [--seed S] [--thoughts N] [--dir D]
//
// Kills a child process with SIGKILL at random moments while it works on a database, then checks the
// file: integrity_check is "ok", every operation the child reported finished is there, the schema is
// at one whole version, the inbox order is either untouched or fully numbered, and the application's
// own start-up (migrations and store initialisation) succeeds on it. One kill in four hits the
// migration of a large version-1 database instead of everyday operations.
//
// Exit status 0 when every kill was survived.

#include "core/Clock.h"
#include "core/Random.h"
#include "domain/DailyReviewService.h"
#include "domain/FocusSessions.h"
#include "domain/PetGrowth.h"
#include "domain/ThoughtInbox.h"
#include "persistence/Migrations.h"
#include "persistence/SqlService.h"
#include "persistence/SqliteStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <optional>
#include <random>
#include <signal.h>

using namespace rz;

namespace {

const QString url = QStringLiteral("sqlite:zazazuv.db");

// A line is a promise that checkFile holds the database to, so it is printed only after the
// operation has returned. The flush matters: SIGKILL discards what is still in the stdio buffer,
// while bytes already in the pipe can be read after the child's death.
void report(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Everyday use, as fast as it goes, reporting each operation once it has returned.
int childOperations(const QString& dir, quint64 seed) {
    SqlService service(dir, appMigrations());
    SqliteStore store(service, SystemClock::instance(), url);
    SeededRandom random(seed);
    DomainContext ctx{store, SystemClock::instance(), random};
    // Chooses the operations, apart from the generator that the domain code draws from, so the
    // domain's own draws do not shift the sequence of choices.
    std::mt19937_64 pick(seed);
    // Runs before "ready", so the parent's delay starts after the initialisation and the kill
    // falls among the operations.
    service.runSync([&] { store.ensureInitialized(); });
    report("ready");
    // Has no way out of its own: the parent's kill ends this process.
    for (;;) {
        service.runSync([&] {
            try {
                // Looked up anew in each round, because it decides which of the operations below
                // make sense. Its id is also what gets reported once the session is no longer the
                // running one.
                const std::optional<SessionRecord> running = getRunningSession(ctx);
                // Cases 0 and 1 share a branch, so about a quarter of the rounds start a session
                // or, if one is running, complete it.
                switch (pick() % 8) {
                case 0:
                case 1:
                    if (!running) {
                        const SessionRecord s = startFocusSession(ctx, 25);
                        report("started " + QByteArray::number(s.id));
                    } else {
                        const TodaySnapshot today = loadTodaySnapshot(ctx);
                        // The session is completed with 25 * 60000 = 1500000, the full 25 minutes
                        // in milliseconds, although it has been running only for moments.
                        completeFocusSession(
                            ctx, makeCompletionInput(today.completedPomodoroCount, 0, 0, 25 * 60000, true));
                        report("completed " + QByteArray::number(running->id));
                    }
                    break;
                case 2:
                    if (running) {
                        interruptFocusSession(ctx, QStringLiteral("external"), QStringLiteral("phone"));
                        report("interrupted " + QByteArray::number(running->id));
                    }
                    break;
                case 3:
                    if (running)
                        report("thought " +
                               QByteArray::number(addInboxItem(ctx, QStringLiteral("buy milk")).id));
                    break;
                case 4: {
                    const auto items = listInboxItems(ctx);
                    if (!items.empty()) {
                        const qint64 id = items[pick() % items.size()].id;
                        completeInboxItem(ctx, id);
                        report("ticked " + QByteArray::number(id));
                    }
                    break;
                }
                case 5: {
                    // Inserting at the front reverses the current order: a list 1, 2, 3 is handed
                    // over as 3, 2, 1. With two or more items each reorder therefore asks for a
                    // real change.
                    std::vector<qint64> ids;
                    for (const ThoughtRecord& t : listInboxItems(ctx))
                        ids.insert(ids.begin(), t.id);
                    reorderInboxItems(ctx, ids);
                    // Carries no id, and checkFile has no query for it. It only counts as a
                    // reported operation.
                    report("reordered");
                    break;
                }
                case 6:
                    submitDailyReview(ctx, QStringLiteral("a good day"));
                    // The date key is what checkFile looks for in reflections.date.
                    report("review " + todayKey(ctx.clock).toLatin1());
                    break;
                // Claims pets until there are two unlocked ones, then switches the displayed pet
                // between them. A claim that returns no pet reports nothing.
                default: {
                    const auto pets = listUnlockedPets(ctx);
                    if (pets.size() > 1) {
                        const qint64 id = pets[pick() % pets.size()].id;
                        chooseDisplayPet(ctx, id);
                        report("chose " + QByteArray::number(id));
                    } else {
                        const PetClaimResult r = claimRandomPet(ctx);
                        if (r.pet)
                            report("claimed " + QByteArray::number(r.pet->id));
                    }
                }
                }
            } catch (const std::exception&) {
                // A refusal of the domain (review too early, nothing running): try something else.
            }
        });
    }
}

// Opens a (large, old) database as the application does: migrations, then the store's repairs.
int childMigrate(const QString& dir) {
    SqlService service(dir, appMigrations());
    SqliteStore store(service, SystemClock::instance(), url);
    // Printed before the initialisation, unlike in childOperations, so that the parent's delay
    // runs while the database is being brought up to date.
    report("ready");
    service.runSync([&] { store.ensureInitialized(); });
    report("migrated");
    return 0;
}

// A version-1 database with a long history and an inbox that was never ordered.
void writeOldDatabase(const QString& path, int thoughts) {
    Database db = Database::open(path);
    // Only the first migration is applied, which leaves the file at version 1 with the rest still
    // to do.
    applyMigrations(db, {appMigrations()[0]});
    // One transaction for the whole history: thousands of separate commits would make building the
    // template very slow.
    inTransaction(db, [&] {
        for (int i = 1; i <= 3; ++i)
            db.execute(QStringLiteral("INSERT INTO pets (id, name, element, stage, xp, unlocked) VALUES ($1, "
                                      "'pet', 'fire', 1, 3.5, 1)"),
                       {i});
        for (int i = 0; i < thoughts; ++i) {
            // Entries are 997 seconds apart, so the timestamps differ: entry 0 is at
            // 2023-11-14T22:13:20.000Z, entry 1 at 22:29:57.000Z. The session and the thought of
            // one round share the same value.
            const QString at =
                QDateTime::fromMSecsSinceEpoch(qint64(1700000000000) + qint64(i) * 997'000, QTimeZone::utc())
                    .toString(Qt::ISODateWithMs);
            db.execute(QStringLiteral("INSERT INTO pomodoro_sessions (start_time, end_time, completed) "
                                      "VALUES ($1, $1, 1)"),
                       {at});
            db.execute(QStringLiteral("INSERT INTO stray_thoughts (content, timestamp) VALUES ($1, $2)"),
                       {QStringLiteral("thought %1").arg(i), at});
        }
        db.execute(QStringLiteral("INSERT INTO reflections (date, content) VALUES ('2023-11-15', 'old')"));
    });
}

// Collects problems instead of stopping at the first, so one kill can show several symptoms. An
// empty list means that the kill was survived.
struct Check {
    QStringList problems;
    void expect(bool ok, const QString& what) {
        if (!ok)
            problems << what;
    }
};

bool hasColumn(Database& db, const char* table, const char* column) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info('%1') WHERE name = '%2'")
                         .arg(QLatin1String(table), QLatin1String(column)))
               .toLongLong() > 0;
}

// The file as the kill left it, before anything opens it for writing.
void checkFile(const QString& path, const QList<QByteArray>& reported, Check& check,
               std::optional<int> oldThoughts) {
    Database db = Database::open(path);
    const QString integrity = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    check.expect(integrity == QLatin1String("ok"), QStringLiteral("integrity_check: ") + integrity);
    const qint64 version = appliedVersion(db);
    // With no version recorded there is no schema to compare, and these checks are skipped.
    if (version > 0) {
        // Every table a version brings is there exactly from that version on.
        check.expect(hasColumn(db, "reflections", "is_first_submission") == (version >= 2),
                     QStringLiteral("reflections do not match version %1").arg(version));
        check.expect(hasColumn(db, "pets", "key") == (version >= 3),
                     QStringLiteral("pets do not match version %1").arg(version));
        // The ! applies to hasColumn alone: "xp is gone" must equal "version is at least 3". At
        // version 2 the column is there, both sides are false and the check passes.
        check.expect(!hasColumn(db, "pets", "xp") == (version >= 3),
                     QStringLiteral("old pets table beside version %1").arg(version));
        // One row per applied migration, so version 3 needs exactly 3 rows. A different count
        // means that the schema and its bookkeeping were not committed together.
        check.expect(db.scalar(QStringLiteral("SELECT count(*) FROM _sqlx_migrations")).toLongLong() ==
                         version,
                     QStringLiteral("bookkeeping rows do not match version %1").arg(version));
    }
    // Set for migration kills only, where the content is known from writeOldDatabase: its number
    // of thoughts and its 3 pets.
    if (oldThoughts) {
        check.expect(db.scalar(QStringLiteral("SELECT count(*) FROM stray_thoughts")).toLongLong() ==
                         *oldThoughts,
                     QStringLiteral("thoughts were lost"));
        check.expect(db.scalar(QStringLiteral("SELECT count(*) FROM pets")).toLongLong() == 3,
                     QStringLiteral("pets were lost"));
        const SqlRows order = db.select(QStringLiteral(
            "SELECT COUNT(DISTINCT sort_order) AS d, MAX(sort_order) AS m FROM stray_thoughts"));
        const qint64 distinct = order[0].value(u"d").toLongLong(), max = order[0].value(u"m").toLongLong();
        // Numbering has to be all or nothing. For 20000 thoughts that is either 1 distinct order
        // with maximum 0, or 20000 distinct orders with maximum 19999; 7000 distinct orders would
        // mean that a kill left the work half done.
        check.expect((distinct == 1 && max == 0) || (distinct == *oldThoughts && max == *oldThoughts - 1),
                     QStringLiteral("inbox half numbered: %1 distinct orders").arg(distinct));
    }
    for (const QByteArray& line : reported) {
        // "completed 12" splits into the kind and the argument "12". A line of one word, such as
        // "reordered", gets a null argument.
        const QList<QByteArray> parts = line.split(' ');
        const QString kind = QString::fromLatin1(parts[0]);
        const QVariant arg = parts.size() > 1 ? QVariant(QString::fromLatin1(parts[1])) : QVariant();
        auto count = [&](const char* sql) { return db.scalar(QString::fromLatin1(sql), {arg}).toLongLong(); };
        // Stays true for kinds without a query below, so a new kind of report goes unchecked until
        // it gets its own branch.
        bool ok = true;
        // Only the row's existence is tested, since the same child may have completed or
        // interrupted the session afterwards.
        if (kind == QLatin1String("started"))
            ok = count("SELECT count(*) FROM pomodoro_sessions WHERE id = $1") == 1;
        else if (kind == QLatin1String("completed"))
            ok = count("SELECT count(*) FROM pomodoro_sessions WHERE id = $1 AND completed = 1 AND end_time "
                       "IS NOT NULL") == 1;
        else if (kind == QLatin1String("interrupted"))
            ok = count("SELECT count(*) FROM interruptions WHERE session_id = $1") >= 1;
        else if (kind == QLatin1String("thought"))
            ok = count("SELECT count(*) FROM stray_thoughts WHERE id = $1") == 1;
        else if (kind == QLatin1String("ticked"))
            ok = count("SELECT count(*) FROM stray_thoughts WHERE id = $1 AND completed = 1") == 1;
        else if (kind == QLatin1String("review"))
            ok = count("SELECT count(*) FROM reflections WHERE date = $1") == 1;
        else if (kind == QLatin1String("claimed") || kind == QLatin1String("chose"))
            ok = count("SELECT count(*) FROM pets WHERE id = $1") == 1;
        check.expect(ok, QStringLiteral("reported but missing: ") + QString::fromLatin1(line));
    }
}

// The application's start-up on the file: migrations to the end, then the store's initialisation.
void checkStarts(const QString& dir, Check& check) {
    // Runs in the parent's own process. An exception turns into a problem of this kill, so the
    // remaining kills still take place.
    try {
        SqlService service(dir, appMigrations());
        SqliteStore store(service, SystemClock::instance(), url);
        service.runSync([&] { store.ensureInitialized(); });
        const qint64 version = service.runSync([&] { return appliedVersion(store.database()); });
        // The number is fixed here, so it has to be raised together with a new migration.
        check.expect(version == 4, QStringLiteral("start-up left version %1").arg(version));
    } catch (const std::exception& e) {
        check.expect(false, QStringLiteral("start-up failed: ") + QString::fromUtf8(e.what()));
    }
}

// The lines of one child without "ready" and "migrated"; the latter sets finished instead. A child
// that could not be started gives an empty list and finished = false.
struct Child {
    QList<QByteArray> reported;
    bool finished = false;
};

// Runs the child, kills it after `delayMs` (counted from its "ready" line), and collects what it reported.
Child runAndKill(const QStringList& arguments, int delayMs) {
    QProcess p;
    // The child's error output goes straight to the parent's, while its standard output stays
    // readable here as the list of reports.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same program again; main recognises the child modes by their first argument.
    p.start(QCoreApplication::applicationFilePath(), arguments);
    Child child;
    if (!p.waitForStarted(10000))
        return child;
    QByteArray out;
    QElapsedTimer sinceReady;
    // Wakes up at least about every 2 ms, which keeps the kill close to the wanted delay and the
    // pipe drained. A child that exits by itself ends the loop too.
    while (p.state() == QProcess::Running) {
        p.waitForReadyRead(2);
        out += p.readAllStandardOutput();
        // The newline is part of the search, so the clock starts only on the complete line.
        if (!sinceReady.isValid() && out.contains("ready\n"))
            sinceReady.start();
        if (sinceReady.isValid() && sinceReady.elapsed() >= delayMs)
            break;
    }
    // SIGKILL cannot be caught, so the child gets no chance to roll back, close the database or
    // flush.
    if (p.state() == QProcess::Running)
        ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(10000);
    // Picks up lines flushed just before the kill. Without this read, the last finished operations
    // would go unchecked.
    out += p.readAllStandardOutput();
    // The text ends with a newline, so the last piece is empty and has to be skipped.
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty() && line != "ready") {
            if (line == "migrated")
                child.finished = true;
            else
                child.reported << line;
        }
    return child;
}

int parent(int kills, quint64 seed, int thoughts, const QString& base) {
    QTemporaryDir own;
    // Without a base folder the work happens in the temporary one, which is removed on return. A
    // given folder is kept, with the databases of the last kills in it.
    const QString root = base.isEmpty() ? own.path() : base;
    QDir().mkpath(root);
    std::mt19937_64 rng(seed);

    // The old database to migrate, and how long a whole migration takes, so that kills land inside it.
    const QString oldTemplate = root + QStringLiteral("/old-template.db");
    // A given folder may still hold the template of an earlier run, and the rows must go into a
    // new file.
    QFile::remove(oldTemplate);
    writeOldDatabase(oldTemplate, thoughts);
    const QString migrateDir = root + QStringLiteral("/migrate");
    // Each migration kill needs an untouched version-1 file. The folder is removed first because
    // QFile::copy does not overwrite, and because journal files of the previous kill must not sit
    // beside the new copy.
    auto freshOldCopy = [&] {
        QDir(migrateDir).removeRecursively();
        QDir().mkpath(migrateDir);
        QFile::copy(oldTemplate, migrateDir + QStringLiteral("/zazazuv.db"));
    };
    freshOldCopy();
    QElapsedTimer timing;
    timing.start();
    // The delay of 600000 ms is a ten-minute limit; this child is meant to finish by itself.
    const Child full = runAndKill({QStringLiteral("child-migrate"), migrateDir}, 600000);
    // The lower bound of 20 keeps the modulo below from dividing by zero. The time includes
    // starting the process, so it is a little longer than the migration alone and some later kills
    // may find the child already done.
    const int migrationMs = std::max<int>(int(timing.elapsed()), 20);
    std::printf("a whole migration of %d thoughts takes %d ms with start-up\n", thoughts, migrationMs);
    if (!full.finished) {
        std::printf("the migration child did not finish\n");
        return 1;
    }

    // Emptied once, before the loop. The kills on everyday operations then share one database, so
    // each child goes on from what the previous ones left behind.
    const QString opsDir = root + QStringLiteral("/ops");
    QDir(opsDir).removeRecursively();
    QDir().mkpath(opsDir);
    int survived = 0, failures = 0, migrationKills = 0, operations = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        Check check;
        // Kills 4, 8, 12 and so on hit the migration, which makes 250 of the default 1000.
        const bool migration = kill % 4 == 0;
        if (migration) {
            ++migrationKills;
            freshOldCopy();
            // A measured time of 800 ms gives delays from 0 to 799 ms after "ready", spread over
            // the whole migration.
            const Child c =
                runAndKill({QStringLiteral("child-migrate"), migrateDir}, int(rng() % quint64(migrationMs)));
            // Must come before checkStarts, which migrates and repairs the file and would hide the
            // state that the kill left.
            checkFile(migrateDir + QStringLiteral("/zazazuv.db"), c.reported, check, thoughts);
            checkStarts(migrateDir, check);
        } else {
            // Each child gets a new seed and thus another series of operations, and lives for 20
            // to 1519 ms after "ready".
            const Child c = runAndKill({QStringLiteral("child-ops"), opsDir, QString::number(rng())},
                                       int(20 + rng() % 1500));
            operations += int(c.reported.size());
            // No expected number of thoughts: this inbox grows from kill to kill.
            checkFile(opsDir + QStringLiteral("/zazazuv.db"), c.reported, check, std::nullopt);
            checkStarts(opsDir, check);
        }
        if (check.problems.isEmpty()) {
            ++survived;
        } else {
            ++failures;
            std::printf("kill %d (%s): %s\n", kill, migration ? "migration" : "operations",
                        qPrintable(check.problems.join(QStringLiteral("; "))));
        }
        if (kill % 50 == 0)
            std::printf("%d kills, %d survived\n", kill, survived);
        std::fflush(stdout);
    }
    std::printf(
        "kills survived: %d of %d (%d during migration, %d reported operations checked), failures: %d\n",
        survived, kills, migrationKills, operations, failures);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // The child modes are tested before the options, as their arguments are positional. value()
    // returns an empty string for a missing argument instead of reading past the list.
    if (args.value(0) == QLatin1String("child-ops"))
        return childOperations(args.value(1), args.value(2).toULongLong());
    if (args.value(0) == QLatin1String("child-migrate"))
        return childMigrate(args.value(1));
    int kills = 1000, thoughts = 20000;
    quint64 seed = 1;
    QString dir;
    // Options come as name and value, so the index moves by two, and the condition keeps args[i +
    // 1] inside the list.
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--kills"))
            kills = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--seed"))
            seed = args[i + 1].toULongLong();
        else if (args[i] == QLatin1String("--thoughts"))
            thoughts = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--dir"))
            dir = args[i + 1];
        else {
            std::fprintf(stderr,
                         "usage: rororoz-crashtest [--kills N] [--seed S] [--thoughts N] [--dir D]\n");
            return 2;
        }
    }
    return parent(kills, seed, thoughts, dir);
}
