#pragma once

#include <QDate>
#include <QWidget>
#include <vector>

namespace rz {

// A year as a calendar heatmap, drawn by hand: one cell per day, weeks as columns with Monday at the
// top, month labels above and "一", "三", "五" ("Mon", "Wed", "Fri") on the left. A cell's shade follows its
// count; days after today are outlined only. It holds the keyboard focus on one day: arrows move a day (up,
// down) or a week (left, right), Home and End go to the year's first and last day, Page Up and Down ask for
// the year before or after. The focused day's text is its accessible name; the year's summary is its
// accessible description.
class YearHeatmap : public QWidget {
    Q_OBJECT
public:
    explicit YearHeatmap(QWidget* parent = nullptr);

    // counts[i]: the completed sessions on January 1st + i. The focused day moves to the same day of
    // the new year, or to today (or the year's last day) when none was focused yet.
    void setYear(int year, std::vector<int> counts, const QDate& today, const QString& summary);
    int year() const { return m_year; }
    QDate currentDate() const { return m_current; }
    void setCurrentDate(const QDate& day);
    // Where a day's cell lies in the widget (empty outside the year).
    QRectF cellRect(const QDate& day) const;
    // The text of the hovered day, else of the focused day while the map has the focus; else empty.
    QString activeText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void yearStepRequested(int delta);
    void activeTextChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    int columns() const;
    qreal pitch(int width) const;
    QDate dateAt(const QPointF& pos) const;
    int countOn(const QDate& day) const;
    void announce();

    qreal m_leftGutter; // the weekday labels' column, as wide as they need
    int m_year = 0;
    std::vector<int> m_counts;
    QDate m_today;
    QDate m_current;
    QDate m_hovered;
    QString m_activeText;
    bool m_walked = false; // the last input on the map was a key
};

} // namespace rz
