#pragma once

#include "domain/Statistics.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace rz {

class DataAccess;

// The data center's state: the four statistics read together, loading and error, and how a count is
// shown. No widgets; discarded with the page.
class DataCenterController : public QObject {
    Q_OBJECT
public:
    enum class CountState { Normal, Sprint, Efficient, Intense };

    explicit DataCenterController(DataAccess& access, QObject* parent = nullptr);

    // Loads the figures (also the retry).
    void load();

    bool loading() const { return m_loading; }
    // Set after a failed load: the text shown, "错误: " and the failure's message.
    const std::optional<QString>& error() const { return m_error; }
    bool loaded() const { return m_loaded; }
    const DataCenterStats& stats() const { return m_stats; }

    static CountState countState(qint64 count);
    static QColor barColor(CountState state);
    static QColor countColor(CountState state);
    // A bar's height as a share of the chart (0 to 1) against the largest count of the records.
    static std::vector<double> barShares(const std::vector<DailyRecord>& records);
    // "5月1日周三" ("Wed, May 1") from the record's own date text, whatever the time zone.
    static QString rowDate(const QString& date);
    // A day's count as its row shows it: "8 番茄" ("8 pomodoros").
    static QString countText(int count);

Q_SIGNALS:
    void changed();

private:
    DataAccess& m_access;
    DataCenterStats m_stats;
    bool m_loading = false;
    bool m_loaded = false;
    std::optional<QString> m_error;
};

} // namespace rz
