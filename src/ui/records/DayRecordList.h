#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QListView>
#include <QStyledItemDelegate>
#include <utility>
#include <vector>

namespace rz {

// The days of a year that have completed sessions, as rows of a list model: the date ("5月1日周三")
// for display, the count under CountRole, and "5月1日周三: 8 番茄" for assistive technology (in
// English "Wed, May 1" and "Wed, May 1: 8 pomodoros").
class DayRecordModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { CountRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;

    void setDays(std::vector<std::pair<QDate, int>> days);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<std::pair<QDate, int>> m_days;
};

// A row as the data center draws it: the date on the left, "⟨n⟩ 番茄" on the right in its count
// colour.
class DayRecordDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 38;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The list itself: as tall as its rows, so the page scrolls it as a whole; only the rows in sight are
// drawn, however long the year.
class DayRecordList : public QListView {
    Q_OBJECT
public:
    explicit DayRecordList(QWidget* parent = nullptr);
    DayRecordModel& model() { return m_model; }
    void setDays(std::vector<std::pair<QDate, int>> days);

private:
    DayRecordModel m_model;
};

} // namespace rz
