#pragma once

#include <QString>

struct sqlite3;

namespace rz {

// Copies of the database taken before risky moments (a migration, an update), kept in
// "<configuration folder>/backups" as "zazazuv-<UTC stamp>-v<version>.db". Each copy is made with
// SQLite's online backup (consistent even while another connection writes) and checked with
// integrity_check before it counts; only the newest `keep` copies stay.
struct BackupPolicy {
    QString folder;   // the backups folder; created when missing
    QString baseName; // "zazazuv"
    int keep = 5;
};

// Backs up an open connection's main database. Returns the copy's path; throws SqlError with the cause
// (the folder cannot be made, the disk is full, the copy is damaged). A failed copy is removed.
QString backupDatabase(sqlite3* source, qint64 version, qint64 nowMs, const BackupPolicy& policy);

// The same for a database file, opened read-only for the copy; the version is read from the file's
// migration bookkeeping. A missing or empty file needs no backup: returns an empty text.
QString backupDatabaseFile(const QString& path, qint64 nowMs, const BackupPolicy& policy);

// The backups folder of a configuration folder.
QString backupFolder(const QString& configDirectory);

} // namespace rz
