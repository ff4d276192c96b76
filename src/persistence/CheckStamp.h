#pragma once

#include <QString>
#include <QtGlobal>

namespace rz {

// A database file is checked page by page when it is opened, unless this program checked it, used it
// and closed it cleanly, and nothing has touched it since. That is known from a stamp kept beside it
// ("<file>-checked") from the clean close until the next open: the file's device, inode, size and its
// modification and change times. Any write to the file by any program moves its change time (which
// cannot be set back), a copy put in its place is another inode, and a session cut short leaves a
// write-ahead log with content beside it; each of these makes the next open check the file again.
// Where the system gives no such times (outside Linux) every open checks.

// The file a path names (device and inode); `valid` is false where it cannot be read.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool valid = false;
};

FileIdentity fileIdentity(const QString& path);

QString checkStampPath(const QString& database);

// True when the stamp beside the database is intact and names the file exactly as it is now, and no
// write-ahead log or rollback journal with content lies beside it.
bool unchangedSinceCheckedClose(const QString& database);

// Removes the stamp: done before the file is opened, so that only a later clean close writes it anew.
void forgetCheckedClose(const QString& database);

// Writes the stamp after the file opened as `opened` was closed. Writes nothing when a log remains
// beside it (another connection still has it open, or the close did not complete) or when the path
// now names another file.
void stampCheckedClose(const QString& database, const FileIdentity& opened);

} // namespace rz
