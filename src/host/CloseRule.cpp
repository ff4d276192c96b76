/*
 * An event filter parented to the window turns its close events into a call to a stored action.
 * hideOnClose() installs the hiding variant and tags it with an object name, by which
 * hidesOnClose() finds it among the window's direct children.
 */
#include "host/CloseRule.h"

#include <QCloseEvent>
#include <QWidget>

namespace rz {

namespace {
const char* const hideOnCloseName = "rz-hide-on-close";
}

CloseRule::CloseRule(QWidget* window, Action action)
    : QObject(window), m_window(window), m_action(std::move(action)) {
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->installEventFilter(this);
}

CloseRule* CloseRule::hideOnClose(QWidget* window) {
    // A second call returns the existing rule, so repeated calls install one hiding filter.
    if (hidesOnClose(window))
        return window->findChild<CloseRule*>(QString::fromLatin1(hideOnCloseName),
                                             Qt::FindDirectChildrenOnly);
    auto* rule = new CloseRule(window, [](QWidget* w) { w->hide(); });
    rule->setObjectName(QString::fromLatin1(hideOnCloseName));
    return rule;
}

bool CloseRule::hidesOnClose(const QWidget* window) {
    return window &&
           window->findChild<CloseRule*>(QString::fromLatin1(hideOnCloseName), Qt::FindDirectChildrenOnly);
}

bool CloseRule::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Close) {
        // Close events start out accepted, so ignore() is what cancels the close.
        event->ignore();
        m_action(m_window);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace rz
