#include "ui/common/Accessibility.h"

#include "ui/common/Theme.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPointer>

namespace rz {

namespace {

const char* const kindProperty = "rzAccessibleKind";
const char* const roleProperty = "rzAccessibleRole";
const char* const keyboardFocusProperty = "rzKeyboardFocus";

QAccessible::Role roleOf(const QAbstractButton* button) {
    const QVariant kind = button->property(kindProperty);
    if (!kind.isValid())
        return button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    switch (Accessibility::Kind(kind.toInt())) {
    case Accessibility::Kind::PageTab:
        return QAccessible::PageTab;
    case Accessibility::Kind::Choice:
        return QAccessible::RadioButton;
    case Accessibility::Kind::Switch:
        return QAccessible::CheckBox;
    }
    return QAccessible::Button;
}

// Our painted buttons as assistive technology should meet them: the role their behaviour has, their
// checked or selected state, and one action that clicks them. The kind is read at each question, not
// when the interface is made: Qt makes it as soon as the button's constructor names it.
class ButtonAccessible final : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::Role role() const override { return roleOf(button()); }

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = button()->text().remove(QLatin1Char('&'));
        return s;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const QAccessible::Role r = role();
        if (r == QAccessible::PageTab) {
            s.selectable = true;
            s.selected = button()->isChecked();
        } else if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        s.pressed = button()->isDown();
        return s;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (button()->isEnabled())
            names << ownAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name == pressAction() || name == toggleAction()) {
            // Exactly a click: the button's own handler decides what follows (a page, a choice, a stored
            // setting), and a disabled control does nothing.
            if (button()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == ownAction())
            return {QStringLiteral("Space"), QStringLiteral("Return")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    QString ownAction() const { return role() == QAccessible::CheckBox ? toggleAction() : pressAction(); }
};

// Our plain containers: a top-level window is a window (a frame, for assistive technology), a card or
// panel a group, unless the widget says otherwise.
class ContainerAccessible final : public QAccessibleWidget {
public:
    ContainerAccessible(QWidget* widget, QAccessible::Role fallback)
        : QAccessibleWidget(widget, fallback), m_fallback(fallback) {}

    QAccessible::Role role() const override {
        const QVariant r = widget()->property(roleProperty);
        if (r.isValid())
            return QAccessible::Role(r.toInt());
        return widget()->isWindow() ? QAccessible::Window : m_fallback;
    }

private:
    QAccessible::Role m_fallback;
};

// The first class of the widget's that is Qt's own.
QByteArray qtBaseClass(const QMetaObject* mo) {
    while (mo && qstrncmp(mo->className(), "rz::", 4) == 0)
        mo = mo->superClass();
    return mo ? QByteArray(mo->className()) : QByteArray();
}

QAccessibleInterface* controlFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType() || !className.startsWith(QLatin1String("rz::")))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return new ButtonAccessible(button);
    const QByteArray base = qtBaseClass(widget->metaObject());
    if (base == "QWidget")
        return new ContainerAccessible(widget, QAccessible::Client);
    if (base == "QFrame")
        return new ContainerAccessible(widget, QAccessible::Grouping);
    // Labels, fields, scroll areas and the like keep Qt's own interfaces.
    return nullptr;
}

// Follows where focus came from: a focus reached after a key press (Tab, a shortcut, Enter on a control
// that hands the focus on) is the keyboard's; after a click, or an assistive action alone, it is not.
class FocusTracker final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            m_lastInputWasKey = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            m_lastInputWasKey = false;
            // A click on the focused control hides its ring; the focus stays.
            if (QWidget* focused = QApplication::focusWidget();
                focused && focused->property(keyboardFocusProperty).toBool()) {
                focused->setProperty(keyboardFocusProperty, false);
                focused->update();
            }
            break;
        case QEvent::FocusIn:
            if (object->isWidgetType()) {
                bool keyboard = false;
                switch (static_cast<QFocusEvent*>(event)->reason()) {
                case Qt::ActiveWindowFocusReason:
                case Qt::PopupFocusReason:
                case Qt::MenuBarFocusReason:
                    // Focus coming back to where it was keeps the ring it had.
                    return false;
                case Qt::MouseFocusReason:
                    keyboard = false;
                    break;
                default:
                    // Tab and shortcuts, and focus the program hands on (Qt moves it on with the Tab
                    // reason when the focused control hides): the keyboard's only if a key led here.
                    keyboard = m_lastInputWasKey;
                    break;
                }
                object->setProperty(keyboardFocusProperty, keyboard);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool m_lastInputWasKey = false;
};

} // namespace

namespace Accessibility {

void install() {
    static const bool installed = [] {
        QAccessible::installFactory(controlFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void setKind(QAbstractButton* button, Kind kind) {
    button->setProperty(kindProperty, int(kind));
}

void setContainerRole(QWidget* widget, QAccessible::Role role) {
    widget->setProperty(roleProperty, int(role));
}

void notifySelected(QAbstractButton* button) {
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace Accessibility

namespace FocusRing {

void track() {
    Accessibility::install();
    static QPointer<FocusTracker> tracker;
    if (tracker || !qApp)
        return;
    tracker = new FocusTracker(qApp);
    qApp->installEventFilter(tracker);
}

bool visible(const QWidget* widget) {
    return widget->hasFocus() && widget->property(keyboardFocusProperty).toBool();
}

void paint(QPainter& painter, const QRectF& rect, qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::text, 2));
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawRoundedRect(rect.adjusted(2.75, 2.75, -2.75, -2.75), qMax<qreal>(0, radius - 1.75),
                            qMax<qreal>(0, radius - 1.75));
    painter.restore();
}

} // namespace FocusRing

} // namespace rz
