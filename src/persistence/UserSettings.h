#pragma once

#include "persistence/DataStore.h"

#include <QString>

namespace rz {

// The user's preferences, decoded. Only the session length and the sound switch are read by the pages.
struct UserSettings {
    int pomodoroDurationMinutes = 25;
    int breakDurationMinutes = 5;
    int longBreakDurationMinutes = 15;
    int longBreakInterval = 4;
    bool soundEnabled = true;
    bool vibrationEnabled = true;

    bool operator==(const UserSettings&) const = default;
};

// "1" or, in any letter case, "true" is true; anything else false.
bool decodeSettingBool(const QString& text);
// The text read as a decimal number (rounded to whole minutes or sessions); a text that is no finite
// number keeps the fallback.
int decodeSettingNumber(const QString& text, int fallback);
QString encodeSettingBool(bool value);
QString encodeSettingNumber(int value);

// Runs the store's initialisation, then reads the six keys in order over the defaults.
UserSettings loadSettings(DataStore& store);
// Stores an already encoded value under a stored key, after the initialisation.
void saveSetting(DataStore& store, const QString& key, const QString& value);

// The whole initialisation every domain operation runs first.
inline void initializeDatabase(DataStore& store) {
    store.ensureInitialized();
}

} // namespace rz
