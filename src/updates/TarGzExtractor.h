#pragma once

#include <QString>
#include <atomic>

namespace rz {

// Unpacks a .tar.gz into an empty folder that only we use. The archive is read by libarchive; on top of
// its entries we refuse absolute paths, "..", links that lead out of the folder, entries written through
// links, hard links to anything but an earlier file, devices, FIFOs and other special files, sparse
// files, and archives beyond the size and entry limits, counted on the bytes actually written (a hard
// link is a copy and counts in full). Keeps executable bits, never ownership or set-id bits.
struct TarGzLimits {
    qint64 maxUnpackedBytes = qint64(2) << 30;
    int maxEntries = 100'000;
};

// Reads the archive from an open descriptor, from its start. Returns the cause, or an empty text on
// success. `cancel` stops the work between blocks.
QString extractTarGz(int archiveFd, const QString& targetDir, const TarGzLimits& limits,
                     const std::atomic_bool* cancel = nullptr);
// The same for a file, opened once here.
QString extractTarGz(const QString& archivePath, const QString& targetDir, const TarGzLimits& limits,
                     const std::atomic_bool* cancel = nullptr);

} // namespace rz
