#pragma once

#include "domain/DomainContext.h"

#include <QDate>
#include <vector>

namespace rz {

// One calendar year of completed sessions, counted by the local date of their start.
struct YearCounts {
    int year = 0;
    // The years a user can switch between: from the year of the first completed session to this one.
    int firstYear = 0;
    int currentYear = 0;
    QDate today;
    // counts[i]: the completed sessions started on January 1st + i (365 or 366 entries).
    std::vector<int> counts;
};

// The year's figures, from its daily counts alone: a run of days that crosses New Year counts only
// its days inside the year.
struct YearFigures {
    qint64 total = 0;
    QDate bestDay; // invalid when the year has no completed session; the earliest on a tie
    int bestCount = 0;
    int longestStreak = 0; // days in a row with a completed session
    int bestWeekday = 0;   // 1 (Monday) to 7; 0 when none; the earlier in the week on a tie
    bool operator==(const YearFigures&) const = default;
};

YearFigures computeYearFigures(int year, const std::vector<int>& counts);

// Reads `year` (clamped to the years there are; 0 for the current one) in one range read of its
// completed sessions.
YearCounts loadYearCounts(DomainContext& ctx, int year);

} // namespace rz
