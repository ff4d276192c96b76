/*
 * Converts settings between stored text and typed values. Loading and saving both initialise the
 * store first, so that the settings table exists; saving does not check the value.
 */
#include "persistence/UserSettings.h"

#include <cmath>

namespace rz {

bool decodeSettingBool(const QString& text) {
    return text == QStringLiteral("1") || text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

int decodeSettingNumber(const QString& text, int fallback) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // The limit keeps the rounded value within int: "24.6" gives 25, while "2e9" gives the
    // fallback.
    if (!ok || !std::isfinite(v) || std::abs(v) > 1e9)
        return fallback;
    return static_cast<int>(std::lround(v));
}

QString encodeSettingBool(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString encodeSettingNumber(int value) {
    return QString::number(value);
}

UserSettings loadSettings(DataStore& store) {
    initializeDatabase(store);
    UserSettings s;
    // The field is its own fallback, so a missing key or unreadable text leaves the default.
    auto number = [&](const char* key, int& field) {
        if (auto v = store.getSetting(QString::fromLatin1(key)))
            field = decodeSettingNumber(*v, field);
    };
    // Only a missing key keeps the default here; unrecognised text switches the field off.
    auto boolean = [&](const char* key, bool& field) {
        if (auto v = store.getSetting(QString::fromLatin1(key)))
            field = decodeSettingBool(*v);
    };
    number("pomodoro_duration", s.pomodoroDurationMinutes);
    number("break_duration", s.breakDurationMinutes);
    number("long_break_duration", s.longBreakDurationMinutes);
    number("long_break_interval", s.longBreakInterval);
    boolean("sound_enabled", s.soundEnabled);
    boolean("vibration_enabled", s.vibrationEnabled);
    return s;
}

void saveSetting(DataStore& store, const QString& key, const QString& value) {
    initializeDatabase(store);
    store.setSetting(key, value);
}

} // namespace rz
