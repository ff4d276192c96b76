/*
 * Shows a year's recorded days as a flat list without scroll bars or selection.
 * DayRecordList::setDays sizes the widget to its rows and hands the dates and counts to
 * DayRecordModel, whose reset makes the view read everything again. DayRecordDelegate then paints
 * each row from the model's roles. Its constant row height ties the widget's height to the rows
 * drawn, so the two must change together.
 */
#include "ui/records/DayRecordList.h"

#include "core/UiLanguage.h"
#include "ui/common/Theme.h"
#include "ui/datacenter/DataCenterController.h"

#include <QPainter>

namespace rz {

void DayRecordModel::setDays(std::vector<std::pair<QDate, int>> days) {
    // The swap stays inside the reset, so the view drops what it knew of the old rows even when
    // their number is the same.
    beginResetModel();
    m_days = std::move(days);
    endResetModel();
}

int DayRecordModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_days.size());
}

QVariant DayRecordModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_days.size()))
        return {};
    const auto& [day, count] = m_days[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return monthDayWeekdayText(day);
    case Qt::AccessibleTextRole:
        return QString(monthDayWeekdayText(day) + QStringLiteral(": ") +
                       DataCenterController::countText(count));
    case CountRole:
        return count;
    default:
        return {};
    }
}

void DayRecordDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const int count = index.data(DayRecordModel::CountRole).toInt();
    const QRect r = option.rect;
    painter->save();
    painter->setFont(Theme::font(15));
    painter->setPen(Theme::text);
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->setFont(Theme::font(15, QFont::Bold));
    painter->setPen(DataCenterController::countColor(DataCenterController::countState(count)));
    painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter, DataCenterController::countText(count));
    painter->restore();
}

QSize DayRecordDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {200, rowHeight};
}

// The model is both a member and a QObject child. Members are destroyed before the base class
// deletes its children, so it is not deleted twice.
DayRecordList::DayRecordList(QWidget* parent) : QListView(parent), m_model(this) {
    setObjectName(QStringLiteral("dayList"));
    setAccessibleName(tr("每日记录"));
    setModel(&m_model);
    setItemDelegate(new DayRecordDelegate(this));
    // One size hint then serves for all rows, which holds because sizeHint returns the same size
    // for each.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void DayRecordList::setDays(std::vector<std::pair<QDate, int>> days) {
    // Reads the size before the move below gives the vector away. Three days make 3 * 38 = 114
    // pixels, no days make 0.
    setFixedHeight(int(days.size()) * DayRecordDelegate::rowHeight);
    m_model.setDays(std::move(days));
}

} // namespace rz
