/*
 * Loads the day's review data and carries a submission through to its result. open() sets the
 * heading and starts the load; submit() starts the save. Both report through changed(), after
 * which the getters and button() give the new state, while dayLoaded and rewardReady mark single
 * events.
 */
#include "ui/review/ReviewController.h"

#include "core/Instant.h"
#include "core/Log.h"
#include "core/UiLanguage.h"
#include "domain/DataAccess.h"
#include "domain/FocusSessions.h"

#include <QDateTime>

namespace rz {

ReviewController::ReviewController(DataAccess& access, QObject* parent) : QObject(parent), m_access(access) {}

QString ReviewController::longDate(const QDate& date) {
    if (uiLanguage() == UiLanguage::English)
        return fullDateText(date);
    // "2024/05/01星期三": the Chinese locale's long weekday name.
    const int dow = date.dayOfWeek();
    // An invalid date has weekday 0 and formats as empty, so the result is an empty string.
    return date.toString(QStringLiteral("yyyy/MM/dd")) +
           (dow >= 1 && dow <= 7 ? uiLocale().dayName(dow, QLocale::LongFormat) : QString());
}

void ReviewController::open() {
    const Clock& clock = m_access.clock();
    m_heading = tr("今日回顾 - %1").arg(longDate(localDate(clock.nowMs(), clock.timeZone())));
    // Lets the heading show with zero figures before the day has been read.
    Q_EMIT changed();
    m_access.run(
        this, [](DomainContext& ctx) { return loadTodaySnapshot(ctx); },
        [this](TodaySnapshot s) {
            m_completed = s.completedPomodoroCount;
            m_interruptions = s.interruptionCount;
            m_internal = std::move(s.internalInterruptions);
            m_external = std::move(s.externalInterruptions);
            m_submitted = s.reviewSubmitted;
            Q_EMIT dayLoaded(s.reflection);
            Q_EMIT changed();
        },
        // The zero state stays: 0, 0, empty tables, not submitted.
        [](const QString& error) { qCWarning(lcUi).noquote() << "Today review load failed:" << error; });
}

// The order of the tests decides: saving hides all else, and a submitted day stays editable
// whatever its count. Otherwise a count of 1 asks for 2 - 1 = 1 more and disables the button.
ReviewController::ButtonState ReviewController::buttonFor(bool saving, bool submitted, int completedCount) {
    if (saving)
        return {tr("保存中..."), false};
    if (submitted)
        return {tr("提交修改"), true};
    if (completedCount < 2)
        return {tr("还需 %n 个番茄", nullptr, 2 - completedCount), false};
    return {tr("提交今日复盘"), true};
}

QString ReviewController::timeOf(const InterruptionRecord& r) const {
    const auto ms = msFromInstant(r.timestamp);
    if (!ms)
        return QStringLiteral("--:--");
    return QDateTime::fromMSecsSinceEpoch(*ms, m_access.clock().timeZone()).toString(QStringLiteral("HH:mm"));
}

void ReviewController::submit(const QString& text) {
    // Drops a second call while a save is still running.
    if (m_saving)
        return;
    m_saving = true;
    m_error.clear();
    Q_EMIT changed();
    // The trimmed text is captured by value because the caller's reference may be gone when the
    // work runs.
    m_access.run(
        this, [content = text.trimmed()](DomainContext& ctx) { return submitDailyReview(ctx, content); },
        [this](ReviewResult result) {
            m_result = result;
            m_submitted = true;
            m_saving = false;
            Q_EMIT changed();
            if (result.xp > 0)
                Q_EMIT rewardReady(result);
        },
        [this](const QString& error) {
            // m_submitted is left alone, so the button returns to its state before the attempt.
            m_error = error.isEmpty() ? tr("提交失败") : error;
            m_saving = false;
            Q_EMIT changed();
        });
}

} // namespace rz
