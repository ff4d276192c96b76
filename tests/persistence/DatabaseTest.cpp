#include "persistence/Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rz;

namespace {

QStringList names(const SqlRow& row) {
    QStringList out;
    for (const auto& cell : row.cells())
        out << cell.first;
    return out;
}

} // namespace

// The connection keeps statements compiled between runs; what a statement returns must still follow
// the file as it is now, whoever changed it.
TEST(KeptStatements, FollowChangesToTheSchemaAndSettings) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.db"));
    Database db = Database::open(path);
    db.execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    db.execute(QStringLiteral("INSERT INTO t (a) VALUES ($1)"), {1});
    const QString all = QStringLiteral("SELECT * FROM t");
    ASSERT_EQ(names(db.select(all).at(0)), QStringList{QStringLiteral("a")});

    {
        Database other = Database::open(path);
        other.execute(QStringLiteral("ALTER TABLE t ADD COLUMN b INTEGER NOT NULL DEFAULT 7"));
    }
    const SqlRows rows = db.select(all);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(names(rows.at(0)), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(rows.at(0).value(QStringLiteral("b")).toLongLong(), 7);
    EXPECT_EQ(db.select(QStringLiteral("PRAGMA table_info('t')")).size(), 2u);

    // A pragma's answer is read when it runs, not when it was first compiled.
    for (const int kb : {100, 200}) {
        db.execute(QStringLiteral("PRAGMA cache_size=-%1").arg(kb));
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(), -kb);
    }

    // A table dropped and made again under a kept statement.
    db.execute(QStringLiteral("DROP TABLE t"));
    EXPECT_THROW(db.select(all), SqlError);
    db.execute(QStringLiteral("CREATE TABLE t (c TEXT)"));
    db.execute(QStringLiteral("INSERT INTO t (c) VALUES ($1)"), {QStringLiteral("x")});
    EXPECT_EQ(names(db.select(all).at(0)), QStringList{QStringLiteral("c")});
}

TEST(KeptStatements, HoldNothingOpenBetweenRunsAndCloseWithTheConnection) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.db"));
    Database db = Database::open(path);
    db.execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    // More different statements than the connection keeps, twice over, each with its own value.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 2 * Database::statementCacheSize; ++i)
            db.execute(QStringLiteral("INSERT INTO t (a) VALUES ($1 + %1)").arg(i), {round * 1000});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toLongLong(),
              4 * Database::statementCacheSize);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT max(a) FROM t")).toLongLong(),
              1000 + 2 * Database::statementCacheSize - 1);

    // A single value read from a statement with more rows leaves no read of the file behind: another
    // connection can write and fold the log into the file completely.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT a FROM t ORDER BY a")).toLongLong(), 0);
    {
        Database other = Database::open(path);
        other.execute(QStringLiteral("INSERT INTO t (a) VALUES (-1)"));
        const SqlRows checkpoint = other.select(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        EXPECT_EQ(checkpoint.at(0).value(QStringLiteral("busy")).toLongLong(), 0);
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT a FROM t ORDER BY a")).toLongLong(), -1);

    // Closing finalizes what was kept, so the connection really closes: as the last one, it folds its
    // log into the file and removes it.
    ASSERT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
    db.close();
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
}
