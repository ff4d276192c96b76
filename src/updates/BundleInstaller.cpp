#include "updates/BundleInstaller.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rz {

namespace {

constexpr const char* moveFailed = "Failed to move the new app into place: ";

UpdateError replaceError(const QString& cause) {
    return {UpdateError::Kind::Replace, QString::fromLatin1(moveFailed) + cause};
}

#ifndef Q_OS_WIN
QString errnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}
#endif

// Writes every unpacked file and folder to the disk, so that a power loss after the swap cannot leave
// the new program half written.
QString syncTree(const QString& root) {
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList paths{root};
    while (it.hasNext())
        paths << it.next();
    for (const QString& path : paths) {
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0)
            return errnoText();
        if (S_ISLNK(st.st_mode))
            continue; // its folder's sync covers the link itself
        const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return errnoText();
        const bool ok = ::fsync(fd) == 0;
        const QString cause = ok ? QString() : errnoText();
        ::close(fd);
        if (!ok)
            return cause;
    }
    return QString();
}

void syncFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Swaps two folders in one step where the kernel and file system offer it. False (errno set) when not.
bool exchange(const QByteArray& a, const QByteArray& b) {
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0;
#else
    Q_UNUSED(a)
    Q_UNUSED(b)
    errno = ENOSYS;
    return false;
#endif
}

// The unpacked folder: the staging folder itself, or its single top-level folder when the archive
// wraps the application in one ("rororoz-0.2.0/bin/rororoz").
QString bundleRoot(const QString& staging, const QString& programPath) {
    if (QFileInfo(staging + QLatin1Char('/') + programPath).isFile())
        return staging;
    const QFileInfoList entries =
        QDir(staging).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (entries.size() == 1 && entries.first().isDir() && !entries.first().isSymLink())
        return entries.first().absoluteFilePath();
    return staging;
}

} // namespace

std::optional<UpdateError> installBundle(const BundleInstall& job, const std::atomic_bool* cancel) {
#ifdef Q_OS_WIN
    Q_UNUSED(job)
    Q_UNUSED(cancel)
    return UpdateError{UpdateError::Kind::Unsupported,
                       QStringLiteral("Folder installs are not used on Windows.")};
#else
    const QFileInfo installInfo(job.installDir);
    if (!installInfo.isDir())
        return UpdateError{UpdateError::Kind::Other,
                           QStringLiteral("The installed folder does not exist: ") + job.installDir};
    const QString installDir = installInfo.canonicalFilePath();
    const QString parent = QFileInfo(installDir).path();
    const QString name = QFileInfo(installDir).fileName();
    if (installDir == QLatin1String("/") || name.isEmpty())
        return UpdateError{UpdateError::Kind::Other, QStringLiteral("Refusing to replace the root folder.")};

    // Private (mode 0700) staging and set-aside folders beside the installed one.
    QTemporaryDir staging(parent + QStringLiteral("/.") + name + QStringLiteral(".update-XXXXXX"));
    if (!staging.isValid())
        return replaceError(QStringLiteral("cannot create a staging folder beside %1 (%2)")
                                .arg(installDir, staging.errorString()));

    const QString unpackError = job.archiveFd >= 0
                                    ? extractTarGz(job.archiveFd, staging.path(), job.limits, cancel)
                                    : extractTarGz(job.archivePath, staging.path(), job.limits, cancel);
    if (!unpackError.isEmpty())
        return UpdateError{UpdateError::Kind::Rejected, unpackError};
    const QString root = bundleRoot(staging.path(), job.programPath);
    const QFileInfo program(root + QLatin1Char('/') + job.programPath);
    if (!program.isFile() || program.isSymLink() || !program.isExecutable())
        return UpdateError{UpdateError::Kind::Rejected,
                           QStringLiteral("The package does not contain the program ") + job.programPath};
    // The staging folder was made private; the installed one is readable by everyone.
    if (::chmod(QFile::encodeName(root).constData(), 0755) != 0)
        return replaceError(errnoText());

    if (const QString cause = syncTree(root); !cause.isEmpty())
        return replaceError(QStringLiteral("cannot write the new version to the disk: ") + cause);

    const QByteArray installNative = QFile::encodeName(installDir);
    const QByteArray rootNative = QFile::encodeName(root);
    // One atomic exchange: at every moment the installed name holds a whole program, old or new.
    if (exchange(rootNative, installNative)) {
        syncFolder(parent);
        if (!QDir(root).removeRecursively())
            qCWarning(lcUpdates).noquote() << "could not remove the previous version at" << root;
        return std::nullopt;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return replaceError(errnoText());

    // Without the exchange: two renames, the old version put back if the second fails.
    QTemporaryDir aside(parent + QStringLiteral("/.") + name + QStringLiteral(".old-XXXXXX"));
    if (!aside.isValid())
        return replaceError(
            QStringLiteral("cannot create a folder beside %1 (%2)").arg(installDir, aside.errorString()));
    aside.setAutoRemove(false);
    const QByteArray asideNative = QFile::encodeName(aside.path());
    // rename() may replace the empty placeholder folder.
    if (std::rename(installNative.constData(), asideNative.constData()) != 0) {
        const QString cause = errnoText();
        QDir(aside.path()).removeRecursively();
        return replaceError(cause);
    }
    if (std::rename(rootNative.constData(), installNative.constData()) != 0) {
        const QString cause = errnoText();
        if (std::rename(asideNative.constData(), installNative.constData()) != 0)
            qCCritical(lcUpdates).noquote()
                << "could not put the old version back from" << aside.path() << errnoText();
        return replaceError(cause);
    }
    syncFolder(parent);
    // The running program keeps its open files; the old folder only needs to go from the disk.
    if (!QDir(aside.path()).removeRecursively())
        qCWarning(lcUpdates).noquote() << "could not remove the previous version at" << aside.path();
    return std::nullopt;
#endif
}

std::optional<UpdateError> startWindowsInstaller(QFile& verified, const QUrl& packageUrl,
                                                 const QString& installerMode) {
#ifdef Q_OS_WIN
    // The installer kind comes from the package address; it must keep its extension to run.
    const QString suffix = QFileInfo(packageUrl.path()).suffix().toLower();
    if (suffix != QLatin1String("msi") && suffix != QLatin1String("exe"))
        return UpdateError{UpdateError::Kind::Rejected, QStringLiteral("Unknown installer kind: ") + suffix};
    // A fresh random name that only we created, filled from the bytes whose signature was checked.
    QTemporaryFile copy(QDir::temp().filePath(QStringLiteral("rororoz-update-XXXXXXXX.") + suffix));
    copy.setAutoRemove(false);
    bool stored = copy.open() && verified.seek(0);
    while (stored) {
        const QByteArray chunk = verified.read(1 << 16);
        if (chunk.isEmpty()) {
            stored = verified.atEnd();
            break;
        }
        stored = copy.write(chunk) == chunk.size();
    }
    stored = stored && copy.flush();
    const QString installer = copy.fileName();
    copy.close();
    if (!stored) {
        QFile::remove(installer);
        return UpdateError{UpdateError::Kind::Other, QStringLiteral("Cannot store the installer.")};
    }
    QString program;
    QStringList arguments;
    if (suffix == QLatin1String("msi")) {
        // Windows Installer: /passive shows progress and asks nothing; the package's own property starts
        // the application when done.
        program = QStringLiteral("msiexec.exe");
        const QString ui = installerMode == QLatin1String("quiet")     ? QStringLiteral("/quiet")
                           : installerMode == QLatin1String("basicUi") ? QStringLiteral("/qb")
                                                                       : QStringLiteral("/passive");
        arguments << QStringLiteral("/i") << QDir::toNativeSeparators(installer) << ui
                  << QStringLiteral("AUTOLAUNCHAPP=True");
    } else {
        // Our NSIS installer: /P passive, /S quiet; /R starts the application when done.
        program = installer;
        arguments << (installerMode == QLatin1String("quiet") ? QStringLiteral("/S") : QStringLiteral("/P"))
                  << QStringLiteral("/R");
    }
    if (!QProcess::startDetached(program, arguments))
        return UpdateError{UpdateError::Kind::Other, QStringLiteral("Cannot start the installer.")};
    return std::nullopt;
#else
    Q_UNUSED(verified)
    Q_UNUSED(packageUrl)
    Q_UNUSED(installerMode)
    return UpdateError{UpdateError::Kind::Unsupported, QStringLiteral("Installers run only on Windows.")};
#endif
}

} // namespace rz
