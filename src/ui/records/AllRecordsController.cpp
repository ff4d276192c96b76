/*
 * Holds one year of daily session counts and what is derived from them, and loads another year on
 * request. load() announces the loading state, runs the query through DataAccess, and on arrival
 * replaces counts, figures and active days together before changed() goes out. Each request has a
 * number, and a reply whose number is no longer the latest is dropped, whether it succeeded or
 * failed.
 */
#include "ui/records/AllRecordsController.h"

#include "core/Log.h"
#include "core/UiLanguage.h"
#include "domain/DataAccess.h"
#include "ui/datacenter/DataCenterController.h"

#include <algorithm>
#include <limits>

namespace rz {

AllRecordsController::AllRecordsController(DataAccess& access, QObject* parent)
    : QObject(parent), m_access(access) {}

void AllRecordsController::load(int year) {
    // The switcher shows this year at once. It is cleared on success but kept after a failure, so
    // retry() asks for the same year again.
    m_wanted = year ? year : (m_loaded ? m_counts.currentYear : 0);
    m_loading = true;
    m_error.reset();
    const quint64 request = ++m_request;
    Q_EMIT changed();
    // Loads may overlap when the year is switched quickly; only the last one asked for is shown.
    m_access.run(
        this, [year](DomainContext& ctx) { return loadYearCounts(ctx, year); },
        [this, request](YearCounts counts) {
            if (request != m_request)
                return;
            m_counts = std::move(counts);
            m_figures = computeYearFigures(m_counts.year, m_counts.counts);
            m_activeDays.clear();
            const QDate jan1(m_counts.year, 1, 1);
            // Index 0 is January 1, so index 132 in 2026 is May 13. Running backwards puts the
            // newest day first; the test before the decrement keeps the unsigned index from
            // wrapping below zero.
            for (size_t i = m_counts.counts.size(); i-- > 0;)
                if (m_counts.counts[i] > 0)
                    m_activeDays.emplace_back(jan1.addDays(qint64(i)), m_counts.counts[i]);
            m_wanted = 0;
            ++m_generation;
            m_loaded = true;
            m_loading = false;
            Q_EMIT changed();
        },
        [this, request](const QString& message) {
            if (request != m_request)
                return;
            qCWarning(lcUi).noquote() << "Record load failed:" << message;
            m_error = tr("错误: %1").arg(message.isEmpty() ? tr("加载数据失败") : message);
            m_loading = false;
            Q_EMIT changed();
        });
}

void AllRecordsController::retry() {
    load(year());
}

void AllRecordsController::stepYear(int delta) {
    if (!m_loaded)
        return;
    // Counts from the year asked for, not the loaded one: two quick steps back from 2026 ask for
    // 2025, then 2024.
    const int target = year() + delta;
    if (target < m_counts.firstYear || target > m_counts.currentYear)
        return;
    load(target);
}

int AllRecordsController::countOn(const QDate& day) const {
    if (!m_loaded || day.year() != m_counts.year)
        return 0;
    const qint64 i = QDate(m_counts.year, 1, 1).daysTo(day);
    return i >= 0 && i < qint64(m_counts.counts.size()) ? m_counts.counts[size_t(i)] : 0;
}

int AllRecordsController::shadeLevel(int count) {
    if (count <= 0)
        return 0;
    // The limits come from the data center's countState(), so both views band a day alike.
    switch (DataCenterController::countState(count)) {
    case DataCenterController::CountState::Normal:
        return 1;
    case DataCenterController::CountState::Sprint:
        return 2;
    case DataCenterController::CountState::Efficient:
        return 3;
    case DataCenterController::CountState::Intense:
        break;
    }
    return 4;
}

QColor AllRecordsController::shadeColor(int level) {
    static const QColor ramp[] = {QColor(0xF7, 0xE8, 0xD6), QColor(0xF6, 0xC9, 0xA8),
                                  QColor(0xF2, 0xA0, 0x7D), QColor(0xEC, 0x74, 0x56),
                                  QColor(0xE9, 0x4B, 0x35)};
    // Levels outside the ramp are clamped: 7 gives the shade of 4.
    return ramp[std::clamp(level, 0, 4)];
}

QString AllRecordsController::dayText(const QDate& day, int count) {
    // %n is filled from count, which also picks the plural form; arg() then fills in the date.
    return tr("%1 · %n 个番茄", nullptr, count).arg(fullDateText(day));
}

QString AllRecordsController::yearSummary(int year, const YearFigures& f) {
    // The counts go in grouped ("1,223"); the plural form follows them all the same.
    QString text =
        tr("%1年: 共 %2 个番茄", nullptr, int(std::min<qint64>(f.total, std::numeric_limits<int>::max())))
            .arg(QString::number(year), groupedNumber(f.total));
    if (f.bestDay.isValid())
        text += tr("，最佳一天 %1 %2 个", nullptr, f.bestCount)
                    .arg(monthDayText(f.bestDay), QString::number(f.bestCount));
    return text;
}

} // namespace rz
