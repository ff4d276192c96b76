// The content pages in English: their texts come from the built translation (so a text whose context
// or plural form does not match what the code asks for shows up here as Chinese), their dates and
// counts from the interface's language.

#include "core/AppPaths.h"
#include "core/UiLanguage.h"
#include "support/TestSupport.h"
#include "ui/common/Theme.h"
#include "ui/datacenter/DataCenterController.h"
#include "ui/petdex/PetdexController.h"
#include "ui/records/AllRecordsController.h"
#include "ui/records/YearHeatmap.h"
#include "ui/review/ReviewController.h"
#include "ui/settings/SettingsController.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace rz::test {
namespace {

// English with the built translation for the test's length; Chinese without one afterwards.
class PagesEnglishTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so a missing translation is reported once here
    // and not as a row of wrong texts.
    void SetUp() override { ASSERT_TRUE(m_english.loaded()); }

private:
    EnglishInterface m_english;
};

TEST_F(PagesEnglishTest, RecordTextsReadAsEnglishWithTheirPluralForms) {
    using R = AllRecordsController;
    YearFigures year;
    year.total = 1223;
    year.bestDay = QDate(2026, 5, 13);
    year.bestCount = 8;
    // Only the total is set, and the expected summary then leaves out the best day part
    // altogether.
    YearFigures single;
    single.total = 1;
    // The rows are built inside the test, after the translation is loaded, because each shown text
    // is made at that moment. Weekday 7 is Sunday, counting from Monday as 1. The review button
    // names what is still missing from two pomodoros: a count of 1 gives "1 more pomodoro", 0
    // gives "2 more pomodoros". Once a review is submitted the count no longer matters.
    const struct {
        QString shown;
        const char* expected;
    } cases[] = {
        {R::dayText(QDate(2026, 5, 13), 8), "Wed, May 13, 2026 · 8 pomodoros"},
        {R::dayText(QDate(2026, 5, 13), 1), "Wed, May 13, 2026 · 1 pomodoro"},
        {monthDayWeekdayText(QDate(2026, 5, 13)), "Wed, May 13"},
        {weekdayText(7), "Sun"},
        {R::yearSummary(2026, year), "2026: 1,223 pomodoros in all; best day May 13 with 8"},
        {R::yearSummary(2026, single), "2026: 1 pomodoro in all"},
        {DataCenterController::rowDate(QStringLiteral("2024-05-01")), "Wed, May 1"},
        {DataCenterController::countText(1), "1 pomodoro"},
        {DataCenterController::countText(12), "12 pomodoros"},
        {ReviewController::longDate(QDate(2026, 5, 13)), "Wed, May 13, 2026"},
        {ReviewController::buttonFor(false, false, 1).label, "1 more pomodoro needed"},
        {ReviewController::buttonFor(false, false, 0).label, "2 more pomodoros needed"},
        {ReviewController::buttonFor(false, true, 3).label, "Save Changes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, QString::fromUtf8(c.expected));
}

TEST_F(PagesEnglishTest, PetLinesNameTheStageInWords) {
    PetRecord pet;
    pet.key = QStringLiteral("fire_chicken");
    pet.element = QStringLiteral("Fire");
    pet.is_unlocked = true;
    // A stage without a wording of its own, such as "odd", is shown as its raw key and not
    // dropped.
    const std::pair<const char*, const char*> stages[] = {
        {"egg", "Fire · Egg"}, {"stage2", "Fire · Stage 2"}, {"odd", "Fire · odd"}};
    for (const auto& [stage, expected] : stages) {
        pet.stage = QString::fromLatin1(stage);
        EXPECT_EQ(PetdexController::elementLine(pet), QString::fromUtf8(expected)) << stage;
    }
    // The pet still carries the last stage of the loop, so this shows that locking it is what
    // hides the stage.
    pet.is_unlocked = false;
    EXPECT_EQ(PetdexController::elementLine(pet), QStringLiteral("Fire"));
}

TEST_F(PagesEnglishTest, UpdateCardSpeaksEnglish) {
    UpdateState state;
    state.status = UpdateStatus::Available;
    state.availableVersion = QStringLiteral("0.2.0");
    state.lastCheckedAt = QStringLiteral("2026-05-13T01:30:00.000Z");
    // The stored time is UTC and the card shows it in the zone passed in: 01:30 plus 8 hours is
    // 09:30 in Shanghai.
    const auto card = SettingsController::aboutCard(state, false, false, QTimeZone("Asia/Shanghai"));
    EXPECT_EQ(card.checkText, QStringLiteral("Check for Updates"));
    EXPECT_EQ(card.updateText.value_or(QString()), QStringLiteral("Update to v0.2.0"));
    // Stops the test unless there are exactly two lines, since the next checks index into them.
    ASSERT_EQ(card.lines.size(), 2u);
    EXPECT_EQ(card.lines[0].text, QStringLiteral("New version available: v0.2.0"));
    EXPECT_EQ(card.lines[1].text, QStringLiteral("Last checked: May 13, 2026 09:30:00"));
}

TEST_F(PagesEnglishTest, HeatmapLabelsStayClearOfTheCells) {
    YearHeatmap map;
    map.resize(900, 300);
    // One count per day: 2026 is not a leap year, so 365 values cover it.
    map.setYear(2026, std::vector<int>(365, 0), QDate(2026, 5, 13), QString());
    // Monday's row label ("Mon", right-aligned 8 px before the cells) fits before the first column.
    const qreal firstColumn = map.cellRect(QDate(2026, 1, 5)).left();
    EXPECT_GE(firstColumn, QFontMetricsF(Theme::font(12)).horizontalAdvance(QStringLiteral("Mon")) + 8);
}

} // namespace
} // namespace rz::test
