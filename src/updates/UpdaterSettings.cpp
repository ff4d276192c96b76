#include "updates/UpdaterSettings.h"

#include "core/AppPaths.h"
#include "updates/ReleaseManifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef ROROROZ_UPDATE_ENDPOINT
#define ROROROZ_UPDATE_ENDPOINT ""
#define ROROROZ_UPDATE_PUBKEY ""
#define ROROROZ_UPDATE_INSTALLER_MODE "passive"
#endif

namespace rz {

namespace {

// A portable bundle is <folder>/bin/<program> with <folder>/share/rororoz beside it. A program in a
// system prefix or in a build tree is not one, and must never be swapped out by an update.
void findBundle(UpdaterSettings& settings) {
    if (!QCoreApplication::instance())
        return;
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QDir binDir = program.absoluteDir();
    if (binDir.dirName() != QLatin1String("bin"))
        return;
    const QString folder = QDir::cleanPath(binDir.absolutePath() + QStringLiteral("/.."));
    static const QStringList systemPrefixes = {QStringLiteral("/"), QStringLiteral("/usr"),
                                               QStringLiteral("/usr/local"), QStringLiteral("/opt")};
    if (systemPrefixes.contains(folder) || !QFileInfo(folder + QStringLiteral("/share/rororoz")).isDir())
        return;
    settings.installDir = folder;
    settings.programPath = QStringLiteral("bin/") + program.fileName();
}

} // namespace

UpdaterSettings UpdaterSettings::fromBuild() {
    UpdaterSettings settings;
    settings.endpoint = QUrl(QString::fromUtf8(ROROROZ_UPDATE_ENDPOINT));
    settings.publicKey = QByteArray(ROROROZ_UPDATE_PUBKEY);
    settings.installerMode = QString::fromLatin1(ROROROZ_UPDATE_INSTALLER_MODE);
    settings.currentVersion = QString::fromLatin1(AppConfig::version);
    settings.platformKey = currentPlatformKey();
    findBundle(settings);
    return settings;
}

} // namespace rz
