/*
 * Shows thoughts as rows that can be ticked off and reordered with the mouse or with Alt+Up and
 * Alt+Down. A ThoughtRow turns pointer and key events into signals carrying its id; ThoughtList
 * passes them on, finds the row under the pointer and places the drop line. The list does not
 * reorder itself: a move goes out as dragStarted, dropped and dragEnded, and the new order appears
 * when the owner calls setItems, possibly while a row is still handling its own event.
 */
#include "ui/timer/ThoughtList.h"

#include "ui/common/PillButton.h"
#include "ui/common/RoundedPanel.h"
#include "ui/common/Theme.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace rz {

namespace {

// The drop position: a brand-red bar with round ends across the list.
class DropLine : public QWidget {
public:
    // A child of the list but not part of its layout, so it can lie across the gap between rows
    // and stays when setItems empties the layout. Without the explicit hide it would appear
    // together with its parent.
    explicit DropLine(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("thoughtDropLine"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintRoundedPanel(p, QRectF(rect()), height() / 2.0, Theme::brand);
    }
};

constexpr int kDropLineHeight = 4;

} // namespace

ThoughtRow::ThoughtRow(const ThoughtRecord& thought, QWidget* parent) : QWidget(parent), m_id(thought.id) {
    setObjectName(QStringLiteral("thoughtRow-%1").arg(thought.id));
    setAccessibleName(thought.content);
    setCursor(Qt::OpenHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 8, 12, 8);
    layout->setSpacing(10);
    m_check = new IconButton(QString(), tr("完成 %1").arg(thought.content), tr("完成"), 16, this);
    m_check->setObjectName(QStringLiteral("thoughtCheck-%1").arg(thought.id));
    m_check->setBoxSize(22);
    m_check->setTextGlyph(QString(), 14);
    m_check->setAccessibleDescription(tr("Alt+上/下 调整顺序"));
    // The check button takes the keyboard focus, not the row, so the row has to watch the button's
    // key presses to catch the move keys.
    m_check->installEventFilter(this);
    connect(m_check, &QPushButton::clicked, this, [this] { Q_EMIT checkClicked(m_id); });
    layout->addWidget(m_check, 0, Qt::AlignTop);
    m_text = new QLabel(thought.content, this);
    m_text->setObjectName(QStringLiteral("thoughtText"));
    m_text->setWordWrap(true);
    // QLabel's default is to guess the format, which could render a thought containing markup as
    // rich text instead of showing it as typed.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(Theme::font(14));
    // Presses on the text reach the row, so a drag can start there too.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_text, 1);
}

bool ThoughtRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_check && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers are compared as a whole, so Alt+Shift+Up does not move the row. Returning
        // true stops a handled key here, before the button sees it.
        if (key->modifiers() == Qt::AltModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            Q_EMIT moveRequested(m_id, key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ThoughtRow::setDragging(bool dragging) {
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    if (dragging) {
        // The widget takes ownership of the effect, and setting a null one deletes it, so no
        // pointer has to be kept.
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.6);
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
}

void ThoughtRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintRoundedPanel(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, Theme::background);
    // The square check box, drawn here so the button stays a plain accessible button.
    const QRectF box = QRectF(m_check->geometry()).adjusted(3, 3, -3, -3);
    // A parent is painted before its children, so this box lies beneath the check button and
    // whatever the button draws comes on top.
    p.setPen(QPen(m_check->underMouse() ? Theme::success : Theme::mutedText, 1.6));
    p.setBrush(Theme::card);
    p.drawRoundedRect(box, 4, 4);
}

void ThoughtRow::mousePressEvent(QMouseEvent* event) {
    // Only the left button arms a drag; without a stored position mouseMoveEvent does nothing.
    // Other presses are still accepted, which keeps them from reaching the widgets behind the row.
    if (event->button() == Qt::LeftButton)
        m_pressAt = event->globalPosition();
    event->accept();
}

void ThoughtRow::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressAt)
        return;
    // The distance is horizontal plus vertical travel: with a start distance of 10, 6 px right and
    // 4 px down are enough. The move that crosses it sends dragStarted and then dragMoved, so a
    // listener hears of the drag before its first position.
    if (!m_dragging &&
        (event->globalPosition() - *m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        setDragging(true);
        setCursor(Qt::ClosedHandCursor);
        Q_EMIT dragStarted(m_id);
    }
    if (m_dragging)
        Q_EMIT dragMoved(m_id, event->globalPosition());
}

void ThoughtRow::mouseReleaseEvent(QMouseEvent* event) {
    // Read before setDragging clears it, since the list tells a drop from a plain click by it. The
    // signal goes out last, with the row already back at rest, because its receivers may replace
    // the rows.
    const bool wasDragging = m_dragging;
    m_pressAt.reset();
    setDragging(false);
    setCursor(Qt::OpenHandCursor);
    Q_EMIT released(m_id, event->globalPosition(), wasDragging);
}

ThoughtList::ThoughtList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("thoughtList"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    m_dropLine = new DropLine(this);
}

void ThoughtList::setItems(const std::vector<ThoughtRecord>& items) {
    // With the same records in the same order the rows are kept, and with them the focus and a
    // drag in progress.
    if (items == m_items && m_layout->count() == int(items.size()))
        return;
    m_items = items;
    m_dropLine->hide();
    // takeAt hands over the layout item but not its widget, so each is disposed of separately. The
    // old rows are out of the layout from here on, and rows(), which walks the layout, no longer
    // finds them while they wait for deletion.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // A row in the middle of a drag is finishing its own mouse event.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const ThoughtRecord& t : items) {
        auto* row = new ThoughtRow(t, this);
        connect(row, &ThoughtRow::checkClicked, this, &ThoughtList::completeRequested);
        connect(row, &ThoughtRow::moveRequested, this, &ThoughtList::moveByKeyboard);
        connect(row, &ThoughtRow::dragStarted, this, &ThoughtList::dragStarted);
        connect(row, &ThoughtRow::dragMoved, this, &ThoughtList::placeDropLine);
        connect(row, &ThoughtRow::released, this, [this](qint64, QPointF global, bool wasDragging) {
            m_dropLine->hide();
            if (!wasDragging)
                return;
            // A release over a gap or outside the list drops nothing, but dragEnded still follows,
            // so each drag that began is also closed.
            if (ThoughtRow* target = rowAt(mapFromGlobal(global).toPoint()))
                Q_EMIT dropped(target->thoughtId());
            Q_EMIT dragEnded();
        });
        m_layout->addWidget(row);
        // Shown now rather than by the layout on the next turn, so the list's next paint has its rows.
        row->show();
        // The thought just moved by the keyboard keeps the focus in its new place.
        if (m_refocus == t.id)
            row->checkButton()->setFocus(Qt::OtherFocusReason);
    }
    m_refocus.reset();
}

void ThoughtList::moveByKeyboard(qint64 id, int step) {
    const auto at =
        std::find_if(m_items.begin(), m_items.end(), [id](const ThoughtRecord& t) { return t.id == id; });
    if (at == m_items.end())
        return;
    // In a list of three, moving the last row down gives 2 + 1 = 3, which is out of range, so
    // nothing is sent.
    const auto index = at - m_items.begin() + step;
    if (index < 0 || index >= qsizetype(m_items.size()))
        return;
    // The same steps as a drag onto the neighbour: onto the next row puts it after, onto the one
    // before puts it before.
    m_refocus = id;
    Q_EMIT dragStarted(id);
    Q_EMIT dropped(m_items[size_t(index)].id);
    Q_EMIT dragEnded();
}

std::vector<ThoughtRow*> ThoughtList::rows() const {
    std::vector<ThoughtRow*> out;
    for (int i = 0; i < m_layout->count(); ++i)
        if (auto* row = qobject_cast<ThoughtRow*>(m_layout->itemAt(i)->widget()))
            out.push_back(row);
    return out;
}

void ThoughtList::placeDropLine(qint64 draggedId, QPointF globalPos) {
    const auto all = rows();
    ThoughtRow* target = rowAt(mapFromGlobal(globalPos).toPoint());
    const auto from =
        std::find_if(all.begin(), all.end(), [&](ThoughtRow* r) { return r->thoughtId() == draggedId; });
    // No line while the pointer is over a gap, outside the rows or on the dragged row itself, nor
    // when that row is no longer in the list.
    if (!target || from == all.end() || *from == target) {
        m_dropLine->hide();
        return;
    }
    // Taken out and put at the target's index: below the target when coming from above, else above it.
    const bool after = std::find(all.begin(), from, target) == from;
    // With 8 px gaps and a target 40 px high at top 100, bottom() is 139: the line below is
    // centred on 144 and drawn from 142, the one above is centred on 96 and drawn from 94. Above a
    // first row at top 0 it would start at -6, so the clamp moves it to 0.
    const QRect t = target->geometry();
    const int gap = m_layout->spacing();
    const int centre = after ? t.bottom() + 1 + gap / 2 : t.top() - (gap + 1) / 2;
    const int y = std::clamp(centre - kDropLineHeight / 2, 0, std::max(0, height() - kDropLineHeight));
    m_dropLine->setGeometry(t.left(), y, t.width(), kDropLineHeight);
    m_dropLine->raise();
    m_dropLine->show();
}

// Expects a position in the list's own coordinates, so callers map the global one first. Gives
// null between rows and outside them.
ThoughtRow* ThoughtList::rowAt(const QPoint& pos) const {
    for (ThoughtRow* row : rows())
        if (row->geometry().contains(pos))
            return row;
    return nullptr;
}

} // namespace rz
