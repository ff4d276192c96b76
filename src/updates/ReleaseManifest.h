#pragma once

#include "updates/Updater.h"

#include <QByteArray>
#include <QString>
#include <variant>

namespace rz {

// "linux-x86_64", "linux-aarch64", "windows-x86_64", "darwin-x86_64" or "darwin-aarch64"; empty on any
// other system.
QString currentPlatformKey();

// Reads the release manifest ("latest.json") for one platform and decides whether it is an update for
// `currentVersion`: a ReleaseInfo when its version is greater, std::monostate when it is not, or an error
// text when the document is unusable.
using ManifestOutcome = std::variant<std::monostate, ReleaseInfo, QString>;
ManifestOutcome evaluateReleaseManifest(const QByteArray& json, const QString& platformKey,
                                        const QString& currentVersion);

} // namespace rz
