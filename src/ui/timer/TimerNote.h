#pragma once

#include <QLabel>
#include <QTimer>

namespace rz {

// A one-line note under a clock that shows for a few seconds, then hides; its room stays, so nothing
// around it moves. Assistive technology hears it as an alert when it shows (Qt 6.4 has no announcement
// event, so the note is its own live region: an alert object whose name is the text).
class TimerNote : public QLabel {
    Q_OBJECT
public:
    static constexpr int shownMs = 5000;

    TimerNote(const char* objectName, int pixelSize, QWidget* parent);

    void showNote(const QString& text);
    // Hides it before its time.
    void dismiss();
    bool isShowing() const { return m_hide.isActive(); }

    // Instead of a place in a layout: lies across its parent in the gap between two of its siblings
    // (the clock above, the phase line below), following them as they move.
    void floatBetween(QWidget* above, QWidget* below);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QTimer m_hide;
    QWidget* m_above = nullptr;
    QWidget* m_below = nullptr;
};

} // namespace rz
