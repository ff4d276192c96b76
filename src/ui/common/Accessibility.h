#pragma once

#include <QAccessible>
#include <QRectF>

class QAbstractButton;
class QPainter;
class QWidget;

namespace rz {

// What assistive technology meets in our painted controls. A checkable QPushButton is announced by Qt
// as a check box whose one action only flips its mark; ours are page tabs, choices of a group or
// switches, and their action must do exactly what a click does.
namespace Accessibility {

enum class Kind {
    PageTab, // one page of a tab list; "selected" while its page shows
    Choice,  // one of a group of mutually exclusive choices (a radio button)
    Switch,  // an on/off switch whose click stores the new state (a check box)
};

// Gives our painted buttons and containers (classes of this project) the interfaces they need: every
// button's assistive action clicks it (nothing while it is disabled), so the same checks and state
// changes follow as for a click, Enter or Space; a top-level window is a window, a card a group.
// Once per process, before the first window is made; the buttons call it too.
void install();
// Gives a checkable button the role its behaviour has.
void setKind(QAbstractButton* button, Kind kind);
// Gives a plain container a role of its own (a page tab list, a group of choices).
void setContainerRole(QWidget* widget, QAccessible::Role role);
// Tells assistive technology that a page tab's "selected" state changed.
void notifySelected(QAbstractButton* button);

} // namespace Accessibility

// The keyboard focus ring: shown only while a widget holds a focus it got from the keyboard (Tab, a
// shortcut, focus handed on by a key), never after a click.
namespace FocusRing {

// Starts following how focus moves (once per application; the buttons call it).
void track();
// Whether `widget` has the focus and got it from the keyboard.
bool visible(const QWidget* widget);
// A clear two-tone ring (dark outside, white inside) around `rect`, readable on cream, white and on
// filled brand-coloured buttons alike.
void paint(QPainter& painter, const QRectF& rect, qreal radius);

} // namespace FocusRing

} // namespace rz
