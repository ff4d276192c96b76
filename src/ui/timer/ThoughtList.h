#pragma once

#include "persistence/Records.h"

#include <QWidget>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace rz {

class IconButton;

// One stray thought: a square check button and the content. Dragging is plain pointer tracking: the
// list finds the row under the pointer when the button is released.
class ThoughtRow : public QWidget {
    Q_OBJECT
public:
    ThoughtRow(const ThoughtRecord& thought, QWidget* parent = nullptr);
    qint64 thoughtId() const { return m_id; }
    IconButton* checkButton() const { return m_check; }
    void setDragging(bool dragging);
    bool isDragging() const { return m_dragging; }

Q_SIGNALS:
    void checkClicked(qint64 id);
    // Alt+Up or Alt+Down on the row's check button: the keyboard's way to move it (-1 up, +1 down).
    void moveRequested(qint64 id, int step);
    void dragStarted(qint64 id);
    // While dragging, where the pointer is.
    void dragMoved(qint64 id, QPointF globalPos);
    void released(qint64 id, QPointF globalPos, bool wasDragging);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qint64 m_id;
    IconButton* m_check;
    QLabel* m_text;
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
};

// The rows of some stray thoughts, in the given order; used by the card and by the list dialog.
class ThoughtList : public QWidget {
    Q_OBJECT
public:
    explicit ThoughtList(QWidget* parent = nullptr);
    void setItems(const std::vector<ThoughtRecord>& items);
    std::vector<ThoughtRow*> rows() const;
    ThoughtRow* rowAt(const QPoint& pos) const;
    // The line in the gap where a dragged row would land: after the row under the pointer when it
    // comes from above, before it when it comes from below; hidden where a drop changes nothing.
    QWidget* dropLine() const { return m_dropLine; }

Q_SIGNALS:
    void completeRequested(qint64 id);
    void dragStarted(qint64 id);
    void dropped(qint64 targetId);
    void dragEnded();

private:
    void moveByKeyboard(qint64 id, int step);
    void placeDropLine(qint64 draggedId, QPointF globalPos);

    QVBoxLayout* m_layout;
    QWidget* m_dropLine;
    std::vector<ThoughtRecord> m_items;
    std::optional<qint64> m_refocus;
};

} // namespace rz
