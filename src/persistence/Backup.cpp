/*
 * Makes checked copies of a SQLite database and limits how many are kept. backupDatabaseFile opens
 * a file, reads its version and passes the connection to backupDatabase, which picks an unused
 * name, copies, checks the copy and then prunes old ones. Failures while copying are gathered as
 * text first, so that the target is closed and its file removed before the exception is thrown.
 * The source connection stays with whoever opened it.
 */
#include "persistence/Backup.h"

#include "persistence/Database.h"
#include "persistence/Migrations.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <sqlite3.h>

namespace rz {

namespace {

// SQLite leaves the handle null when it cannot allocate one. The message belongs to the
// connection, so read it before closing.
QString sqliteText(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Removes the oldest copies beyond the limit. Only names of our own form are considered, so a file the
// user put there is never touched, and the copy just made is the newest and always stays.
void prune(const BackupPolicy& policy) {
    // With 7 matching names and a keep of 5 the first two are removed; a keep of 0 or less counts
    // as 1. A name leaves the list even if its file cannot be deleted, so the loop ends.
    QDir dir(policy.folder);
    QStringList names =
        dir.entryList({policy.baseName + QStringLiteral("-*-v*.db")}, QDir::Files, QDir::Name);
    // The stamp sorts by time; the newest come last.
    while (names.size() > std::max(policy.keep, 1))
        dir.remove(names.takeFirst());
}

} // namespace

QString backupFolder(const QString& configDirectory) {
    return configDirectory + QStringLiteral("/backups");
}

QString backupDatabase(sqlite3* source, qint64 version, qint64 nowMs, const BackupPolicy& policy) {
    if (!QDir().mkpath(policy.folder))
        throw SqlError(QStringLiteral("cannot create the backup folder %1").arg(policy.folder));
    // The width is fixed, down to milliseconds, so that sorting by name sorts by time: 0 gives
    // 19700101T000000000Z.
    const QString stamp = QDateTime::fromMSecsSinceEpoch(nowMs, QTimeZone::utc())
                              .toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    QString path;
    // A second copy in the same millisecond gets "-1" after the stamp. Without the search, opening
    // would accept the existing file and the backup would overwrite it.
    for (int n = 0;; ++n) {
        path = QStringLiteral("%1/%2-%3%4-v%5.db")
                   .arg(policy.folder, policy.baseName, stamp, n ? QStringLiteral("-%1").arg(n) : QString())
                   .arg(version);
        if (!QFileInfo::exists(path))
            break;
    }
    QString error;
    {
        sqlite3* target = nullptr;
        const QByteArray native = QFile::encodeName(path);
        if (sqlite3_open_v2(native.constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            error = sqliteText(target);
        } else if (sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main")) {
            // SQLITE_OK means pages remain: a database of 1000 pages takes three full steps, and
            // the fourth copies the last 232 and returns SQLITE_DONE. Busy or locked waits 20 ms
            // and tries again; another code ends the loop as an error.
            int rc;
            // Pages in steps, so that a writer elsewhere is held up only briefly at a time.
            while ((rc = sqlite3_backup_step(backup, 256)) == SQLITE_OK || rc == SQLITE_BUSY ||
                   rc == SQLITE_LOCKED)
                if (rc != SQLITE_OK)
                    sqlite3_sleep(20);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE)
                error = sqlite3_errstr(rc);
        } else {
            error = sqliteText(target);
        }
        // A sound database yields the single row "ok"; otherwise the first row describes a problem
        // and becomes part of the error.
        if (error.isEmpty()) {
            sqlite3_stmt* check = nullptr;
            if (sqlite3_prepare_v2(target, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK ||
                sqlite3_step(check) != SQLITE_ROW)
                error = sqliteText(target);
            else if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
                     !text || qstrcmp(text, "ok") != 0)
                error = QStringLiteral("the copy failed its integrity check: ") + QString::fromUtf8(text);
            // Finalized after the text is used, because the text belongs to the statement.
            sqlite3_finalize(check);
        }
        // Also needed when opening failed, as SQLite usually returns a handle even then.
        sqlite3_close_v2(target);
    }
    if (!error.isEmpty()) {
        QFile::remove(path);
        throw SqlError(QStringLiteral("cannot back up the database to %1: %2").arg(path, error));
    }
    // Reached with a good copy alone, so a failed backup does not cost an older one.
    prune(policy);
    return path;
}

QString backupDatabaseFile(const QString& path, qint64 nowMs, const BackupPolicy& policy) {
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0)
        return QString();
    sqlite3* raw = nullptr;
    const QByteArray native = QFile::encodeName(path);
    if (sqlite3_open_v2(native.constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString cause = sqliteText(raw);
        sqlite3_close_v2(raw);
        throw SqlError(QStringLiteral("cannot open %1 to back it up: %2").arg(path, cause));
    }
    // Waits up to five seconds for a lock, so that a short write elsewhere does not make the
    // version query fail.
    sqlite3_busy_timeout(raw, 5000);
    // Stays 0 when the migration table is missing or has no successful row; the copy is still
    // made, with "-v0" in its name.
    qint64 version = 0;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray query = QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM %1 WHERE success = 1")
                                 .arg(QLatin1String(migrationTable))
                                 .toUtf8();
    if (sqlite3_prepare_v2(raw, query.constData(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    // The raw connection has no owner to close it, so both the normal and the throwing path do so.
    try {
        QString copy = backupDatabase(raw, version, nowMs, policy);
        sqlite3_close_v2(raw);
        return copy;
    } catch (...) {
        sqlite3_close_v2(raw);
        throw;
    }
}

} // namespace rz
