/*
 * Checks how the interface language is chosen and how dates, numbers and translated texts follow
 * it. The current language is process-wide state, so the date test changes it inside LanguageScope
 * blocks, while the translation test asks the translator of an EnglishInterface directly.
 */
#include "core/UiLanguage.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace rz {
namespace {

// Leaves the process's language as it found it.
struct LanguageScope {
    // previous is initialised before the body runs, so it holds the old language; the destructor
    // puts it back even when a failed ASSERT leaves the test early.
    explicit LanguageScope(UiLanguage language) : previous(uiLanguage()) { setUiLanguage(language); }
    ~LanguageScope() { setUiLanguage(previous); }
    UiLanguage previous;
};

TEST(UiLanguage, FirstChineseOrEnglishEntryDecides) {
    const struct {
        QStringList languages;
        UiLanguage expected;
    } cases[] = {
        {{}, UiLanguage::Chinese},
        {{"C"}, UiLanguage::Chinese},
        {{"de-DE", "fr"}, UiLanguage::Chinese},
        {{"en-US", "en"}, UiLanguage::English},
        {{"en_GB"}, UiLanguage::English},
        {{"EN"}, UiLanguage::English},
        {{"de-DE", "en-GB", "zh-CN"}, UiLanguage::English},
        {{"zh-Hans-CN", "en-US"}, UiLanguage::Chinese},
        {{"fr", "zh-TW", "en"}, UiLanguage::Chinese},
        // Tags that only begin with the same letters are other languages.
        {{"enx", "eng-XX", "zha"}, UiLanguage::Chinese},
    };
    // Entries are tried in order and other languages skipped: for de-DE, en-GB, zh-CN the second
    // decides and the third no longer counts. With no match the answer is Chinese.
    for (const auto& c : cases)
        EXPECT_EQ(chooseUiLanguage(c.languages), c.expected) << c.languages.join(u',').toStdString();
}

TEST(UiLanguage, DatesAndNumbersFollowTheLanguage) {
    const QDate wednesday(2026, 5, 13);
    const QDate newYear(2028, 1, 2); // a Sunday
    {
        LanguageScope chinese(UiLanguage::Chinese);
        EXPECT_EQ(monthDayWeekdayText(wednesday), QStringLiteral("5月13日周三"));
        EXPECT_EQ(monthDayText(newYear), QStringLiteral("1月2日"));
        EXPECT_EQ(fullDateText(newYear), QStringLiteral("2028年1月2日 周日"));
        EXPECT_EQ(weekdayText(1), QStringLiteral("周一"));
        EXPECT_EQ(groupedNumber(1223), QStringLiteral("1,223"));
    }
    {
        LanguageScope english(UiLanguage::English);
        EXPECT_EQ(monthDayWeekdayText(wednesday), QStringLiteral("Wed, May 13"));
        EXPECT_EQ(monthDayText(newYear), QStringLiteral("Jan 2"));
        EXPECT_EQ(fullDateText(newYear), QStringLiteral("Sun, Jan 2, 2028"));
        // Weekdays run from 1 for Monday to 7 for Sunday, as in QDate; 0 and 8 below give a dash
        // instead of a name.
        EXPECT_EQ(weekdayText(7), QStringLiteral("Sun"));
        EXPECT_EQ(groupedNumber(1234567), QStringLiteral("1,234,567"));
    }
    EXPECT_EQ(weekdayText(0), QStringLiteral("—"));
    EXPECT_EQ(weekdayText(8), QStringLiteral("—"));
}

// The one English file the build makes holds every area's translations.
TEST(UiLanguage, BuiltEnglishTranslationHoldsEveryArea) {
    const test::EnglishInterface english;
    ASSERT_TRUE(english.loaded());
    const QTranslator& translator = english.translator();
    const struct {
        const char* context;
        const char* source;
        const char* english;
    } cases[] = {
        {"rz::TimerPage", "番茄时钟", "Pomodoro Timer"},   // timer
        {"rz::DataCenterPage", "数据中心", "Data Center"}, // pages
        {"rz::Pages", "主页", "Home"},                     // shell
        {"rz::SpeciesCatalog", "小火鸡", "Ember Chick"},   // domain
    };
    // The lookup needs the exact context, namespace included, and the Chinese source text;
    // QTranslator returns an empty string for an unknown pair, so a missing area fails.
    for (const auto& c : cases)
        EXPECT_EQ(translator.translate(c.context, c.source), QString::fromUtf8(c.english)) << c.context;
}

} // namespace
} // namespace rz
