#pragma once

#include "persistence/SqlError.h"
#include "persistence/SqlValues.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace rz {

// A single SQLite connection, used by one thread at a time. Statements bind numbered parameters $1,
// $2, … by name, so a number may occur several times. A null QVariant binds NULL, a bool binds 1 or 0.
// Throws SqlError on failure. The connection keeps the statements it ran last compiled (SQLite
// recompiles one by itself when the schema changed since), so that the same statement run again, as
// the store's initialisation before every operation is, costs no parsing.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&& other) noexcept
        : m_db(std::exchange(other.m_db, nullptr)), m_sawDamage(std::exchange(other.m_sawDamage, false)),
          m_statements(std::exchange(other.m_statements, {})), m_uses(other.m_uses) {}
    Database& operator=(Database&& other) noexcept;

    // Opens (and creates when missing) the file. Fails without writing to it on a file that is not a
    // database, on one this process may only read, and where its folder cannot be written (the message
    // then names the folder).
    static Database open(const QString& path);
    static Database openMemory();
    // Opens an existing file for reading only: never creates, writes or checkpoints it. When neither a
    // write-ahead log nor a rollback journal lies beside it, no program has it open for writing, so it
    // is read as immutable and not even a lock or index file is made beside it. Fails on a missing file
    // or one that is not a database.
    static Database openReadOnly(const QString& path);

    bool isOpen() const { return m_db != nullptr; }
    void close();

    ExecResult execute(const QString& sql, const SqlValues& values = {});
    SqlRows select(const QString& sql, const SqlValues& values = {});
    // Runs several statements with no parameters (schema scripts).
    void executeScript(const QString& sql);

    // A single value of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const SqlValues& values = {});

    sqlite3* handle() const { return m_db; }
    // Whether a statement on this connection failed because the file is damaged or not a database.
    bool sawDamage() const { return m_sawDamage; }

    // How many compiled statements a connection keeps at most.
    static constexpr int statementCacheSize = 48;

private:
    class Statement;
    struct Kept {
        sqlite3_stmt* stmt = nullptr;
        quint64 lastUse = 0;
        bool inUse = false;
    };

    explicit Database(sqlite3* db) : m_db(db) {}
    [[noreturn]] void fail(const QString& context) const;
    // A compiled statement with the values bound, kept or new (see Statement).
    Statement prepare(const QString& sql, const SqlValues& values);
    // The kept statement of that text (compiled and kept on its first run), or a new one.
    Statement take(const QString& sql);
    sqlite3_stmt* compile(const QString& sql);
    void forgetOldestStatement();
    void forgetStatements();

    sqlite3* m_db = nullptr;
    mutable bool m_sawDamage = false;
    QHash<QString, Kept> m_statements; // by the statement's text
    quint64 m_uses = 0;
};

// Runs a function between `begin` and COMMIT, rolling back on an exception.
template <class F> auto inTransactionBegunBy(Database& db, const QString& begin, F&& f) {
    db.execute(begin);
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            db.execute(QStringLiteral("COMMIT"));
        } else {
            auto result = f();
            db.execute(QStringLiteral("COMMIT"));
            return result;
        }
    } catch (...) {
        try {
            db.execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        throw;
    }
}

// Runs a function inside BEGIN IMMEDIATE … COMMIT: writes that stand or fall together.
template <class F> auto inTransaction(Database& db, F&& f) {
    return inTransactionBegunBy(db, QStringLiteral("BEGIN IMMEDIATE"), std::forward<F>(f));
}

// Runs a function inside a read transaction: every read sees the same moment, and no write lock is taken.
template <class F> auto inReadTransaction(Database& db, F&& f) {
    return inTransactionBegunBy(db, QStringLiteral("BEGIN"), std::forward<F>(f));
}

} // namespace rz
