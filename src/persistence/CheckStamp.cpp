#include "persistence/CheckStamp.h"

#include "core/Log.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryFile>
#include <optional>

#ifdef Q_OS_LINUX
#include <QThread>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#endif

namespace rz {

namespace {

const QByteArray stampHeader = QByteArrayLiteral("rororoz check stamp 1");

#ifdef Q_OS_LINUX
std::optional<struct stat> statOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

std::optional<struct stat> lstatOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

// The second line of a stamp: what the file is as `st` saw it.
QByteArray describe(const struct stat& st) {
    return QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) + ' ' +
           QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) +
           ' ' + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' ' +
           QByteArray::number(qint64(st.st_ctim.tv_sec)) + ' ' +
           QByteArray::number(qint64(st.st_ctim.tv_nsec));
}

// What a plain file is now; nothing for anything else.
std::optional<QByteArray> describe(const QString& path) {
    const auto st = statOf(path);
    if (!st || !S_ISREG(st->st_mode))
        return std::nullopt;
    return describe(*st);
}

// File times come from the system's coarse clock, which moves on every few milliseconds: a write in the
// same step as the file's last change would leave its times as they are. Waits (briefly) until that
// clock has passed the change, so that every later write shows; false when it does not get there.
bool waitPastChange(const struct stat& st) {
    for (int i = 0; i < 100; ++i) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > st.st_ctim.tv_sec ||
            (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec))
            return true;
        QThread::usleep(1000);
    }
    return false;
}

// A log or journal with content beside the file: a session that did not end cleanly, or one still open.
bool logBeside(const QString& database) {
    for (const char* suffix : {"-wal", "-journal"}) {
        const auto st = statOf(database + QLatin1String(suffix));
        if (st && st->st_size > 0)
            return true;
    }
    return false;
}
#endif

} // namespace

FileIdentity fileIdentity(const QString& path) {
#ifdef Q_OS_LINUX
    if (const auto st = statOf(path))
        return {quint64(st->st_dev), quint64(st->st_ino), true};
#else
    Q_UNUSED(path);
#endif
    return {};
}

QString checkStampPath(const QString& database) {
    return database + QStringLiteral("-checked");
}

bool unchangedSinceCheckedClose(const QString& database) {
#ifdef Q_OS_LINUX
    // A stamp is a plain file of two short lines; anything else (a folder, a pipe that would block the
    // read, a longer or different text) is not one.
    const QString path = checkStampPath(database);
    const auto kind = lstatOf(path);
    if (!kind || !S_ISREG(kind->st_mode) || kind->st_size > 256)
        return false;
    QFile stamp(path);
    if (!stamp.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stamp.read(256);
    const auto now = describe(database);
    return now && !logBeside(database) && text == stampHeader + '\n' + *now + '\n';
#else
    Q_UNUSED(database);
    return false;
#endif
}

void forgetCheckedClose(const QString& database) {
    const QString path = checkStampPath(database);
    if (!QFile::remove(path) && QFile::exists(path))
        qCWarning(lcSql) << "could not remove" << path;
}

void stampCheckedClose(const QString& database, const FileIdentity& opened) {
#ifdef Q_OS_LINUX
    const FileIdentity now = fileIdentity(database);
    if (!opened.valid || !now.valid || now.device != opened.device || now.inode != opened.inode ||
        logBeside(database))
        return;
    const auto st = statOf(database);
    if (!st || !S_ISREG(st->st_mode))
        return;
    const QByteArray description = describe(*st);
    // Nothing may change the file while the clock moves on, or that change would count as this close's.
    if (!waitPastChange(*st) || describe(database) != description)
        return;
    // Written beside and renamed into place: whatever lies at the stamp's name (a link too) is replaced,
    // never written through.
    const QString path = checkStampPath(database);
    QTemporaryFile stamp(path + QStringLiteral("-XXXXXX"));
    const bool written =
        stamp.open() && stamp.write(stampHeader + '\n' + description + '\n') >= 0 && stamp.flush() &&
        ::rename(QFile::encodeName(stamp.fileName()).constData(), QFile::encodeName(path).constData()) == 0;
    if (written)
        stamp.setAutoRemove(false);
    else
        qCInfo(lcSql) << "could not write" << path << "; the next start checks the file";
#else
    Q_UNUSED(database);
    Q_UNUSED(opened);
#endif
}

} // namespace rz
