/*
 * Sends the habitat's log lines to Qt logging and an optional sink, and turns resource paths into
 * file paths. The sink and the resource root are process-wide settings held in function-local
 * statics, so they exist from first use, whatever the order of static initialisation.
 */
#include "habitat/HabitatSupport.h"

#include "core/AppPaths.h"
#include "core/Log.h"

#include <QDir>
#include <QRegularExpression>

namespace rz {

namespace {
QString& resourceRoot() {
    static QString root;
    return root;
}

HabitatLogSink& sinkSlot() {
    static HabitatLogSink sink;
    return sink;
}
} // namespace

void habitatLog(HabitatLogLevel level, const char* cls, const QString& text) {
    const QString line = QLatin1Char('[') + QLatin1String(cls) + QStringLiteral("] ") + text;
    switch (level) {
    case HabitatLogLevel::Info:
        qCInfo(lcHabitat).noquote() << line;
        break;
    case HabitatLogLevel::Warning:
        qCWarning(lcHabitat).noquote() << line;
        break;
    case HabitatLogLevel::Error:
        qCCritical(lcHabitat).noquote() << line;
        break;
    }
    // The sink gets the same line after Qt logging, even when the category is switched off there.
    if (const HabitatLogSink& sink = sinkSlot())
        sink(level, line);
}

// Returns the replaced sink so that a caller can put it back later.
HabitatLogSink setHabitatLogSink(HabitatLogSink sink) {
    HabitatLogSink previous = std::move(sinkSlot());
    sinkSlot() = std::move(sink);
    return previous;
}

// Does not test whether the file exists; an empty result means an empty or refused path.
QString habitatResourceFile(const QString& path) {
    if (path.isEmpty())
        return QString();
    if (!path.startsWith(QStringLiteral("res://")) && QDir::isAbsolutePath(path))
        return path;
    // Resource paths are built from pet data (species, stage): they never leave the resource folder.
    if (path.split(QRegularExpression(QStringLiteral("[/\\\\]"))).contains(QStringLiteral("..")))
        return QString();
    if (resourceRoot().isEmpty())
        return assetPath(path);
    QString rel = path.startsWith(QStringLiteral("res://")) ? path.mid(6) : path;
    while (rel.startsWith(QLatin1Char('/')))
        rel = rel.mid(1);
    return resourceRoot() + QLatin1Char('/') + rel;
}

// An empty root hands lookups back to assetPath.
void setHabitatResourceRoot(const QString& root) {
    resourceRoot() = root;
}

} // namespace rz
