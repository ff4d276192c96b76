// The shell's SQL bridge over the host's real SQL service: answers on the caller's thread, errors as
// text, nothing after the shell is gone.

#include "host/HostShell.h"
#include "persistence/Migrations.h"
#include "persistence/SqlService.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

using namespace rz;

namespace {

// A successful load hands this same text back as the handle, and sql.opened() is asked with it
// too.
const QString url = QStringLiteral("sqlite:zazazuv.db");

class HostShellSql : public ::testing::Test {
protected:
    // The order matters: the service works in the folder and the shell refers to the service, so
    // destruction runs shell, service, folder.
    test::TempDir dir;
    SqlService sql{dir.path(), appMigrations()};
    HostShell shell{sql};

    // Turns the asynchronous load into a plain return value by running the event loop until the
    // callback fills handle. An error fails the test but leaves handle empty, so the wait then
    // lasts to its limit and an empty string comes back.
    QString load() {
        std::optional<QString> handle;
        shell.sqlLoad(
            url, [&](const QString& h) { handle = h; },
            [](const QString& e) { ADD_FAILURE() << e.toStdString(); });
        EXPECT_TRUE(test::waitUntil([&] { return handle.has_value(); }));
        return handle.value_or(QString());
    }

    SqlRows select(const QString& handle, const QString& query, const SqlValues& values = {}) {
        std::optional<SqlRows> rows;
        shell.sqlSelect(
            handle, query, values,
            [&](SqlRows r) {
                // rows is written without a lock, which is sound only because the callback runs on
                // the same thread that polls it.
                EXPECT_EQ(QThread::currentThread(), qApp->thread());
                rows = std::move(r);
            },
            [](const QString& e) { ADD_FAILURE() << e.toStdString(); });
        EXPECT_TRUE(test::waitUntil([&] { return rows.has_value(); }));
        return rows.value_or(SqlRows{});
    }

    // The mirror of select(): here rows are the failure and the error text is the result.
    QString errorOfSelect(const QString& handle, const QString& query) {
        std::optional<QString> error;
        shell.sqlSelect(
            handle, query, {}, [](SqlRows) { ADD_FAILURE() << "answered"; },
            [&](const QString& e) { error = e; });
        EXPECT_TRUE(test::waitUntil([&] { return error.has_value(); }));
        return error.value_or(QString());
    }
};

} // namespace

TEST_F(HostShellSql, LoadsMigratesWritesAndReadsWithBoundValues) {
    const QString handle = load();
    EXPECT_EQ(handle, url);

    std::optional<ExecResult> written;
    // A value that looks like SQL stays a value.
    const QString note = QStringLiteral("'); DROP TABLE interruptions; --");
    shell.sqlExecute(
        handle, QStringLiteral("INSERT INTO interruptions (type, note, timestamp) VALUES ($1, $2, $3)"),
        {QStringLiteral("external"), note, QStringLiteral("2024-03-10T07:30:00.000Z")},
        [&](ExecResult r) {
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            written = r;
        },
        [](const QString& e) { ADD_FAILURE() << e.toStdString(); });
    ASSERT_TRUE(test::waitUntil([&] { return written.has_value(); }));
    EXPECT_EQ(written->rowsAffected, 1);
    EXPECT_GT(written->lastInsertId, 0);

    const SqlRows rows = select(handle, QStringLiteral("SELECT id, note FROM interruptions WHERE type = $1"),
                                {QStringLiteral("external")});
    // The folder is new for each test, so the row just written is the only match; that the query
    // works at all shows the table outlived the note.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(u"id").toLongLong(), written->lastInsertId);
    EXPECT_EQ(rows.front().value(u"note").toString(), note);
}

TEST_F(HostShellSql, FailuresComeBackAsTheirCause) {
    // The load must succeed first, so that the error below comes from the query and not from
    // opening.
    const QString handle = load();
    EXPECT_TRUE(
        errorOfSelect(handle, QStringLiteral("SELECT * FROM no_such_table")).contains("no_such_table"));
    // A URL that names anything but a plain file in the configuration folder is refused.
    std::optional<QString> refused;
    shell.sqlLoad(
        QStringLiteral("sqlite:../elsewhere.db"), [](const QString&) { ADD_FAILURE() << "loaded"; },
        [&](const QString& e) { refused = e; });
    ASSERT_TRUE(test::waitUntil([&] { return refused.has_value(); }));
    EXPECT_FALSE(refused->isEmpty());
    // The path climbs out of the temporary folder, so this looks beside it for a file the refused
    // load might have left.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/../elsewhere.db")));
}

TEST_F(HostShellSql, CloseAnswersAndTheNextUseOpensAgain) {
    const QString handle = load();
    bool closed = false;
    shell.sqlClose(handle, [&] { closed = true; });
    ASSERT_TRUE(test::waitUntil([&] { return closed; }));
    // The lookup runs as a job of the service, where the connections are kept, and runSync waits
    // for its result.
    EXPECT_FALSE(sql.runSync([&] { return sql.opened(url) != nullptr; }));
    // COUNT(*) gives one row even for an empty table, so this shows that the database opened again
    // and has pets, not that pets holds anything.
    EXPECT_EQ(select(load(), QStringLiteral("SELECT COUNT(*) AS n FROM pets")).size(), 1u);
}

TEST(HostShellSqlLifetime, NoAnswerReachesAShellThatIsGone) {
    test::TempDir dir;
    SqlService sql{dir.path(), appMigrations()};
    // Declared outside the inner scope because both callbacks refer to it and could run after the
    // shell is gone.
    bool answered = false;
    {
        HostShell shell{sql};
        shell.sqlLoad(
            url, [&](const QString&) { answered = true; }, [&](const QString&) { answered = true; });
    }
    // Every job posted before this one has run and posted its answer; the answers are then delivered.
    sql.runSync([] {});
    // Without this the flag would stay false merely because no posted answer had been delivered,
    // and the test would prove nothing.
    ASSERT_TRUE(test::drainPostedEvents());
    EXPECT_FALSE(answered);
}
