#pragma once

#include "updates/TarGzExtractor.h"

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <optional>

namespace rz {

// What the updater works with. fromBuild() gives the values fixed at build time and the running copy's
// own folder; tests build their own.
struct UpdaterSettings {
    QUrl endpoint;        // https address of "latest.json"; empty: no self-update
    QByteArray publicKey; // minisign public key file, Base64 in one line
    QString installerMode = QStringLiteral("passive");
    QString currentVersion;
    QString platformKey;
    QString installDir;          // the portable folder replaced on Linux; empty when not one
    QString programPath;         // the program, relative to installDir
    int stallTimeoutMs = 30'000; // no byte for this long ends a transfer
    int manifestTimeoutMs = 60'000;
    int packageTimeoutMs = 60 * 60'000;
    qint64 maxManifestBytes = qint64(1) << 20;
    qint64 maxPackageBytes = qint64(512) << 20;
    TarGzLimits unpackLimits;
    std::optional<QSslConfiguration> ssl; // default: the system's trust store

    static UpdaterSettings fromBuild();
};

} // namespace rz
