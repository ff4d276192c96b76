#pragma once

#include <QString>
#include <functional>

namespace rz {

// The habitat's diagnostic lines. Every line begins with the class name in square brackets
// ("[GridMapData] …"). Info lines are the scene's ordinary notes; warnings and errors are reports of
// bad data or faults of a caller.
enum class HabitatLogLevel { Info, Warning, Error };

using HabitatLogSink = std::function<void(HabitatLogLevel, const QString& line)>;

// Writes "[cls] text" to the diagnostic log (category rororoz.habitat) and to the sink, if one is set.
void habitatLog(HabitatLogLevel level, const char* cls, const QString& text);
inline void habitatInfo(const char* cls, const QString& text) {
    habitatLog(HabitatLogLevel::Info, cls, text);
}
inline void habitatWarning(const char* cls, const QString& text) {
    habitatLog(HabitatLogLevel::Warning, cls, text);
}
inline void habitatError(const char* cls, const QString& text) {
    habitatLog(HabitatLogLevel::Error, cls, text);
}

// Installs a sink that also receives every line (tests capture lines this way); returns the previous one.
HabitatLogSink setHabitatLogSink(HabitatLogSink sink);

// The file behind a scene resource path: "res://…" and relative paths lie in the bundled assets (or
// under the root set below), absolute paths are taken as they are.
QString habitatResourceFile(const QString& path);

// Serves resource paths from another folder (tests, tools); empty restores the bundled assets.
void setHabitatResourceRoot(const QString& root);

} // namespace rz
