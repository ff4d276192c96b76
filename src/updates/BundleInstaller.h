#pragma once

#include "updates/TarGzExtractor.h"
#include "updates/Updater.h"

#include <QFile>
#include <QString>
#include <atomic>
#include <optional>

namespace rz {

// Replaces a portable application folder by the one in a verified .tar.gz: unpacks into a private
// staging folder beside it (same file system), checks that the program is there, writes it all to the
// disk, exchanges the two folders in one atomic step (two renames with rollback where the kernel cannot)
// and removes the old one. On any failure the installed folder is left as it was. Runs off the UI thread.
struct BundleInstall {
    QString archivePath; // read when archiveFd is -1
    QString installDir;
    QString programPath; // relative to installDir: what must exist and be executable afterwards
    TarGzLimits limits;
    int archiveFd = -1; // the very descriptor the signature was checked on
};

std::optional<UpdateError> installBundle(const BundleInstall& job, const std::atomic_bool* cancel = nullptr);

// Windows: copies the verified installer from its open file to a private temporary file with a random
// name and starts it in the given mode
// ("passive": progress shown, no questions) with the instruction to start the application when done.
std::optional<UpdateError> startWindowsInstaller(QFile& verified, const QUrl& packageUrl,
                                                 const QString& installerMode);

} // namespace rz
