/*
 * Holds the data center's figures and the rules for showing them. A load moves the state from
 * loading to either loaded or failed, with changed() emitted at both ends, so a listener can
 * redraw from the getters each time. The static helpers keep no state: they turn a day's count
 * into a state, colours, bar heights and texts.
 */
#include "ui/datacenter/DataCenterController.h"

#include "core/Log.h"
#include "core/UiLanguage.h"
#include "domain/DataAccess.h"

#include <QDate>
#include <algorithm>

namespace rz {

DataCenterController::DataCenterController(DataAccess& access, QObject* parent)
    : QObject(parent), m_access(access) {}

void DataCenterController::load() {
    // A call while a job is still running is dropped, so two results can't race for m_stats.
    if (m_loading)
        return;
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    // One job reads the four figures; the first failure fails the whole load.
    m_access.run(
        this, [](DomainContext& ctx) { return loadDataCenterStats(ctx, 7); },
        [this](DataCenterStats s) {
            m_stats = std::move(s);
            m_loaded = true;
            m_loading = false;
            Q_EMIT changed();
        },
        [this](const QString& message) {
            qCWarning(lcUi).noquote() << "Data center load failed:" << message;
            m_error = tr("错误: %1").arg(message.isEmpty() ? tr("加载数据失败") : message);
            // After a failed reload the earlier figures stay in m_stats, but they no longer count
            // as loaded.
            m_loaded = false;
            m_loading = false;
            Q_EMIT changed();
        });
}

// The limits are checked from the highest down, each inclusive: 8 is Intense, 7 and 5 are
// Efficient, 4 and 3 are Sprint, 2 is Normal.
DataCenterController::CountState DataCenterController::countState(qint64 count) {
    if (count >= 8)
        return CountState::Intense;
    if (count >= 5)
        return CountState::Efficient;
    if (count >= 3)
        return CountState::Sprint;
    return CountState::Normal;
}

QColor DataCenterController::barColor(CountState state) {
    switch (state) {
    case CountState::Intense:
        return QColor(0xC8, 0x61, 0x41);
    case CountState::Efficient:
        return QColor(0x5B, 0x8E, 0x55);
    case CountState::Sprint:
        return QColor(0xE9, 0x54, 0x3F);
    case CountState::Normal:
        break;
    }
    return QColor(0xD7, 0xBF, 0xA0);
}

QColor DataCenterController::countColor(CountState state) {
    switch (state) {
    case CountState::Intense:
        return QColor(0xE9, 0x54, 0x3F);
    case CountState::Efficient:
        return QColor(0x5B, 0x8E, 0x55);
    // Sprint and Normal share this colour.
    default:
        return QColor(0xC8, 0x61, 0x41);
    }
}

// One share per record, in the same order: counts 2, 8 and 0 give 0.25, 1 and 0. When no count is
// above zero every share is 0, which avoids dividing by zero.
std::vector<double> DataCenterController::barShares(const std::vector<DailyRecord>& records) {
    int largest = 0;
    for (const DailyRecord& r : records)
        largest = std::max(largest, r.count);
    std::vector<double> shares;
    for (const DailyRecord& r : records)
        shares.push_back(largest > 0 ? std::max(r.count, 0) / double(largest) : 0.0);
    return shares;
}

QString DataCenterController::rowDate(const QString& date) {
    // Read as a plain calendar date: no instant, so no time zone can move it to the day before.
    const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    // Text that is no valid date is shown as it came.
    if (!d.isValid())
        return date;
    return monthDayWeekdayText(d);
}

QString DataCenterController::countText(int count) {
    return tr("%n 番茄", nullptr, count);
}

} // namespace rz
