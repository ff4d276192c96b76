/*
 * Starts the persistence layer on temporary folders whose database is missing, old, damaged,
 * locked, unwritable or out of space, and checks both the answer and what is left on disk. Helpers
 * build a file in a known state, then run the start-up path through SqlService and SqliteStore,
 * handing back its error text or whether the file was read through. Ending a service's scope is a
 * real step here: the close writes the check stamp and releases the file, so tests close before
 * they read files or start again. Afterwards a separate connection or a byte comparison confirms
 * the result independently of the service.
 */
#include "core/Clock.h"
#include "persistence/Backup.h"
#include "persistence/CheckStamp.h"
#include "persistence/Migrations.h"
#include "persistence/SqlService.h"
#include "persistence/SqliteStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rz;

namespace {

// The service resolves this name inside the folder it is given, so the tests reach the same file
// directly as zazazuv.db in that folder.
const QString url = QStringLiteral("sqlite:zazazuv.db");

// A database at version 1 holding one pet and one thought, as an old release left it.
void writeVersionOne(const QString& path) {
    Database db = Database::open(path);
    // Passing only the first migration stops the schema at version 1, so a later start has three
    // more to apply to reach version 4.
    applyMigrations(db, {appMigrations()[0]});
    db.execute(QStringLiteral("INSERT INTO pets (id, name, element) VALUES (1, 'Ember', 'fire')"));
    db.execute(QStringLiteral("INSERT INTO stray_thoughts (content, timestamp) VALUES ('milk', "
                              "'2024-05-01T08:00:00.000Z')"));
}

QString integrity(const QString& path) {
    Database db = Database::open(path);
    return db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

// Opens the folder's database as start-up does (migrations, then the store's initialisation); the
// error, or an empty text when it opened.
QString loadError(const QString& dir) {
    // The service lives only for this call, so the database is closed again by the time the caller
    // looks at the files.
    SqlService service(dir, appMigrations());
    try {
        service.runSync([&] {
            service.load(url);
            SqliteStore(service, SystemClock::instance(), url).ensureInitialized();
        });
        return QString();
    } catch (const SqlError& e) {
        // An error without a message becomes "?", because an empty result has to mean that the
        // database opened.
        return e.message().isEmpty() ? QStringLiteral("?") : e.message();
    }
}

// Names sort by their embedded time, so the newest copy comes last. A folder that does not exist
// gives an empty list.
QStringList backups(const QString& dir) {
    return QDir(backupFolder(dir)).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Covers a new file and a version 1 file, each with two and three processes, 20 rounds apiece: 80
// rounds and 200 child processes in all. The repetition is there because a race shows up only in
// some interleavings.
TEST(StartupRace, SimultaneousStartsAllSucceedAndMigrateOnce) {
    for (const bool fromVersionOne : {false, true})
        for (const int copies : {2, 3})
            for (int round = 0; round < 20; ++round) {
                test::TempDir dir;
                if (fromVersionOne)
                    writeVersionOne(dir.file(QStringLiteral("zazazuv.db")));
                // QProcess can be neither copied nor moved, hence the pointers. If an ASSERT
                // leaves the test early, destroying them kills the children that still run.
                std::vector<std::unique_ptr<QProcess>> children;
                for (int i = 0; i < copies; ++i) {
                    auto child = std::make_unique<QProcess>();
                    child->setProcessChannelMode(QProcess::MergedChannels);
                    child->start(test::binaryDir() + QStringLiteral("/bin/startup-race-child"), {dir.path()});
                    ASSERT_TRUE(child->waitForStarted(10000));
                    children.push_back(std::move(child));
                }
                // The go file is held back until there are as many ready-* files as children, so
                // the slow part of launching a process does not spread the starts out.
                ASSERT_TRUE(test::waitUntil(
                    [&] {
                        return QDir(dir.path()).entryList({QStringLiteral("ready-*")}, QDir::Files).size() ==
                               copies;
                    },
                    30000));
                QFile go(dir.file(QStringLiteral("go")));
                ASSERT_TRUE(go.open(QIODevice::WriteOnly));
                go.close();
                for (auto& child : children) {
                    ASSERT_TRUE(child->waitForFinished(60000));
                    // The exit code is the child's verdict. Its merged output is printed with the
                    // mode and round, since a failed race may not repeat on the next run.
                    EXPECT_EQ(child->exitCode(), 0)
                        << (fromVersionOne ? "v1 " : "new ") << copies << " copies, round " << round << ":\n"
                        << child->readAll().toStdString();
                }
                Database db = Database::open(dir.file(QStringLiteral("zazazuv.db")));
                EXPECT_EQ(appliedVersion(db), 4);
                // A migration recorded by two children would push this count past 4 even if the
                // version looked right.
                EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM _sqlx_migrations")).toLongLong(), 4);
                // writeVersionOne gives its pet no key, so "dog" has to come from the schema or
                // its migrations, and reading it shows that the old row survived the race.
                if (fromVersionOne) {
                    EXPECT_EQ(db.scalar(QStringLiteral("SELECT key FROM pets WHERE id = 1")).toString(),
                              QStringLiteral("dog"));
                }
                // EXPECT does not stop the test, so this ends it after the first bad round instead
                // of repeating the failure in the rounds that remain.
                if (HasFailure())
                    return;
            }
}

TEST(Backups, MigratingADatabaseWithDataCopiesItFirst) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("zazazuv.db"));
    writeVersionOne(path);
    // Older copies of ours beyond the newest five go; a file of the user's own stays.
    QDir().mkpath(backupFolder(dir.path()));
    // The names end in days 00 to 05 and the files are empty: the pruning has to go by name and
    // not by content.
    for (int i = 0; i < 6; ++i) {
        QFile old(backupFolder(dir.path()) + QStringLiteral("/zazazuv-2020010%1T000000000Z-v1.db").arg(i));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    QFile mine(backupFolder(dir.path()) + QStringLiteral("/my-own.db"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();

    {
        // Loading alone is enough to trigger the backup and the migration; the store's
        // initialisation plays no part in it.
        SqlService service(dir.path(), appMigrations());
        service.runSync([&] { service.load(url); });
    }
    const QStringList names = backups(dir.path());
    // Six old copies and the new one make seven. Keeping the newest five drops days 00 and 01,
    // which leaves 02 to 05, the new copy and my-own.db: six files, with my-own.db sorting first
    // and day 02 second.
    ASSERT_EQ(names.size(), 6) << names.join(u' ').toStdString();
    EXPECT_EQ(names.first(), QStringLiteral("my-own.db"));
    EXPECT_EQ(names[1], QStringLiteral("zazazuv-20200102T000000000Z-v1.db"));
    const QString copy = backupFolder(dir.path()) + QLatin1Char('/') + names.last();
    // The suffix carries the version the file had before migrating, not the one it was migrated
    // to.
    EXPECT_TRUE(names.last().endsWith(QStringLiteral("-v1.db"))) << names.last().toStdString();
    EXPECT_EQ(integrity(copy), QStringLiteral("ok"));
    {
        // The copy must hold the state from before the migration: still version 1, with the pet's
        // element as it was written.
        Database saved = Database::open(copy);
        EXPECT_EQ(appliedVersion(saved), 1);
        EXPECT_EQ(saved.scalar(QStringLiteral("SELECT element FROM pets")).toString(),
                  QStringLiteral("fire"));
    }

    // Nothing to migrate, nothing to copy; a new file has nothing worth copying either.
    {
        SqlService service(dir.path(), appMigrations());
        service.runSync([&] { service.load(url); });
    }
    // Still six: the second start found version 4, so it neither added a copy nor pruned one.
    EXPECT_EQ(backups(dir.path()).size(), 6);
    test::TempDir fresh;
    SqlService service(fresh.path(), appMigrations());
    service.runSync([&] { service.load(url); });
    EXPECT_FALSE(QFileInfo::exists(backupFolder(fresh.path())));
}

TEST(Backups, AFailedBackupStopsTheMigration) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("zazazuv.db"));
    writeVersionOne(path);
    // The backups folder cannot be made: a file holds its name.
    QFile blocker(backupFolder(dir.path()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString error = loadError(dir.path());
    EXPECT_TRUE(error.contains(QStringLiteral("backing up"))) << error.toStdString();
    // Version 1 shows that the failed copy stopped the start before the first migration was
    // applied.
    Database db = Database::open(path);
    EXPECT_EQ(appliedVersion(db), 1);
}

TEST(Backups, CopiesAFileWhileAnotherConnectionWrites) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("zazazuv.db"));
    Database db = Database::open(path);
    applyMigrations(db, appMigrations());
    // IMMEDIATE takes the write lock at once, so the backup below runs while a write transaction
    // is really open.
    db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    db.execute(QStringLiteral("INSERT INTO pets (name) VALUES ('uncommitted')"));
    const BackupPolicy policy{dir.file(QStringLiteral("b")), QStringLiteral("zazazuv")};
    // The copy's name is built from the given time with its punctuation removed and from the
    // version found in the file, here 20261215T210000000Z and v4.
    const QString copy = backupDatabaseFile(path, test::ms("2026-12-15T21:00:00.000Z"), policy);
    db.execute(QStringLiteral("COMMIT"));
    EXPECT_TRUE(copy.endsWith(QStringLiteral("/zazazuv-20261215T210000000Z-v4.db"))) << copy.toStdString();
    Database saved = Database::open(copy);
    // The copy holds only committed data, so the pet inserted in the open transaction is not in it
    // even though that transaction commits later.
    EXPECT_EQ(saved.scalar(QStringLiteral("SELECT count(*) FROM pets")).toLongLong(), 0);
    // A missing source is not an error: the empty path returned says that no copy was made.
    EXPECT_EQ(backupDatabaseFile(dir.file(QStringLiteral("missing.db")), 0, policy), QString());
}

namespace {

// A current database with enough rows to span several pages.
QByteArray currentDatabaseBytes(const QString& dir) {
    const QString path = dir + QStringLiteral("/template.db");
    {
        Database db = Database::open(path);
        applyMigrations(db, appMigrations());
        // 200 rows of 100 characters are 20,000 bytes of content alone, which already needs more
        // than four pages of 4096 bytes.
        for (int i = 0; i < 200; ++i)
            db.execute(QStringLiteral("INSERT INTO stray_thoughts (content, timestamp) VALUES ($1, "
                                      "'2024-05-01T08:00:00.000Z')"),
                       {QString(100, QLatin1Char('a' + i % 26))});
        // Moves the rows from the log into the main file, because only that file's bytes are
        // returned. Without it the bytes could lack the newest rows.
        db.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    return test::readFile(path);
}

// Truncates and rewrites in place, so the file keeps its inode. The ASSERT leaves only this
// helper; the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(DamagedDatabase, EachDamageGivesAClearErrorAndLeavesTheFileAlone) {
    test::TempDir scratch;
    const QByteArray whole = currentDatabaseBytes(scratch.path());
    // The damage below counts on this size: the truncated case keeps two pages and 1000 bytes, and
    // the torn page must lie past the start of the file.
    ASSERT_GT(whole.size(), 4 * 4096);
    // The formula gives the same bytes on every run. The first is 13, not the S that opens an
    // SQLite header, so the file cannot pass for a database.
    QByteArray noise(whole.size(), '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    QByteArray torn = whole;
    // The header of a page in the middle of the thoughts' table, as a torn write leaves it.
    torn.replace((whole.size() / 2) / 4096 * 4096, 64, QByteArray(64, '\xff'));
    // Each kind of damage reaches a different depth: a file cut at 9192 bytes, one with no valid
    // header, and one whose header is intact but whose middle page is not. The last is found only
    // by reading further than the start.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"truncated mid-page", whole.left(2 * 4096 + 1000)},
        {"random bytes", noise},
        {"torn page", torn},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const QString path = dir.file(QStringLiteral("zazazuv.db"));
        writeBytes(path, c.bytes);
        EXPECT_FALSE(loadError(dir.path()).isEmpty()) << c.name;
        // A refused file must stay byte for byte as it was, so that whatever can still be rescued
        // from it is not lost to a repair or a migration.
        EXPECT_EQ(test::readFile(path), c.bytes) << c.name;
        EXPECT_FALSE(QFileInfo::exists(backupFolder(dir.path()))) << c.name;
    }
}

namespace {

// Opens the folder's database as start-up does and closes it the normal way; whether the open read the
// file through to check it.
bool openChecked(const QString& dir) {
    // The service is destroyed on return, after the answer is taken. Each call therefore reports
    // on the state left by the previous close and then makes a clean close of its own, which the
    // next call depends on.
    SqlService service(dir, appMigrations());
    return service.runSync([&] {
        service.load(url);
        SqliteStore(service, SystemClock::instance(), url).ensureInitialized();
        return service.checkedAtOpen(url);
    });
}

} // namespace

// A file this program closed cleanly is not read through again at the next open, until anything touches
// it; every open after a clean close is then spared the check again.
TEST(CheckStamp, AFileIsCheckedAgainOnlyAfterSomethingTouchedIt) {
    // Each touch runs on the closed file between two opens; checked is what the open right after
    // it must report.
    const struct {
        const char* name;
        std::function<void(const QString& path)> touch;
        bool checked;
    } cases[] = {
        {"untouched", [](const QString&) {}, false},
        {"the same bytes written again", [](const QString& path) { writeBytes(path, test::readFile(path)); },
         true},
        {"written again with its times set back",
         [](const QString& path) {
             // Puts back the access and modification times after rewriting the same bytes. Size,
             // inode and both times then match again, and what still differs is the change time,
             // which utimensat cannot set back.
             struct stat before {};
             ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
             writeBytes(path, test::readFile(path));
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
         },
         true},
        {"replaced by a copy",
         [](const QString& path) {
             // The copy is made while the original still exists, so the two have different inodes.
             // The replacement has the same bytes and name but is another file.
             ASSERT_TRUE(QFile::copy(path, path + QStringLiteral(".copy")));
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::rename(path + QStringLiteral(".copy"), path));
         },
         true},
        {"a log left beside it by a session cut short",
         [](const QString& path) { writeBytes(path + QStringLiteral("-wal"), QByteArray(4096, 'x')); }, true},
        {"stamp missing", [](const QString& path) { ASSERT_TRUE(QFile::remove(checkStampPath(path))); },
         true},
        {"stamp damaged",
         [](const QString& path) {
             QByteArray stamp = test::readFile(checkStampPath(path));
             // Swaps one character near the end for a different one whatever it was, so the stamp
             // keeps its length and only its content is wrong.
             stamp[stamp.size() - 2] = stamp.at(stamp.size() - 2) == '0' ? '1' : '0';
             writeBytes(checkStampPath(path), stamp);
         },
         true},
        {"stamp replaced by noise",
         [](const QString& path) { writeBytes(checkStampPath(path), QByteArray(100000, '\0')); }, true},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const QString path = dir.file(QStringLiteral("zazazuv.db"));
        EXPECT_TRUE(openChecked(dir.path())) << c.name; // a new file
        c.touch(path);
        EXPECT_EQ(openChecked(dir.path()), c.checked) << c.name;
        // The open before this one closed cleanly and left a fresh stamp, whether it had read the
        // file through or had been spared that.
        EXPECT_FALSE(openChecked(dir.path())) << c.name;
    }
}

// Whatever else lies at the stamp's name is not read as a stamp and is replaced, never written through.
TEST(CheckStamp, ALinkOrPipeAtTheStampsNameIsReplacedNotFollowed) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("zazazuv.db"));
    const QString victim = dir.file(QStringLiteral("victim.txt"));
    writeBytes(victim, "keep me");
    {
        // A link put there while the file is open, where the close writes its stamp.
        SqlService service(dir.path(), appMigrations());
        service.runSync([&] { service.load(url); });
        // Linking fails if the name is taken. It is free here because this is the file's first
        // open and a stamp is written only at the close, which comes at the end of this scope.
        ASSERT_TRUE(QFile::link(victim, checkStampPath(path)));
    }
    EXPECT_EQ(test::readFile(victim), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(checkStampPath(path)).isSymLink());
    // The stamp that took the link's place must also be a working one, so this open is spared the
    // check.
    EXPECT_FALSE(openChecked(dir.path()));

    ASSERT_TRUE(QFile::remove(checkStampPath(path)));
    // Opening a pipe for reading normally blocks until someone opens it for writing, so a start
    // that simply opened whatever has this name would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(checkStampPath(path)).constData(), 0600), 0);
    EXPECT_TRUE(openChecked(dir.path())); // and does not wait for a writer to the pipe
    EXPECT_FALSE(openChecked(dir.path()));
}

// A close that may not be the end of the file's use, or that follows damage met while the file was
// open, leaves no stamp: the next open checks, and refuses the damaged file.
TEST(CheckStamp, NoStampWhileAnotherConnectionIsOpenOrAfterDamageWasMet) {
    test::TempDir other;
    const QString otherPath = other.file(QStringLiteral("zazazuv.db"));
    // The first open of a new file is checked, and its close leaves the stamp that the next open
    // relies on.
    EXPECT_TRUE(openChecked(other.path()));
    {
        Database second = Database::open(otherPath);
        // Reading a table makes sure that the second connection is really using the file when the
        // service closes.
        second.select(QStringLiteral("SELECT count(*) FROM pets"));
        // Still spared the check, thanks to the stamp from the first close. This close happens
        // while the second connection is open and so leaves none, which is why the open after it
        // checks.
        EXPECT_FALSE(openChecked(other.path()));
    }
    EXPECT_TRUE(openChecked(other.path()));

    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("zazazuv.db"));
    writeBytes(path, currentDatabaseBytes(dir.path()));
    {
        SqlService service(dir.path(), appMigrations());
        const QString error = service.runSync([&] {
            Database& db = service.load(url);
            // Damage written by another program while the file is open, under the page cache: the last
            // page holds thoughts.
            sqlite3_db_release_memory(db.handle());
            QFile file(path);
            if (!file.open(QIODevice::ReadWrite) || !file.seek(file.size() - 4096))
                return QStringLiteral("could not damage the file");
            file.write(QByteArray(64, '\xff'));
            // Closing flushes the 64 bytes to the file before the select reads it.
            file.close();
            try {
                // Reads the whole table, so it also reaches the last page, where the damage is.
                db.select(QStringLiteral("SELECT * FROM stray_thoughts"));
                return QString();
            } catch (const SqlError& e) {
                return e.message();
            }
        });
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(checkStampPath(path)));
    EXPECT_FALSE(loadError(dir.path()).isEmpty());
}

TEST(DamagedDatabase, AnEmptyFileIsANewDatabaseAndAStaleWalIsRecovered) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("zazazuv.db"));
    // A file of zero bytes has no header to be wrong, so it must be taken as new and brought to
    // version 4, not refused as damaged.
    writeBytes(path, {});
    {
        SqlService service(dir.path(), appMigrations());
        service.runSync([&] { service.load(url); });
        EXPECT_EQ(service.runSync([&] { return appliedVersion(service.load(url)); }), 4);
    }

    // A run killed after committing leaves its rows in the -wal file only.
    test::TempDir killed;
    {
        Database db = Database::open(killed.file(QStringLiteral("live.db")));
        applyMigrations(db, appMigrations());
        // Turns automatic checkpoints off, so the committed pet stays in the log and is not moved
        // into the main file.
        db.execute(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        db.execute(QStringLiteral("INSERT INTO pets (name) VALUES ('survivor')"));
        // Copy the pair as a crash would leave it, while the connection is still open.
        QFile::copy(killed.file(QStringLiteral("live.db")), killed.file(QStringLiteral("zazazuv.db")));
        QFile::copy(killed.file(QStringLiteral("live.db-wal")),
                    killed.file(QStringLiteral("zazazuv.db-wal")));
    }
    SqlService service(killed.path(), appMigrations());
    const QString name = service.runSync(
        [&] { return service.load(url).scalar(QStringLiteral("SELECT name FROM pets")).toString(); });
    EXPECT_EQ(name, QStringLiteral("survivor"));
}

TEST(DamagedDatabase, AnotherProcessHoldingTheWriteLockGivesAClearErrorAfterWaiting) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("zazazuv.db"));
    writeVersionOne(path);
    // A second connection in this process plays the other program. The start needs the write lock
    // because the file is at version 1 and has to be migrated.
    Database holder = Database::open(path);
    holder.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    const QString error = loadError(dir.path());
    EXPECT_TRUE(error.contains(QStringLiteral("locked"))) << error.toStdString();
    holder.execute(QStringLiteral("ROLLBACK"));
    Database db = Database::open(path);
    // Version 1 after the lock is released shows that the start gave up without applying part of
    // the migrations.
    EXPECT_EQ(appliedVersion(db), 1);
}

namespace {

// Hidden files are included and the order is fixed, so comparing two listings reveals anything
// that was added or removed.
QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(DamagedDatabase, AFileOrFolderThatCannotBeWrittenStopsStartUpAndIsLeftAlone) {
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions writable = readable | QFile::WriteOwner;
    // Execute permission on a folder allows reaching the names inside it. The read-only folders
    // keep it, so the start fails over writing and not because the file cannot be reached.
    const QFile::Permissions enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const struct {
        const char* name;
        bool database;
        QFile::Permissions file;
        QFile::Permissions folder;
        const char* cause;
    } cases[] = {
        {"read-only file", true, readable, writable | enterable, "is read-only"},
        {"read-only folder", true, writable, readable | enterable, "cannot be written"},
        {"read-only folder without a database", false, {}, readable | enterable, "cannot be written"},
    };
    for (const auto& c : cases) {
        test::TempDir home;
        const QString dir = home.file(QStringLiteral("config"));
        const QString path = dir + QStringLiteral("/zazazuv.db");
        ASSERT_TRUE(QDir().mkpath(dir));
        if (c.database)
            writeVersionOne(path);
        // The bytes and the listing are taken before any permission changes; they are what the
        // folder is compared with after the refused start.
        const QByteArray bytes = c.database ? test::readFile(path) : QByteArray();
        const QStringList names = entries(dir);
        test::handToNobody(home.path());
        if (c.database) {
            ASSERT_TRUE(QFile::setPermissions(path, c.file));
        }
        ASSERT_TRUE(QFile::setPermissions(dir, c.folder));
        // Permission bits do not hold back a process running as root, so the start goes through
        // runAsUser. When that is not possible there is no answer, and notRun says why.
        const test::UserRun start = test::runAsUser(home.path(), [&] { return loadError(dir); });
        // Restored before the skip below, so the temporary folder can be removed whichever way the
        // test ends.
        QFile::setPermissions(dir, writable | enterable);
        if (!start.answer)
            GTEST_SKIP() << start.notRun.toStdString();
        // Refused before anything was written: no migration, no backup, not even SQLite's log files.
        EXPECT_TRUE(start.answer->contains(QLatin1String(c.cause)) && start.answer->contains(dir))
            << c.name << ": " << start.answer->toStdString();
        EXPECT_EQ(entries(dir).join(u' ').toStdString(), names.join(u' ').toStdString()) << c.name;
        EXPECT_EQ(QFileInfo::exists(path), c.database) << c.name;
        if (c.database) {
            EXPECT_EQ(test::readFile(path), bytes) << c.name;
        }
    }
}

namespace {

// A tmpfs of a few megabytes mounted over a folder for the length of a test, where this process may
// mount one (CI containers usually may not).
class SmallDisk {
public:
    // A failed mount does not throw. The reason is kept as text, and the test decides to skip.
    explicit SmallDisk(QString dir) : m_dir(std::move(dir)) {
        if (::mount("tmpfs", QFile::encodeName(m_dir).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=4m,mode=0755") != 0)
            m_error = QStringLiteral("cannot mount a small file system here: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Unmounts only what was mounted. Tests declare the disk after its TempDir, so it goes first
    // and the folder is free to be removed.
    ~SmallDisk() {
        if (m_error.isEmpty())
            ::umount2(QFile::encodeName(m_dir).constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const QString& error() const { return m_error; }

    // Writes a filler file until no byte more fits, then gives `spare` bytes back.
    void fill(qint64 spare = 0) {
        const QByteArray filler = QFile::encodeName(fillerPath());
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'x');
        qint64 size = 0;
        // Short writes are counted at their real length, and the loop ends at the first write that
        // adds nothing, normally the one that finds the disk full.
        for (ssize_t n; (n = ::write(fd, block.constData(), size_t(block.size()))) > 0;)
            size += n;
        ::close(fd);
        // Shortening the file returns space from its end: a spare of 128 * 1024 frees 32 blocks of
        // 4096 bytes. The size is kept from going below zero when the spare exceeds what was
        // written.
        ASSERT_EQ(::truncate(filler.constData(), std::max<qint64>(size - spare, 0)), 0);
    }
    void makeRoom() { QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return m_dir + QStringLiteral("/filler"); }

    QString m_dir;
    // Empty means that the mount succeeded; the destructor relies on this too.
    QString m_error;
};

enum class FullDisk { PageLimit, SmallDisk };

class DamagedDatabaseFullDisk : public ::testing::TestWithParam<FullDisk> {};

} // namespace

// A write that does not fit fails with the disk's error and leaves every saved row, and the same write
// succeeds once there is room again. The page limit reaches SQLite's "full" path everywhere; the small
// file system is the real thing where it can be mounted.
TEST_P(DamagedDatabaseFullDisk, AWriteThatDoesNotFitFailsAndKeepsEverySavedRow) {
    test::TempDir dir;
    // Stays empty in the page limit case, and the later steps choose how to fill and free space by
    // that.
    std::optional<SmallDisk> disk;
    if (GetParam() == FullDisk::SmallDisk) {
        disk.emplace(dir.path());
        if (!disk->error().isEmpty())
            GTEST_SKIP() << disk->error().toStdString();
    }
    {
        SqlService service(dir.path(), appMigrations());
        SqliteStore store(service, SystemClock::instance(), url);
        const ThoughtRecord kept{0, std::nullopt, QStringLiteral("kept"),
                                 QStringLiteral("2024-05-01T08:00:00.000Z")};
        ThoughtRecord big = kept;
        // One mebibyte, about 256 pages of 4096 bytes, is far more than any slack in a full file.
        // Even held in both the log and the database it still fits the four-megabyte disk once the
        // filler is gone.
        big.content = QString(1 << 20, QLatin1Char('b'));
        big.timestamp = QStringLiteral("2024-05-01T09:00:00.000Z");
        // The limit belongs to the connection, so it has to be set through the service's own one.
        // Set to the current page count, it forbids the file to grow by a single page.
        auto setPageLimit = [&](const QString& limit) {
            service.load(url).scalar(QStringLiteral("PRAGMA max_page_count = ") + limit);
        };
        const QString error = service.runSync([&] {
            store.ensureInitialized();
            // Saved before the space runs out, so it is the row that the failed write must not
            // harm.
            store.createThought(kept);
            if (disk)
                disk->fill();
            else
                setPageLimit(service.load(url).scalar(QStringLiteral("PRAGMA page_count")).toString());
            try {
                store.createThought(big);
                return QString();
            } catch (const SqlError& e) {
                return e.message();
            }
        });
        EXPECT_TRUE(error.contains(QLatin1String("full"))) << error.toStdString();
        // Continues on the same service, so the connection itself must recover from the failed
        // write without being reopened.
        service.runSync([&] {
            EXPECT_EQ(service.load(url).scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
            const auto thoughts = store.listThoughts();
            ASSERT_EQ(thoughts.size(), 1u);
            EXPECT_EQ(thoughts[0].content, kept.content);
            if (disk)
                disk->makeRoom();
            else
                setPageLimit(QStringLiteral("1073741823"));
            store.createThought(big);
            EXPECT_EQ(store.listThoughts().size(), 2u);
        });
    }
    // Read through a new connection after the service has closed, so the big thought is shown to
    // be in the file at its full length of 1,048,576 characters.
    Database db = Database::open(dir.file(QStringLiteral("zazazuv.db")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT length(content) FROM stray_thoughts WHERE content <> 'kept'"))
                  .toLongLong(),
              1 << 20);
}

INSTANTIATE_TEST_SUITE_P(Fills, DamagedDatabaseFullDisk,
                         ::testing::Values(FullDisk::PageLimit, FullDisk::SmallDisk), [](const auto& info) {
                             // The names end the test's full name, so a skipped SmallDisk run can
                             // be told apart from the PageLimit one.
                             return std::string(info.param == FullDisk::PageLimit ? "PageLimit"
                                                                                  : "SmallDisk");
                         });

// Starting on a full disk: the old file's copy cannot be made, so nothing migrates; the half-made copy
// is removed and the file is as it was.
TEST(DamagedDatabase, StartingOnAFullDiskStopsBeforeChangingTheFile) {
    test::TempDir dir;
    // Mounted before the database is written, so the file lies on the small disk and not hidden
    // beneath it.
    SmallDisk disk(dir.path());
    if (!disk.error().isEmpty())
        GTEST_SKIP() << disk.error().toStdString();
    const QString path = dir.file(QStringLiteral("zazazuv.db"));
    writeVersionOne(path);
    {
        Database db = Database::open(path);
        for (int i = 0; i < 100; ++i)
            db.execute(QStringLiteral("INSERT INTO stray_thoughts (content, timestamp) VALUES ($1, "
                                      "'2024-05-01T08:00:00.000Z')"),
                       {QString(4000, QLatin1Char('a' + i % 26))});
    }
    // Taken after the connection above has closed, so the rows are in the main file and no longer
    // in a log.
    const QByteArray bytes = test::readFile(path);
    // More than 400,000 bytes cannot be copied into the 131,072 that the filler gives back, so the
    // backup is bound to run out of space.
    ASSERT_GT(bytes.size(), 400000);
    // Room for SQLite's log files, not for a copy of the file.
    disk.fill(128 * 1024);
    const QString error = loadError(dir.path());
    EXPECT_TRUE(error.contains(QLatin1String("backing up"))) << error.toStdString();
    EXPECT_EQ(test::readFile(path), bytes);
    // A partial copy left here could later be mistaken for a usable backup, and it would also hold
    // on to space on a full disk.
    EXPECT_EQ(backups(dir.path()), QStringList());
    disk.makeRoom();
    Database db = Database::open(path);
    EXPECT_EQ(appliedVersion(db), 1);
}
