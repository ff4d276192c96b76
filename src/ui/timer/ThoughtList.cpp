#include "ui/timer/ThoughtList.h"

#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace rz {

ThoughtRow::ThoughtRow(const ThoughtRecord& thought, QWidget* parent) : QWidget(parent), m_id(thought.id) {
    setObjectName(QStringLiteral("thoughtRow-%1").arg(thought.id));
    setAccessibleName(thought.content);
    setCursor(Qt::OpenHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 8, 12, 8);
    layout->setSpacing(10);
    m_check = new IconButton(QString(), QStringLiteral("完成 ") + thought.content, QStringLiteral("完成"), 16,
                             this);
    m_check->setObjectName(QStringLiteral("thoughtCheck-%1").arg(thought.id));
    m_check->setBoxSize(22);
    m_check->setTextGlyph(QString(), 14);
    connect(m_check, &QPushButton::clicked, this, [this] { Q_EMIT checkClicked(m_id); });
    layout->addWidget(m_check, 0, Qt::AlignTop);
    m_text = new QLabel(thought.content, this);
    m_text->setObjectName(QStringLiteral("thoughtText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(Theme::font(14));
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_text, 1);
}

void ThoughtRow::setDragging(bool dragging) {
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    if (dragging) {
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.6);
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
}

void ThoughtRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::background);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // The square check box, drawn here so the button stays a plain accessible button.
    const QRectF box = QRectF(m_check->geometry()).adjusted(3, 3, -3, -3);
    p.setPen(QPen(m_check->underMouse() ? Theme::success : Theme::mutedText, 1.6));
    p.setBrush(Theme::card);
    p.drawRoundedRect(box, 4, 4);
}

void ThoughtRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressAt = event->globalPosition();
    event->accept();
}

void ThoughtRow::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressAt || m_dragging)
        return;
    if ((event->globalPosition() - *m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        setDragging(true);
        setCursor(Qt::ClosedHandCursor);
        Q_EMIT dragStarted(m_id);
    }
}

void ThoughtRow::mouseReleaseEvent(QMouseEvent* event) {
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
}

void ThoughtList::setItems(const std::vector<ThoughtRecord>& items) {
    if (items == m_items && m_layout->count() == int(items.size()))
        return;
    m_items = items;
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
        connect(row, &ThoughtRow::dragStarted, this, &ThoughtList::dragStarted);
        connect(row, &ThoughtRow::released, this, [this](qint64, QPointF global, bool wasDragging) {
            if (!wasDragging)
                return;
            if (ThoughtRow* target = rowAt(mapFromGlobal(global).toPoint()))
                Q_EMIT dropped(target->thoughtId());
            Q_EMIT dragEnded();
        });
        m_layout->addWidget(row);
        // Shown now rather than by the layout on the next turn, so the list's next paint has its rows.
        row->show();
    }
}

std::vector<ThoughtRow*> ThoughtList::rows() const {
    std::vector<ThoughtRow*> out;
    for (int i = 0; i < m_layout->count(); ++i)
        if (auto* row = qobject_cast<ThoughtRow*>(m_layout->itemAt(i)->widget()))
            out.push_back(row);
    return out;
}

ThoughtRow* ThoughtList::rowAt(const QPoint& pos) const {
    for (ThoughtRow* row : rows())
        if (row->geometry().contains(pos))
            return row;
    return nullptr;
}

} // namespace rz
