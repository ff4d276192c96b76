#pragma once

#include "updates/TarGzExtractor.h"
#include "updates/Updater.h"

#include <QString>
#include <atomic>
#include <optional>

namespace rz {

// Replaces a portable application folder by the one in a verified .tar.gz: unpacks into a private
// staging folder beside it (same file system, so the swap is two renames), checks that the program is
// there, moves the old folder aside, moves the new one in, and removes the old one. On any failure the
// installed folder is left as it was. Runs off the UI thread.
struct BundleInstall {
    QString archivePath;
    QString installDir;
    QString programPath; // relative to installDir: what must exist and be executable afterwards
    TarGzLimits limits;
};

std::optional<UpdateError> installBundle(const BundleInstall& job, const std::atomic_bool* cancel = nullptr);

// Windows: stores the verified installer as a temporary file and starts it in the given mode
// ("passive": progress shown, no questions) with the instruction to start the application when done.
std::optional<UpdateError> startWindowsInstaller(const QString& packagePath, const QUrl& packageUrl,
                                                 const QString& installerMode);

} // namespace rz
