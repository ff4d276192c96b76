/*
 * These tests check the migration list, the SQL service and the database wrapper against real
 * SQLite databases, most of them files in a temporary folder. The migration tests bring a database
 * to version 2 by applying only the first two migrations, put old-style rows in, then apply the
 * full list and read the converted rows back. Others make a step fail, or offer a file that is no
 * database, and check what is left behind. The service tests cover how a URL becomes a path and
 * that queued jobs run in order.
 */
#include "persistence/Migrations.h"
#include "persistence/SqlService.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// "name type notnull default pk" for every column, in physical order.
QStringList columns(Database& db, const QString& table) {
    QStringList out;
    for (const SqlRow& row : db.select(QStringLiteral("PRAGMA table_info('%1')").arg(table)))
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(row.value(u"name").toString(), row.value(u"type").toString())
                   .arg(row.value(u"notnull").toLongLong())
                   .arg(row.value(u"dflt_value").isNull() ? QStringLiteral("-")
                                                          : row.value(u"dflt_value").toString())
                   .arg(row.value(u"pk").toLongLong());
    return out;
}

} // namespace

TEST(Migrations, FreshDatabaseEndsAtVersionFourWithTheFinalTables) {
    test::TempDir dir;
    Database db = Database::open(dir.file(QStringLiteral("zazazuv.db")));
    const auto applied = applyMigrations(db, appMigrations());
    EXPECT_EQ(applied, (std::vector<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(appliedVersion(db), 4);

    // Column order is part of the expectation, so a migration that adds or rebuilds a column
    // elsewhere in the table fails here. The ids show notnull 0 because SQLite reports that flag
    // only for a declared NOT NULL, not for being the primary key.
    EXPECT_EQ(
        columns(db, QStringLiteral("pets")),
        (QStringList{"id INTEGER 0 - 1", "name TEXT 1 - 0", "key TEXT 1 '' 0", "element TEXT 1 '' 0",
                     "stage TEXT 1 'egg' 0", "exp INTEGER 1 0 0", "level INTEGER 1 1 0",
                     "created_at TEXT 1 datetime('now', 'localtime') 0", "spawn_x INTEGER 1 11 0",
                     "spawn_y INTEGER 1 11 0", "is_unlocked INTEGER 1 0 0", "description TEXT 1 '' 0"}));
    EXPECT_EQ(columns(db, QStringLiteral("pomodoro_sessions")),
              (QStringList{"id INTEGER 0 - 1", "start_time TEXT 1 - 0", "end_time TEXT 0 - 0",
                           "duration_minutes INTEGER 1 25 0", "completed INTEGER 1 0 0",
                           "pet_xp_gained REAL 1 0 0", "overtime_seconds INTEGER 1 0 0"}));
    EXPECT_EQ(columns(db, QStringLiteral("reflections")),
              (QStringList{"date TEXT 0 - 1", "content TEXT 1 - 0", "is_first_submission INTEGER 1 0 0",
                           "submitted_at TEXT 0 - 0", "updated_at TEXT 0 - 0"}));
    EXPECT_EQ(columns(db, QStringLiteral("stray_thoughts")),
              (QStringList{"id INTEGER 0 - 1", "session_id INTEGER 0 - 0", "content TEXT 1 - 0",
                           "timestamp TEXT 1 - 0", "completed INTEGER 1 0 0", "sort_order INTEGER 1 0 0"}));
    EXPECT_EQ(columns(db, QStringLiteral("interruptions")),
              (QStringList{"id INTEGER 0 - 1", "session_id INTEGER 0 - 0", "type TEXT 1 - 0",
                           "note TEXT 1 '' 0", "timestamp TEXT 1 - 0"}));

    // A second pass applies nothing.
    EXPECT_TRUE(applyMigrations(db, appMigrations()).empty());
}

TEST(Migrations, VersionThreeConvertsOldPetRows) {
    test::TempDir dir;
    Database db = Database::open(dir.file(QStringLiteral("old.db")));
    // Both iterators must point into the same container, so this relies on appMigrations returning
    // a reference to one list. Stopping after version 2 leaves the pets table with the old xp and
    // unlocked columns that the insert below names.
    std::vector<Migration> firstTwo(appMigrations().begin(), appMigrations().begin() + 2);
    applyMigrations(db, firstTwo);
    db.execute(QStringLiteral("INSERT INTO pets (id, name, element, stage, xp, unlocked) VALUES "
                              "(7, 'Ember', 'fire', 0, 12.7, 1), (9, 'Rock', 'earth', 5, 3, 0)"));

    // The result names only the versions this call applied; 1 and 2 are already recorded and are
    // skipped.
    EXPECT_EQ(applyMigrations(db, appMigrations()), (std::vector<qint64>{3, 4}));
    const SqlRows rows = db.select(QStringLiteral("SELECT id, name, key, element, stage, exp, level, "
                                                  "spawn_x, spawn_y, is_unlocked FROM pets ORDER BY id"));
    ASSERT_EQ(rows.size(), 2u);
    auto text = [](const SqlRow& r) {
        QStringList parts;
        for (const auto& [name, v] : r.cells())
            parts << v.toString();
        return parts.join(QLatin1Char('|'));
    };
    // The xp of 12.7 loses its fraction and becomes exp 12, and stage 0 becomes "egg" at level 1.
    EXPECT_EQ(text(rows[0]), QStringLiteral("7|Ember|dog|fire|egg|12|1|11|11|1"));
    // The stage name stops at "stage3" while the level is still the old stage plus one, so stage 5
    // gives level 6. The earth element has the key "dog", as fire has.
    EXPECT_EQ(text(rows[1]), QStringLiteral("9|Rock|dog|earth|stage3|3|6|11|11|0"));
}

TEST(Migrations, StageAndKeyConversionTable) {
    struct Case {
        const char* element;
        const char* stage; // SQL literal
        const char* key;
        const char* newStage;
        int level;
    };
    // Level is the old stage plus one in each row, even for -1, which gives 0. The stage name does
    // not follow the level there: -1 becomes "stage1", not "egg".
    const Case cases[] = {{"fire", "0", "dog", "egg", 1},
                          {"water", "1", "cat", "stage1", 2},
                          {"air", "2", "fox", "stage2", 3},
                          {"light", "3", "dog", "stage3", 4},
                          {"water", "-1", "cat", "stage1", 0}};
    for (const Case& c : cases) {
        // A new folder for each case gives a database still at version 2, so the fixed id 1 cannot
        // collide and the conversion runs again.
        test::TempDir dir;
        Database db = Database::open(dir.file(QStringLiteral("old.db")));
        applyMigrations(db, {appMigrations()[0], appMigrations()[1]});
        // Two kinds of placeholder meet here: arg fills %1 with the stage literal before SQLite
        // sees the text, while $1 stays in it and is bound to the element.
        db.execute(QStringLiteral("INSERT INTO pets (id, name, element, stage) VALUES (1, 'p', $1, %1)")
                       .arg(QLatin1String(c.stage)),
                   {QString::fromLatin1(c.element)});
        applyMigrations(db, appMigrations());
        const SqlRows rows = db.select(QStringLiteral("SELECT key, stage, level FROM pets"));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].value(u"key").toString(), QLatin1String(c.key)) << c.element << c.stage;
        EXPECT_EQ(rows[0].value(u"stage").toString(), QLatin1String(c.newStage)) << c.stage;
        EXPECT_EQ(rows[0].value(u"level").toLongLong(), c.level) << c.stage;
    }
}

TEST(Migrations, AFailingMigrationRollsBackAndKeepsEarlierVersions) {
    test::TempDir dir;
    Database db = Database::open(dir.file(QStringLiteral("x.db")));
    // The third script begins with a valid CREATE TABLE, so there is something to undo when the
    // next statement fails to parse.
    std::vector<Migration> list = {appMigrations()[0],
                                   appMigrations()[1],
                                   {3,
                                    QStringLiteral("broken"),
                                    QStringLiteral("CREATE TABLE half_done (x INTEGER);\nTHIS IS NOT SQL;"),
                                    {}}};
    // Versions 1 and 2 are applied by this same call before the third throws, and they must stay.
    EXPECT_THROW(applyMigrations(db, list), SqlError);
    EXPECT_EQ(appliedVersion(db), 2);
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'half_done'")).toLongLong(),
        0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM _sqlx_migrations")).toLongLong(), 2);
}

TEST(Migrations, AFileThatIsNotADatabaseIsLeftUntouched) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("zazazuv.db"));
    QByteArray junk(4096, 'x');
    // Five bytes replace five, so the length stays 4096. The content lacks the header SQLite
    // expects, and a file that is not empty is then refused instead of being set up as a new
    // database.
    junk.replace(0, 5, "hello");
    {
        // The inner block closes the file, which flushes it, before the service opens the same
        // path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    SqlService service(dir.path(), appMigrations());
    // An exception thrown inside the job has to come out of runSync in the calling thread.
    EXPECT_THROW(service.runSync([&] { service.load(QStringLiteral("sqlite:zazazuv.db")); }), SqlError);
    EXPECT_EQ(test::readFile(path), junk);
}

TEST(SqlService, UrlsNameOnlyPlainFilesInTheDirectory) {
    test::TempDir dir;
    SqlService service(dir.path(), {});
    EXPECT_EQ(service.pathForUrl(QStringLiteral("sqlite:zazazuv.db")),
              dir.path() + QStringLiteral("/zazazuv.db"));
    // These cover a step up to the parent, an absolute path, an empty name, another scheme and a
    // subfolder.
    for (const char* bad : {"sqlite:../x.db", "sqlite:/etc/passwd", "sqlite:", "postgres:x", "sqlite:a/b.db"})
        EXPECT_THROW(service.pathForUrl(QString::fromLatin1(bad)), SqlError) << bad;
}

TEST(SqlService, CreatesTheDirectoryAndRunsJobsInOrder) {
    test::TempDir dir;
    const QString nested = dir.file(QStringLiteral("config/com.zazazuv.app"));
    SqlService service(nested, appMigrations());
    std::vector<int> order;
    for (int i = 0; i < 50; ++i)
        service.post([&order, i] { order.push_back(i); });
    // This job is queued behind the fifty posted ones and runSync waits for it, so afterwards they
    // have all finished and the test can read the vector they hold by reference.
    service.runSync([&] { service.load(QStringLiteral("sqlite:zazazuv.db")); });
    EXPECT_EQ(order.size(), 50u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_TRUE(QFile::exists(nested + QStringLiteral("/zazazuv.db")));
}

TEST(Database, NumberedParametersBindByNameAndRepeat) {
    Database db = Database::openMemory();
    // SQLite numbers $ parameters by first appearance, so $2 gets index 1 here and $1 gets index
    // 2. Binding by position would swap "x" and "y"; the values must be matched by the number in
    // the name.
    const SqlRows rows = db.select(QStringLiteral("SELECT $2 AS a, $1 AS b, $2 || $2 AS c, $3 IS NULL AS d"),
                                   {QStringLiteral("x"), QStringLiteral("y"), QVariant::fromValue(nullptr)});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(u"a").toString(), QStringLiteral("y"));
    EXPECT_EQ(rows[0].value(u"b").toString(), QStringLiteral("x"));
    EXPECT_EQ(rows[0].value(u"c").toString(), QStringLiteral("yy"));
    EXPECT_EQ(rows[0].value(u"d").toLongLong(), 1);
}
