/*
 * Works out the per-user configuration folder and the asset folder, creating neither. The first
 * follows each platform's convention and is computed anew on every call. The second is searched
 * for around the executable once, and asset paths are then built on that remembered result.
 */
#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace rz {

QString configDirectory() {
#if defined(Q_OS_WIN)
    // The roaming application-data folder itself, not Qt's per-organisation subfolder.
    QString base = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/AppData/Roaming");
#elif defined(Q_OS_MACOS)
    QString base = QDir::homePath() + QStringLiteral("/Library/Application Support");
#else
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is ignored like an unset one; otherwise the folder would depend on the
    // working directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
#endif
    return QDir::cleanPath(base + QLatin1Char('/') + QLatin1String(AppConfig::identifier));
}

QString assetDirectory() {
    // The first call decides for the whole process, even when nothing is found. Made before the
    // application object exists, it searches from the current directory instead.
    static const QString dir = [] {
        const QString appDir =
            QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        const QStringList candidates = {appDir + QStringLiteral("/../assets"),
                                        appDir + QStringLiteral("/assets"),
                                        appDir + QStringLiteral("/../share/rororoz")};
        for (const QString& candidate : candidates) {
            if (QFileInfo(candidate).isDir())
                return QDir::cleanPath(candidate);
        }
        return QString();
    }();
    return dir;
}

QString assetPath(const QString& path) {
    QString rel = path;
    if (rel.startsWith(QStringLiteral("res://")))
        rel = rel.mid(6);
    while (rel.startsWith(QLatin1Char('/')))
        rel = rel.mid(1);
    return assetDirectory() + QLatin1Char('/') + rel;
}

} // namespace rz
