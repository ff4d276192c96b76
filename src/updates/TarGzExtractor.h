#pragma once

#include <QString>
#include <atomic>

namespace rz {

// Unpacks a .tar.gz into an empty folder that only we use. Refuses absolute paths, "..", links that
// lead out of the folder, entries written through links, devices and other special files, and archives
// beyond the size and entry limits. Keeps executable bits, never ownership or set-id bits.
struct TarGzLimits {
    qint64 maxUnpackedBytes = qint64(2) << 30;
    int maxEntries = 100'000;
};

// Returns the cause, or an empty text on success. `cancel` stops the work between blocks.
QString extractTarGz(const QString& archivePath, const QString& targetDir, const TarGzLimits& limits,
                     const std::atomic_bool* cancel = nullptr);

} // namespace rz
