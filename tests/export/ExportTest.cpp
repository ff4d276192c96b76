/*
 * Exports a small fixed history to CSV and JSON and compares the result byte for byte or as parsed
 * JSON. Most tests build a migrated SQLite database in one temporary folder, call exportHistory
 * and read the files from a second folder. Keeping the two apart lets a test list either one and
 * notice any file that should not be there. The parameterized tests at the end start the
 * rororoz-export program itself and check how it refuses bad arguments and bad databases.
 */
#include "export/HistoryExport.h"

#include "persistence/Database.h"
#include "persistence/Migrations.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace rz;

namespace {

// A fixed zone keeps the local dates independent of the machine. The clocks there go forward on
// 2024-03-10, between the two sessions: 07:30 UTC is 23:30 on the 9th at eight hours behind, 18:00
// UTC is 11:00 on the 10th at seven.
const QTimeZone losAngeles("America/Los_Angeles");

// A small history: a session that starts at 23:30 in Los Angeles (07:30 the next day in UTC), one still
// running, texts with commas, quotes and line breaks, a review and a pet.
void fillFixture(Database& db) {
    applyMigrations(db, appMigrations());
    // The sessions get ids 1 and 2 from the empty table, and the session_id values below rely on
    // that order. The note holds a bare line feed and the thought a carriage return with line
    // feed, so both kinds of line break are covered.
    db.executeScript(QStringLiteral(R"(
INSERT INTO pomodoro_sessions (start_time, end_time, duration_minutes, completed, pet_xp_gained, overtime_seconds)
  VALUES ('2024-03-10T07:30:00.000Z', '2024-03-10T07:56:30.000Z', 25, 1, 20, 90),
         ('2024-03-10T18:00:00.000Z', NULL, 25, 0, 0, 0);
INSERT INTO interruptions (session_id, type, note, timestamp)
  VALUES (2, 'external', 'He said "no", then left,
again', '2024-03-10T18:05:00.000Z');
INSERT INTO stray_thoughts (session_id, content, timestamp, completed, sort_order)
  VALUES (1, '买茶, 回信' || char(13, 10) || '明天', '2024-03-10T07:40:00.000Z', 1, 0);
INSERT INTO reflections (date, content, is_first_submission, submitted_at, updated_at)
  VALUES ('2024-03-09', '专注两次', 1, '2024-03-10T07:58:00.000Z', '2024-03-10T07:58:00.000Z');
INSERT INTO pets (id, name, key, element, stage, exp, level, created_at, is_unlocked, description)
  VALUES (1, '小火鸡', 'fireChicken', '火', 'stage1', 12, 2, '2024-03-01 10:00:00', 1, '');
)"));
}

// The connection is a local and ends with the function, so callers get the path of a database
// nobody has open.
QString makeFixture(const test::TempDir& dir) {
    const QString path = dir.file(QStringLiteral("zazazuv.db"));
    Database db = Database::open(path);
    fillFixture(db);
    return path;
}

ExportSummary exportTo(const QString& database, const QString& out, ExportFormat format = ExportFormat::Csv) {
    return exportHistory({database, format, out, losAngeles, test::ms("2024-03-11T00:00:00.000Z")});
}

QByteArray sha(const QString& path) {
    return QCryptographicHash::hash(test::readFile(path), QCryptographicHash::Sha256);
}

// Hidden entries are included so that a stray dot file is noticed, and sorting by name lets the
// list be compared as a whole.
QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(HistoryExport, CsvQuotesTextsAndGivesLocalDates) {
    test::TempDir dir, out;
    const ExportSummary summary = exportTo(makeFixture(dir), out.path());
    // Two sessions and one row each of interruptions, thoughts, reviews and pets.
    EXPECT_EQ(summary.rows, 6);
    EXPECT_EQ(entries(out.path()), (QStringList{"interruptions.csv", "pets.csv", "reviews.csv",
                                                "sessions.csv", "stray_thoughts.csv"}));

    // The running session has no end time, which gives an empty field between two commas. Rows end
    // in \r\n.
    EXPECT_EQ(
        test::readFile(out.file("sessions.csv")),
        "id,start_time,local_date,end_time,duration_minutes,completed,pet_xp_gained,overtime_seconds\r\n"
        "1,2024-03-10T07:30:00.000Z,2024-03-09,2024-03-10T07:56:30.000Z,25,1,20,90\r\n"
        "2,2024-03-10T18:00:00.000Z,2024-03-10,,25,0,0,0\r\n");
    // A field with a comma, quote or line break is quoted and its quotes are doubled. The line
    // feed inside the note stays a bare \n, although rows end in \r\n.
    EXPECT_EQ(
        test::readFile(out.file("interruptions.csv")),
        "id,session_id,type,note,timestamp,local_date\r\n"
        "1,2,external,\"He said \"\"no\"\", then left,\nagain\",2024-03-10T18:05:00.000Z,2024-03-10\r\n");
    EXPECT_EQ(test::readFile(out.file("stray_thoughts.csv")),
              "id,session_id,content,timestamp,local_date,completed,sort_order\r\n"
              "1,1,\"买茶, 回信\r\n明天\",2024-03-10T07:40:00.000Z,2024-03-09,1,0\r\n");
    EXPECT_EQ(test::readFile(out.file("reviews.csv")),
              "date,content,is_first_submission,submitted_at,updated_at\r\n"
              "2024-03-09,专注两次,1,2024-03-10T07:58:00.000Z,2024-03-10T07:58:00.000Z\r\n");
    // Only the end of the file is compared, so the header is left out. The two 11s come from the
    // table's defaults, as the fixture sets no spawn cell, and the empty description leaves the
    // comma at the end.
    EXPECT_TRUE(test::readFile(out.file("pets.csv"))
                    .endsWith("1,小火鸡,fireChicken,火,stage1,12,2,2024-03-01 10:00:00,11,11,1,\r\n"));
}

// With the byte order mark every CSV file is the same bytes behind those three.
TEST(HistoryExport, CsvWithAByteOrderMarkIsTheSameTextBehindIt) {
    test::TempDir dir, plain, marked;
    const QString database = makeFixture(dir);
    exportTo(database, plain.path());
    // The last value is 0 here but a real instant in exportTo. The files must still match, so CSV
    // output may not depend on it.
    ExportOptions options{database, ExportFormat::Csv, marked.path(), losAngeles, 0};
    options.byteOrderMark = true;
    exportHistory(options);
    // The loop below goes through the names in the plain folder only, so an extra or missing file
    // has to be caught here.
    ASSERT_EQ(entries(marked.path()), entries(plain.path()));
    for (const QString& name : entries(plain.path()))
        EXPECT_EQ(test::readFile(marked.file(name)), test::readFile(plain.file(name)).prepend("\xEF\xBB\xBF"))
            << name.toStdString();
}

TEST(HistoryExport, JsonIsOneTypedDocument) {
    test::TempDir dir, out;
    exportTo(makeFixture(dir), out.path(), ExportFormat::Json);
    EXPECT_EQ(entries(out.path()), QStringList{"rororoz-history.json"});
    const auto doc = nlohmann::json::parse(test::readFile(out.file("rororoz-history.json")).toStdString());
    EXPECT_EQ(doc["time_zone"], "America/Los_Angeles");
    ASSERT_EQ(doc["sessions"].size(), 2u);
    const auto& first = doc["sessions"][0];
    EXPECT_EQ(first["local_date"], "2024-03-09");
    // The database stores 1, but the JSON must hold a real boolean: nlohmann::json does not treat
    // the number 1 as equal to true.
    EXPECT_EQ(first["completed"], true);
    EXPECT_EQ(first["pet_xp_gained"], 20);
    EXPECT_TRUE(doc["sessions"][1]["end_time"].is_null());
    EXPECT_EQ(doc["interruptions"][0]["note"], "He said \"no\", then left,\nagain");
    EXPECT_EQ(doc["stray_thoughts"][0]["content"], "买茶, 回信\r\n明天");
    EXPECT_EQ(doc["reviews"][0]["is_first_submission"], true);
    EXPECT_EQ(doc["pets"][0]["is_unlocked"], true);
    EXPECT_EQ(doc["pets"][0]["spawn_x"], 11);
}

// Every character a note may hold comes back from the JSON as it was stored: control characters,
// backslashes, quotes, and text beyond the Basic Multilingual Plane.
TEST(HistoryExport, JsonKeepsEveryCharacterOfATextAsStored) {
    test::TempDir dir, out;
    const QString path = makeFixture(dir);
    std::string text;
    // Starts at 1 because a NUL character is left out, and adds the 31 control characters up to
    // 0x1F.
    for (char c = 1; c < 0x20; ++c)
        text += c;
    text += "\\ \" / \x7f \u2028 中文 \U0001F345";
    {
        // The inner scope ends this connection before the export opens the file.
        Database db = Database::open(path);
        db.execute(QStringLiteral("UPDATE stray_thoughts SET content = $1"), {QString::fromStdString(text)});
    }
    exportTo(path, out.path(), ExportFormat::Json);
    const auto doc = nlohmann::json::parse(test::readFile(out.file("rororoz-history.json")).toStdString());
    EXPECT_EQ(doc["stray_thoughts"][0]["content"], text);
}

// An idle database is read without a lock, journal or index file appearing beside it.
TEST(HistoryExport, LeavesAnIdleDatabaseFolderUntouched) {
    test::TempDir dir, out;
    const QString path = makeFixture(dir);
    const QStringList before = entries(dir.path());
    const QByteArray hash = sha(path);
    exportTo(path, out.path());
    // The listing catches a file left beside the database, the hash a change to the database
    // itself.
    EXPECT_EQ(entries(dir.path()), before);
    EXPECT_EQ(sha(path), hash);
}

// While the app runs, its latest writes sit in the write-ahead log; the export sees them and leaves the
// file as it was.
TEST(HistoryExport, ReadsWhatARunningAppHasWritten) {
    test::TempDir dir, out;
    const QString path = makeFixture(dir);
    // Stays open until the test ends. SQLite folds the log into the database and deletes it when
    // the last connection closes, and then there would be nothing left to test.
    Database app = Database::open(path);
    const QByteArray hash = sha(path);
    app.execute(QStringLiteral("INSERT INTO pomodoro_sessions (start_time, duration_minutes) "
                               "VALUES ('2024-03-11T09:00:00.000Z', 50)"));
    // Proves that the new row is in the log. The hash was taken before the insert, so at the end
    // it shows that neither the insert nor the export touched the main file.
    ASSERT_TRUE(QFileInfo::exists(path + "-wal"));
    exportTo(path, out.path(), ExportFormat::Json);
    const auto doc = nlohmann::json::parse(test::readFile(out.file("rororoz-history.json")).toStdString());
    ASSERT_EQ(doc["sessions"].size(), 3u);
    EXPECT_EQ(doc["sessions"][2]["duration_minutes"], 50);
    EXPECT_EQ(sha(path), hash);
}

// A failure while writing removes every file of the export, not only the one that failed.
TEST(HistoryExport, FailedWriteLeavesNoFiles) {
    test::TempDir dir, out;
    // A folder of that name makes it impossible to create the file. It was there before the
    // export, so it must survive the clean-up.
    ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("reviews.csv")));
    EXPECT_THROW(exportTo(makeFixture(dir), out.path()), ExportError);
    EXPECT_EQ(entries(out.path()), QStringList{"reviews.csv"});
}

// One refused call of the program. The arguments come from a function because they name files in a
// folder that exists only while the test runs, and the function creates those files as well.
struct BadInput {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::function<QStringList(const test::TempDir& dir)> arguments;
    const char* message;
};

class ExportProgram : public ::testing::TestWithParam<BadInput> {};

TEST_P(ExportProgram, RefusesBadInputWithAMessageAndNoOutput) {
    test::TempDir dir, out;
    QProcess p;
    // Several cases give no --out. Running in the empty folder means that anything written to the
    // current directory shows up in the last check.
    p.setWorkingDirectory(out.path());
    p.start(test::binaryDir() + QStringLiteral("/bin/rororoz-export"), GetParam().arguments(dir));
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // A crash could also give a nonzero code, so a normal exit is asked for separately.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(err.startsWith(QStringLiteral("rororoz-export: "))) << err.toStdString();
    // Looks for a part of the message only, since the rest may hold a temporary path.
    EXPECT_TRUE(err.contains(QString::fromUtf8(GetParam().message))) << err.toStdString();
    EXPECT_EQ(entries(out.path()), QStringList{});
}

// Returns the path so that a call can stand inside an argument list. The file is closed on return,
// before the program starts.
QString writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportProgram,
    ::testing::Values(
        BadInput{"MissingFile",
                 [](const test::TempDir& d) {
                     return QStringList{"--db", d.file("none.db")};
                 },
                 "no database at"},
        BadInput{"NotADatabase",
                 [](const test::TempDir& d) {
                     // Long enough for a database page, but without the header that every SQLite
                     // file begins with.
                     return QStringList{"--db", writeBytes(d.file("notes.db"), QByteArray(4096, 'x'))};
                 },
                 "file is not a database"},
        BadInput{"DamagedDatabase",
                 [](const test::TempDir& d) {
                     // The first half keeps a valid header, so the file is still taken for a
                     // database and fails only when its contents are read.
                     const QByteArray whole = test::readFile(makeFixture(d));
                     return QStringList{"--db", writeBytes(d.file("cut.db"), whole.left(whole.size() / 2))};
                 },
                 "cannot read"},
        BadInput{"OlderSchema",
                 [](const test::TempDir& d) {
                     Database db = Database::open(d.file("old.db"));
                     // Applies the first two migrations only, which gives the version 2 named in
                     // the message. Both iterators must belong to one container, so
                     // appMigrations() has to return a reference.
                     applyMigrations(db, {appMigrations().begin(), appMigrations().begin() + 2});
                     return QStringList{"--db", d.file("old.db")};
                 },
                 "older Rororoz (version 2, needs 4)"},
        BadInput{"ByteOrderMarkForJson",
                 [](const test::TempDir& d) {
                     return QStringList{"--db", makeFixture(d), "--format", "json", "--bom"};
                 },
                 "--bom is for CSV files only"},
        BadInput{"OutputIsAFile",
                 [](const test::TempDir& d) {
                     return QStringList{"--db", makeFixture(d), "--out", writeBytes(d.file("out"), "x")};
                 },
                 "not a folder"},
        BadInput{"MissingOutput",
                 [](const test::TempDir& d) {
                     return QStringList{"--db", makeFixture(d), "--out", d.file("nowhere")};
                 },
                 "does not exist"},
        BadInput{"UnknownFormat",
                 [](const test::TempDir& d) {
                     return QStringList{"--db", makeFixture(d), "--format", "xml"};
                 },
                 "unknown format"}),
    [](const auto& info) { return std::string(info.param.name); });
