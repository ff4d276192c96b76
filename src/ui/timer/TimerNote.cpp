/*
 * Shows a short text for a fixed time and reports it to screen readers, either in a layout or
 * floating between two sibling widgets. showNote() starts a single-shot timer that ends in
 * dismiss(), which can also be called earlier. An event filter on the two siblings keeps a
 * floating note centred in their gap.
 */
#include "ui/timer/TimerNote.h"

#include "ui/common/Theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>

namespace rz {

namespace {

// What assistive technology sees of the note: an alert named by its text while it shows.
class NoteAccessible : public QAccessibleWidget {
public:
    explicit NoteAccessible(QWidget* note) : QAccessibleWidget(note, QAccessible::AlertMessage) {}
    // The name is empty while the note is not visible, so a screen reader does not find an old
    // text.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return widget()->isVisible() ? static_cast<const QLabel*>(widget())->text() : QString();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* noteAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(TimerNote::staticMetaObject.className()) && object->isWidgetType())
        return new NoteAccessible(static_cast<QWidget*>(object));
    // A null result leaves other classes to the remaining factories.
    return nullptr;
}

} // namespace

TimerNote::TimerNote(const char* objectName, int pixelSize, QWidget* parent) : QLabel(parent) {
    // A function-local static, so the factory is installed once however many notes are created.
    static const bool installed = [] {
        QAccessible::installFactory(noteAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QString::fromLatin1(objectName));
    setAlignment(Qt::AlignCenter);
    setFont(Theme::font(pixelSize, QFont::Medium));
    Theme::setTextColor(this, Theme::text);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    // Its room is that of one line of its font from the start.
    setMinimumHeight(fontMetrics().height());
    hide();
    m_hide.setSingleShot(true);
    connect(&m_hide, &QTimer::timeout, this, &TimerNote::dismiss);
}

void TimerNote::floatBetween(QWidget* above, QWidget* below) {
    m_above = above;
    m_below = below;
    above->installEventFilter(this);
    below->installEventFilter(this);
    place();
}

bool TimerNote::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_above || watched == m_below) &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    return QLabel::eventFilter(watched, event);
}

void TimerNote::place() {
    if (!m_above || !m_below || !parentWidget())
        return;
    // QRect::bottom() is the last row inside, hence the + 1. With top 200, the lower widget at 230
    // and a line of 18, the note lies at 206.
    const int top = m_above->geometry().bottom() + 1;
    const int gap = m_below->geometry().top() - top;
    const int h = fontMetrics().height();
    setGeometry(0, top + (gap - h) / 2, parentWidget()->width(), h);
}

void TimerNote::dismiss() {
    m_hide.stop();
    // isHidden() rather than !isVisible(): a note whose parent is hidden still gets cleared.
    if (isHidden())
        return;
    hide();
    clear();
}

void TimerNote::showNote(const QString& text) {
    setText(text);
    show();
    // Starting a running timer again gives a new text its full time.
    m_hide.start(shownMs);
    // Shown, renamed, and raised as an alert: screen readers speak one of them, whichever they follow.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace rz
