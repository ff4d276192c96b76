#pragma once

#include "domain/Statistics.h"
#include "ui/common/PageParts.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace rz {

class DataAccess;
class DataCenterController;
class FigureCard;
class LoadStates;
class PillButton;

// The seven-day bar chart, drawn by hand: one bar per record in list order (today leftmost), heights
// relative to the largest count, coloured by count state. Its accessible description lists the counts.
class DailyBarChart : public QWidget {
    Q_OBJECT
public:
    explicit DailyBarChart(QWidget* parent = nullptr);
    void setRecords(const std::vector<DailyRecord>& records);
    // Each bar's filled share of the chart's height, as drawn.
    const std::vector<double>& shares() const { return m_shares; }
    QSize sizeHint() const override { return {420, 220}; }
    QSize minimumSizeHint() const override { return {300, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<DailyRecord> m_records;
    std::vector<double> m_shares;
};

// The data center page: the back button, the three figures, the chart card and the daily list. A thin
// view over DataCenterController.
class DataCenterPage : public QWidget {
    Q_OBJECT
public:
    // onAllRecords: the "查看全部记录" button, which opens the page of every record.
    DataCenterPage(DataAccess& access, PageParts::BackLink back, std::function<void()> onAllRecords,
                   QWidget* parent = nullptr);
    ~DataCenterPage() override;
    DataCenterController& controller() { return *m_controller; }

private:
    void refresh();
    void fillList();

    DataCenterController* m_controller;
    std::unique_ptr<LoadStates> m_states;
    QWidget* m_content;
    FigureCard* m_total;
    FigureCard* m_month;
    FigureCard* m_streak;
    DailyBarChart* m_chart;
    QVBoxLayout* m_rows;
    PillButton* m_allRecords;
};

} // namespace rz
