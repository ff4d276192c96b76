/*
 * Checks how setting texts become typed values, first with the decoding functions alone and then
 * through loadSettings on a store holding odd, changed and deleted entries.
 */
#include "persistence/UserSettings.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace rz;

TEST(UserSettingsDecoding, BooleansAndNumbers) {
    struct Case {
        const char* text;
        bool expected;
    };
    // Letter case does not matter, but the text is not trimmed: " 1" is false, as is any other
    // word.
    for (const Case& c : {Case{"1", true}, Case{"true", true}, Case{"TRUE", true}, Case{"tRuE", true},
                          Case{"0", false}, Case{"yes", false}, Case{"", false}, Case{" 1", false}})
        EXPECT_EQ(decodeSettingBool(QString::fromLatin1(c.text)), c.expected) << c.text;

    EXPECT_EQ(decodeSettingNumber(QStringLiteral("45"), 25), 45);
    EXPECT_EQ(decodeSettingNumber(QStringLiteral("abc"), 25), 25);
    // Qt can parse "inf" as a number, so the decoder has to reject values that are not finite.
    EXPECT_EQ(decodeSettingNumber(QStringLiteral("inf"), 25), 25);
    EXPECT_EQ(encodeSettingBool(false), QStringLiteral("0"));
    EXPECT_EQ(encodeSettingNumber(45), QStringLiteral("45"));
}

TEST(UserSettings, LoadAppliesStoredValuesOverDefaultsAndReseedsDeletedKeys) {
    test::StoreFixture f;
    f.onSql([&] {
        EXPECT_EQ(loadSettings(*f.store), UserSettings{});
        saveSetting(*f.store, QStringLiteral("pomodoro_duration"), QStringLiteral("45"));
        // Written past saveSetting, to store a spelling that encodeSettingBool does not produce.
        f.store->setSetting(QStringLiteral("vibration_enabled"), QStringLiteral("True"));
        f.store->setSetting(QStringLiteral("break_duration"), QStringLiteral("7"));
        f.store->database().execute(QStringLiteral("DELETE FROM user_settings WHERE key = 'sound_enabled'"));
        f.store->setSetting(QStringLiteral("long_break_interval"), QStringLiteral("yes"));
        const UserSettings s = loadSettings(*f.store);
        EXPECT_EQ(s.pomodoroDurationMinutes, 45);
        EXPECT_EQ(s.breakDurationMinutes, 7);
        EXPECT_TRUE(s.soundEnabled);
        EXPECT_TRUE(s.vibrationEnabled);
        // The text "yes" is no number, so the default of 4 applies.
        EXPECT_EQ(s.longBreakInterval, 4);
    });
}
