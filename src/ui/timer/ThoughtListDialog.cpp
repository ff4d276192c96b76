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

namespace rz::TimerDialogs {

ModalOverlay* thoughtList(QWidget* host, TimerController& controller) {
    auto* o = new ModalOverlay(host, QStringLiteral("thoughtListDialog"), 460);
    o->addHeader(QStringLiteral("今日杂念清单"));
    o->setMaximumPanelHeight(520);
    auto* scroll = Theme::verticalScrollArea(o->panel(), QStringLiteral("thoughtListScroll"));
    auto* holder = new QWidget;

    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 4, 0);
    auto* list = new ThoughtList(holder);
    list->setObjectName(QStringLiteral("thoughtListAll"));
    auto* empty = PageParts::label(QStringLiteral("今天还没有未完成的杂念。"), holder, 14, QFont::Normal,
                                   Theme::mutedText, QString(), true);
    empty->setObjectName(QStringLiteral("thoughtListEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setMinimumHeight(80);
    layout->addWidget(list);
    layout->addWidget(empty);
    layout->addStretch(1);
    scroll->setWidget(holder);
    // The scroll area fills its widget by default; the rows sit on the card's white.
    holder->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    o->body()->addWidget(scroll, 1);
    auto refresh = [list, empty, scroll, o, &controller] {
        const auto& items = controller.snapshot().inboxItems;
        list->setItems(items);
        list->setVisible(!items.empty());
        empty->setVisible(items.empty());
        // Tall enough for every row up to the dialog's cap; beyond that the list scrolls.
        const int content = items.empty() ? 90 : list->sizeHint().height() + 8;
        scroll->setMinimumHeight(std::min(content, 380));
        QTimer::singleShot(0, o, [o] { o->relayout(); });
    };
    QObject::connect(list, &ThoughtList::completeRequested, o,
                     [&controller](qint64 id) { controller.completeThought(id); });
    QObject::connect(list, &ThoughtList::dragStarted, o,
                     [&controller](qint64 id) { controller.dragStarted(id); });
    QObject::connect(list, &ThoughtList::dropped, o, [&controller](qint64 id) { controller.dropOnto(id); });
    QObject::connect(list, &ThoughtList::dragEnded, o, [&controller] { controller.dragEnded(); });
    QObject::connect(&controller, &TimerController::changed, o, refresh);
    refresh();
    o->open();
    return o;
}

} // namespace rz::TimerDialogs
