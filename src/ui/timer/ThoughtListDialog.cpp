/*
 * Shows all of the snapshot's inbox items in a modal panel, using the same list widget and
 * controller calls as the side panel's card, which stops at two. It keeps itself current: the
 * controller's changed signal runs refresh, so ticking off or moving a thought shows up here once
 * the controller reports it.
 */
#include "ui/timer/TimerDialogs.h"

#include "ui/common/DialogParts.h"
#include "ui/common/ModalOverlay.h"
#include "ui/common/PageParts.h"
#include "ui/common/Theme.h"
#include "ui/timer/ThoughtList.h"
#include "ui/timer/TimerController.h"

#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace rz {

ThoughtListDialog::ThoughtListDialog(QWidget* host, TimerController& controller)
    : ModalOverlay(host, QStringLiteral("thoughtListDialog"), 460), m_controller(controller) {
    addHeader(tr("今日杂念清单"));
    setMaximumPanelHeight(520);
    m_scroll = Theme::verticalScrollArea(panel(), QStringLiteral("thoughtListScroll"));
    auto* holder = new QWidget;

    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 4, 0);
    m_list = new ThoughtList(holder);
    m_list->setObjectName(QStringLiteral("thoughtListAll"));
    m_empty = PageParts::label(tr("今天还没有未完成的杂念。"), holder, 14, QFont::Normal, Theme::mutedText,
                               QStringLiteral("thoughtListEmpty"), true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(80);
    layout->addWidget(m_list);
    layout->addWidget(m_empty);
    layout->addStretch(1);
    m_scroll->setWidget(holder);
    // The scroll area fills its widget by default; the rows sit on the card's white.
    holder->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    body()->addWidget(m_scroll, 1);
    // Capturing the reference parameter refers to the controller itself, so the lambdas stay valid
    // after the constructor returns, for as long as the controller lives.
    connect(m_list, &ThoughtList::completeRequested, this,
            [&controller](qint64 id) { controller.completeThought(id); });
    connect(m_list, &ThoughtList::dragStarted, this,
            [&controller](qint64 id) { controller.dragStarted(id); });
    connect(m_list, &ThoughtList::dropped, this, [&controller](qint64 id) { controller.dropOnto(id); });
    connect(m_list, &ThoughtList::dragEnded, this, [&controller] { controller.dragEnded(); });
    connect(&controller, &TimerController::changed, this, &ThoughtListDialog::refresh);
    refresh();
}

void ThoughtListDialog::refresh() {
    const auto& items = m_controller.snapshot().inboxItems;
    m_list->setItems(items);
    m_list->setVisible(!items.empty());
    m_empty->setVisible(items.empty());
    // Tall enough for every row up to the dialog's cap; beyond that the list scrolls.
    const int content = items.empty() ? 90 : m_list->sizeHint().height() + 8;
    // A list hint of 200 gives 208, while one of 500 gives 508 and is cut to 380. The 90 for an
    // empty list leaves room for the label's minimum of 80.
    m_scroll->setMinimumHeight(std::min(content, 380));
    // Waits for the next turn of the event loop, so that the panel is laid out after the changes
    // made here. With this as the context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, &ModalOverlay::relayout);
}

} // namespace rz
