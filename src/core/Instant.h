#pragma once

#include <QDate>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <string_view>

namespace rz {

// Instants travel as 24-character UTC texts ("2024-05-01T08:30:00.000Z") so text order is time order.
QString instantFromMs(qint64 ms);
// A duration as the clock shows it: "mm:ss", minutes unbounded ("125:00"), negative as "00:00".
QString minutesSecondsText(qint64 seconds);
std::optional<qint64> msFromInstant(const QString& instant);
// Exactly the stored form "YYYY-MM-DDTHH:MM:SS.mmmZ", read without allocating (statistics read every
// start of a long history); any other text gives nothing. Range reads compare exactly these texts, so
// every statistic agrees on which day a start lies.
std::optional<qint64> msFromStoredInstant(std::string_view text);

// Pet creation times: "YYYY-MM-DD HH:MM:SS" in UTC.
QString petTimestampFromMs(qint64 ms);

// The local calendar date of an instant, YYYY-MM-DD.
QString localDateKeyOf(qint64 ms, const QTimeZone& zone);

// The first instant (UTC ms) of a local date, i.e. local midnight; handles zones whose midnight is skipped.
qint64 startOfLocalDayMs(const QDate& date, const QTimeZone& zone);

} // namespace rz
