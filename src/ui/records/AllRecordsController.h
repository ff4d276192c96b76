#pragma once

#include "domain/YearRecords.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace rz {

class DataAccess;

// The every-record page's state: the year shown with its daily counts and figures, loading and error,
// and how a day is named and shaded. No widgets; discarded with the page.
class AllRecordsController : public QObject {
    Q_OBJECT
public:
    explicit AllRecordsController(DataAccess& access, QObject* parent = nullptr);

    // Loads a year (0: the current one). While a load runs, the year asked for last is the one shown
    // when it arrives; the figures of the year before stay until then.
    void load(int year = 0);
    // Loads the year asked for last again (the error's retry).
    void retry();
    // One year earlier or later, when there is one.
    void stepYear(int delta);

    bool loading() const { return m_loading; }
    // Set after a failed load: the text shown, "错误: " and the failure's message.
    const std::optional<QString>& error() const { return m_error; }
    bool loaded() const { return m_loaded; }
    // The year the switcher shows: the one asked for, or the loaded one.
    int year() const { return m_wanted ? m_wanted : m_counts.year; }
    bool hasEarlierYear() const { return m_loaded && year() > m_counts.firstYear; }
    bool hasLaterYear() const { return m_loaded && year() < m_counts.currentYear; }
    const YearCounts& counts() const { return m_counts; }
    // Counts up with every load that arrives, so a view redraws only what is new.
    quint64 generation() const { return m_generation; }
    const YearFigures& figures() const { return m_figures; }
    // The completed sessions on a day of the loaded year (0 outside it).
    int countOn(const QDate& day) const;
    // The loaded year's days with completed sessions, newest first.
    const std::vector<std::pair<QDate, int>>& activeDays() const { return m_activeDays; }

    // Shade of a day: 0 for none, then 1–2, 3–4, 5–7 and 8 or more.
    static int shadeLevel(int count);
    // The ramp from the page's cream (0) to its red accent (4).
    static QColor shadeColor(int level);
    // "2026年5月13日 周三 · 8 个番茄" ("Wed, May 13, 2026 · 8 pomodoros").
    static QString dayText(const QDate& day, int count);
    // "2026年: 共 1,223 个番茄，最佳一天 5月13日 8 个"; without the best day when there is none.
    static QString yearSummary(int year, const YearFigures& figures);

Q_SIGNALS:
    void changed();

private:
    DataAccess& m_access;
    YearCounts m_counts;
    YearFigures m_figures;
    std::vector<std::pair<QDate, int>> m_activeDays;
    int m_wanted = 0; // the year asked for while a load runs
    quint64 m_request = 0;
    quint64 m_generation = 0;
    bool m_loading = false;
    bool m_loaded = false;
    std::optional<QString> m_error;
};

} // namespace rz
