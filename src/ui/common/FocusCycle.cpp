/*
 * Finds, steps through and reorders the widgets Tab can reach, working on Qt's focus chain, a ring
 * that links the widgets of a window. The list from tabStopsInside is what cycleFocus expects as
 * its stops.
 */
#include "ui/common/FocusCycle.h"

#include <QApplication>
#include <QWidget>

namespace rz {

QList<QWidget*> tabStopsInside(const QWidget* container) {
    QList<QWidget*> stops;
    QWidget* start = container->window();
    QWidget* w = start;
    do {
        w = w->nextInFocusChain();
        if (container->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(container) &&
            w->isEnabled() && !stops.contains(w))
            stops.append(w);
    } while (w != start);
    return stops;
}

bool cycleFocus(const QList<QWidget*>& stops, bool next) {
    if (stops.isEmpty())
        return false;
    const qsizetype n = stops.size();
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    // Adding n - 1 steps back without going negative: with three stops, backwards from 0 gives (0
    // + 2) % 3 = 2.
    const qsizetype to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void chainTabOrder(const QList<QWidget*>& containers) {
    QList<QWidget*> order;
    for (const QWidget* container : containers) {
        if (!container)
            continue;
        QWidget* start = container->window();
        QWidget* w = start;
        do {
            w = w->nextInFocusChain();
            if (container->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !order.contains(w))
                order.append(w);
        } while (w != start);
    }
    // Relinking starts only after every container has been walked, since it alters the ring those
    // walks follow. Pairs already adjacent are left alone.
    for (qsizetype i = 1; i < order.size(); ++i)
        if (order[i - 1]->nextInFocusChain() != order[i])
            QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace rz
