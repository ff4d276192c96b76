#include "persistence/CheckStamp.h"

#include "core/Log.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <optional>

#ifdef Q_OS_LINUX
#include <QThread>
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

// The second line of a stamp: what the file is now.
std::optional<QByteArray> describe(const QString& path) {
    const auto st = statOf(path);
    if (!st || !S_ISREG(st->st_mode))
        return std::nullopt;
    return QByteArray::number(quint64(st->st_dev)) + ' ' + QByteArray::number(quint64(st->st_ino)) + ' ' +
           QByteArray::number(qint64(st->st_size)) + ' ' + QByteArray::number(qint64(st->st_mtim.tv_sec)) +
           ' ' + QByteArray::number(qint64(st->st_mtim.tv_nsec)) + ' ' +
           QByteArray::number(qint64(st->st_ctim.tv_sec)) + ' ' +
           QByteArray::number(qint64(st->st_ctim.tv_nsec));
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
    QFile stamp(checkStampPath(database));
    if (!stamp.open(QIODevice::ReadOnly))
        return false;
    // A stamp is two short lines; anything longer or different is not one.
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
    const auto description = describe(database);
    const auto st = statOf(database);
    // Nothing may change the file while the clock moves on, or that change would count as this close's.
    if (!description || !st || !waitPastChange(*st) || describe(database) != description)
        return;
    QSaveFile stamp(checkStampPath(database));
    if (!stamp.open(QIODevice::WriteOnly) || stamp.write(stampHeader + '\n' + *description + '\n') < 0 ||
        !stamp.commit())
        qCInfo(lcSql) << "could not write" << checkStampPath(database) << "; the next start checks the file";
#else
    Q_UNUSED(database);
    Q_UNUSED(opened);
#endif
}

} // namespace rz
