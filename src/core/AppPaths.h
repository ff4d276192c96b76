#pragma once

#include <QString>

namespace rz {

// Fixed configuration of the application, set when it is built.
namespace AppConfig {
inline constexpr const char* identifier = "com.zazazuv.app";
inline constexpr const char* productName = "Rororoz";
inline constexpr const char* version = "0.1.64";
inline constexpr const char* databaseUrl = "sqlite:zazazuv.db";
inline constexpr const char* mainWindowLabel = "main";
inline constexpr const char* miniWindowLabel = "mini";
} // namespace AppConfig

// The per-user configuration directory ($XDG_CONFIG_HOME/com.zazazuv.app on Linux, the roaming
// application-data folder on Windows, Application Support on macOS). Not created here.
QString configDirectory();

// Where the generated and bundled assets lie: build/assets beside build/bin, or share/rororoz in a
// portable bundle. Empty when none is found.
QString assetDirectory();

// An asset by the path the pages use ("/images/logo-v2.png", "assets/MyRingtone.mp3", "res://…").
QString assetPath(const QString& path);

} // namespace rz
