#pragma once

#include "domain/DomainContext.h"

#include <QString>
#include <vector>

namespace rz {

struct DailyRecord {
    QString date;  // local date YYYY-MM-DD
    int count = 0; // completed sessions started on it
    bool operator==(const DailyRecord&) const = default;
};

struct DataCenterStats {
    qint64 totalPomodoros = 0;
    qint64 monthPomodoros = 0;
    int streakDays = 0;
    std::vector<DailyRecord> dailyRecords;
};

qint64 countTotalPomodoros(DomainContext& ctx);
// Completed sessions started at or after local midnight of the first day of this month.
qint64 countMonthPomodoros(DomainContext& ctx);
// Days in a row, ending today, with at least one completed session; 0 when today has none.
int computeStreakDays(DomainContext& ctx);
// `days` records, today first, then each earlier day.
std::vector<DailyRecord> listDailyRecords(DomainContext& ctx, int days);
// The four figures above in one read, after one initialisation (`days` daily records).
DataCenterStats loadDataCenterStats(DomainContext& ctx, int days);

} // namespace rz
