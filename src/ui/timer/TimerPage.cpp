#include "ui/timer/TimerPage.h"

#include "domain/DataAccess.h"
#include "ui/common/Card.h"
#include "ui/common/FocusCycle.h"
#include "ui/common/FrameClock.h"
#include "ui/common/ModalOverlay.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"
#include "ui/timer/RingBlock.h"
#include "ui/timer/SidePanel.h"
#include "ui/timer/TimerController.h"
#include "ui/timer/TimerDialogs.h"
#include "ui/timer/TimerNote.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace rz {

namespace {
// How much larger the ring is drawn on a window larger than 1280 × 860, and on one that fills a
// 1080-line screen or more (at least 1600 × 1000), where the page would otherwise leave its lower part
// empty.
constexpr double kLargeRingScale = 1.3;
constexpr double kFullScreenRingScale = 1.6;
} // namespace

TimerPage::TimerPage(DataAccess& access, RingTone& ring, HandledOverdueSessions& handled,
                     const QString& preferencesPath, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("timerPage"));
    m_controller = new TimerController(access, ring, handled, preferencesPath, this);
    // While running only the second and the arc change: the page wakes for those alone. Overdue, the
    // blink and the bounce take every frame.
    m_frames = new FrameClock(
        this, [this] { m_controller->frame(); },
        [this]() -> qint64 {
            const auto& session = m_controller->model().session();
            if (!session || m_controller->isRestoring())
                return 1000;
            return RingBlock::msToNextChange(*session, m_controller->nowMs(), m_ring->arcPixelRatio());
        });

    auto* page = m_pageLayout = new QVBoxLayout(this);
    page->setContentsMargins(32, 28, 32, 32);
    page->setSpacing(18);

    auto* title = new QLabel(tr("番茄时钟"), this);
    title->setObjectName(QStringLiteral("pageTitle"));
    title->setFont(Theme::font(28, QFont::Bold));
    auto* subtitle = new QLabel(tr("完成一个番茄钟，宠物蛋就会继续孵化并成长。"), this);
    subtitle->setObjectName(QStringLiteral("pageSubtitle"));
    subtitle->setFont(Theme::font(14));
    Theme::setTextColor(subtitle, Theme::mutedText);
    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(title);
    header->addWidget(subtitle);
    page->addLayout(header);
    m_header = header;

    auto* columns = new QHBoxLayout;
    columns->setSpacing(18);

    // The timer card.
    auto* timerCard = new Card(this);
    m_timerCard = timerCard;
    timerCard->setObjectName(QStringLiteral("timerCard"));
    timerCard->setMinimumWidth(360);
    auto* card = new QVBoxLayout(timerCard);
    card->setContentsMargins(Card::shadowMargin + 16, 14, Card::shadowMargin + 16, 24);
    card->setSpacing(10);
    auto* tools = new QHBoxLayout;
    auto* history =
        new IconButton(QStringLiteral("history-line"), tr("今日回顾"), tr("今日回顾"), 20, timerCard);
    history->setObjectName(QStringLiteral("openTodayReview"));
    history->setGlyphColor(Theme::mutedText);
    auto* mini = new IconButton(QStringLiteral("picture-in-picture-line"), tr("打开小窗"), tr("打开小窗"), 20,
                                timerCard);
    mini->setObjectName(QStringLiteral("openMiniTimer"));
    mini->setGlyphColor(Theme::mutedText);
    connect(history, &QPushButton::clicked, this, [this] {
        if (m_hooks.onNavigate)
            m_hooks.onNavigate(QStringLiteral("today-review"));
    });
    connect(mini, &QPushButton::clicked, this, [this] {
        if (m_hooks.onOpenMiniTimer)
            m_hooks.onOpenMiniTimer();
    });
    tools->addWidget(history);
    tools->addStretch(1);
    tools->addWidget(mini);
    card->addLayout(tools);
    card->addStretch(1);
    m_ring = new RingBlock(timerCard);
    card->addWidget(m_ring, 0, Qt::AlignHCenter);
    m_phaseLine = new QLabel(timerCard);
    m_phaseLine->setObjectName(QStringLiteral("phaseLine"));
    m_phaseLine->setAlignment(Qt::AlignCenter);
    m_phaseLine->setWordWrap(true);
    m_phaseLine->setFont(Theme::font(15, QFont::Medium));
    card->addSpacing(6);
    card->addWidget(m_phaseLine);
    // In the gap between the ring and the phase line, so the card keeps its size.
    m_note = new TimerNote("timerFinishNote", 13, timerCard);
    m_note->floatBetween(m_ring, m_phaseLine);
    m_actions = new QWidget(timerCard);
    m_actions->setObjectName(QStringLiteral("timerActions"));
    m_actions->setMinimumHeight(44);
    m_actionLayout = new QHBoxLayout(m_actions);
    m_actionLayout->setContentsMargins(0, 0, 0, 0);
    m_actionLayout->setSpacing(10);
    card->addSpacing(4);
    card->addWidget(m_actions);
    card->addStretch(1);
    m_leftColumn = new QVBoxLayout;
    m_leftColumn->setSpacing(18);
    m_leftColumn->addWidget(timerCard, 1);
    columns->addLayout(m_leftColumn, 1);

    m_side = new SidePanel(*m_controller, this);
    columns->addWidget(m_side, 0, Qt::AlignTop);
    connect(m_side, &SidePanel::showMoreRequested, this, &TimerPage::openThoughtList);
    page->addLayout(columns);
    m_columns = columns;

    // The day card.
    auto* dayCard = new Card(this);
    m_dayCard = dayCard;
    dayCard->setObjectName(QStringLiteral("dayCard"));
    auto* day = new QHBoxLayout(dayCard);
    day->setContentsMargins(Card::shadowMargin + 22, 14, Card::shadowMargin + 22, 18);
    day->setSpacing(16);
    m_day = new QLabel(dayCard);
    m_day->setObjectName(QStringLiteral("dayOfMonth"));
    m_day->setFont(Theme::font(40, QFont::Black));
    Theme::setTextColor(m_day, Theme::brand);
    m_hint = new QLabel(dayCard);
    m_hint->setObjectName(QStringLiteral("bonusHint"));
    // The hint as a soft pill whose text sits on the day number's baseline.
    const QFont hintFont = Theme::font(14, QFont::DemiBold);
    m_hint->setFont(hintFont);
    constexpr int hintPadding = 5;
    m_hint->setStyleSheet(
        QStringLiteral("QLabel{color:%1;background:%2;border-radius:14px;padding:%3px 14px;}")
            .arg(Theme::brand.darker(125).name(), Theme::softBrand.name())
            .arg(hintPadding));
    const int baselineGap =
        QFontMetrics(m_day->font()).descent() - QFontMetrics(hintFont).descent() - hintPadding;
    day->addWidget(m_day, 0, Qt::AlignBottom);
    auto* hintBox = new QVBoxLayout;
    hintBox->setContentsMargins(0, 0, 0, std::max(0, baselineGap));
    hintBox->addStretch(1);
    hintBox->addWidget(m_hint, 0, Qt::AlignLeft);
    day->addLayout(hintBox, 1);
    page->addWidget(dayCard);
    page->addStretch(1);

    connect(m_controller, &TimerController::changed, this, &TimerPage::refresh);
    connect(m_controller, &TimerController::ticked, this, &TimerPage::onTick);
    connect(m_controller, &TimerController::framesWantedChanged, this, [this](bool wanted) {
        m_frames->setWanted(wanted);
        // A held session can run out: have the tone loaded by then.
        if (wanted && m_hooks.prepareRingTone)
            QTimer::singleShot(0, this, [this] { m_hooks.prepareRingTone(); });
    });
    connect(m_controller, &TimerController::rewardReady, this, &TimerPage::openReward);
    connect(m_controller, &TimerController::shortFinishStored, m_note,
            [this] { m_note->showNote(shortFinishNote()); });
    connect(m_controller, &TimerController::newEggClaimed, this, &TimerPage::openNewEgg);
    connect(m_controller, &TimerController::petSelectionRequested, this, &TimerPage::openPetSelection);
    connect(m_controller, &TimerController::showThoughtsRequested, this, &TimerPage::openThoughtList);
    connect(m_controller, &TimerController::sessionStartedHere, this, [this] {
        if (m_reward)
            m_reward->dismiss();
        if (m_interruption)
            m_interruption->dismiss();
    });
    refresh();
    m_controller->open();
}

TimerPage::~TimerPage() {
    // The dialogs live on the window; they belong to this page.
    for (ModalOverlay* o :
         {m_interruption.data(), m_reward.data(), m_thoughts.data(), m_petSelection.data(), m_newEgg.data()})
        if (o)
            o->deleteLater();
}

bool TimerPage::dayCardInLeftColumn() const {
    return m_leftColumn->indexOf(m_dayCard) >= 0;
}

void TimerPage::placeDayCard() {
    // Below both columns where the page's view has room for it, else under the timer card, which is
    // shorter than the side panel: at the window's minimum size the card then stays in sight.
    const QWidget* view = parentWidget() ? parentWidget() : this;
    const QMargins m = m_pageLayout->contentsMargins();
    const int columns = std::max(m_side->sizeHint().height(), m_timerCard->minimumSizeHint().height());
    const int needed = m.top() + m_header->sizeHint().height() + columns + m_dayCard->sizeHint().height() +
                       2 * m_pageLayout->spacing() + m.bottom();
    const bool left = view->height() < needed;
    if (left == dayCardInLeftColumn())
        return;
    if (left) {
        m_pageLayout->removeWidget(m_dayCard);
        m_leftColumn->addWidget(m_dayCard);
    } else {
        m_leftColumn->removeWidget(m_dayCard);
        m_pageLayout->insertWidget(m_pageLayout->indexOf(m_header) + 2, m_dayCard);
    }
    orderTabs();
}

void TimerPage::orderTabs() {
    // Tab reads the page as the eye does: the timer card, then the side panel, the day card where it
    // sits (under the timer card on a short view, else below both).
    if (dayCardInLeftColumn())
        chainTabOrder({m_timerCard, m_dayCard, m_side});
    else
        chainTabOrder({m_timerCard, m_side, m_dayCard});
}

void TimerPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitToWindow();
}

void TimerPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitToWindow();
}

void TimerPage::fitToWindow() {
    // The ring and the pet as fixed up to 1280 × 860; a step larger on a window larger than that.
    const QWidget* w = window();
    const bool large = w && w->width() > 1280 && w->height() > 860;
    const bool fullScreen = w && w->width() >= 1600 && w->height() >= 1000;
    m_ring->setFaceScale(fullScreen ? kFullScreenRingScale : large ? kLargeRingScale : 1.0);
    // On such a window the two columns take the page's spare height (the ring centred in its card, the
    // thoughts' card showing more of the inbox) instead of leaving it empty below the day card.
    if (fullScreen != m_fillsHeight) {
        m_fillsHeight = fullScreen;
        m_pageLayout->setStretchFactor(m_columns, fullScreen ? 1 : 0);
        m_pageLayout->setStretch(m_pageLayout->count() - 1, fullScreen ? 0 : 1);
        m_columns->setAlignment(m_side, fullScreen ? Qt::Alignment() : Qt::AlignTop);
        m_side->setFillsHeight(fullScreen);
    }
    m_side->setLargePet(large);
    placeDayCard();
}

void TimerPage::track(QPointer<ModalOverlay>& slot, ModalOverlay* dialog) {
    if (slot)
        slot->deleteLater();
    slot = dialog;
    dialog->open();
}

void TimerPage::refresh() {
    if (m_controller->hasSession()) // a new session: the note about the last one is done
        m_note->dismiss();
    m_phaseLine->setText(m_controller->phaseLine());
    m_day->setText(m_controller->dayOfMonth());
    m_hint->setText(tr("下一个番茄: %1").arg(m_controller->bonusHint()));
    rebuildActions();
    m_side->refresh();
    orderTabs();
    onTick();
}

void TimerPage::onTick() {
    const auto& session = m_controller->model().session();
    const qint64 now = m_controller->nowMs();
    const qint64 intoOverdue = session ? now - session->endMs() : -1;
    // Most frames change nothing visible: the second shown, a device pixel of arc (or, overdue, the
    // blink and bounce) decide whether the texts are formatted and the ring asked to repaint at all.
    if (session && !m_controller->isRestoring()) {
        const bool overdue = intoOverdue >= 0;
        const qint64 second = overdue ? intoOverdue / 1000 : (session->endMs() - now + 999) / 1000;
        const long arc =
            overdue ? -1 : std::lround(session->progress(now) * RingBlock::arcSteps(m_ring->arcPixelRatio()));
        const qint64 motion =
            overdue ? (intoOverdue % 800 >= 400) * 100 + qint64(RingBlock::bounceOffsetAt(intoOverdue) + 10.5)
                    : 0;
        const std::tuple<qint64, qint64, long, qint64> key{session->sessionId, second, arc, motion};
        if (m_lastFrameKey == key && m_lastPhase == int(overdue ? TimerPhase::Overdue : TimerPhase::Running))
            return;
        m_lastFrameKey = key;
    }
    const TimerDisplay d = m_controller->display();
    m_ring->setDisplay(d, intoOverdue);
    const int phase = m_controller->isRestoring() ? -1 : int(d.phase);
    if (m_lastPhase != phase) {
        // The time ran out (or the phase moved otherwise): texts and buttons follow.
        m_lastPhase = phase;
        m_phaseLine->setText(m_controller->phaseLine());
        Theme::setTextColor(m_phaseLine,
                            d.phase == TimerPhase::Overdue && !d.restoring ? Theme::alert : Theme::text);
        rebuildActions();
        m_side->refresh();
        orderTabs();
    }
}

void TimerPage::rebuildActions() {
    const bool restoring = m_controller->isRestoring();
    const TimerPhase phase = m_controller->phase();
    const bool hasPet = m_controller->displayPet().has_value();
    const QString key =
        restoring ? QStringLiteral("restoring") : QStringLiteral("%1-%2").arg(int(phase)).arg(hasPet ? 1 : 0);
    if (key == m_actionsKey)
        return;
    m_actionsKey = key;
    // A keyboard user who pressed one of the buttons keeps the focus on the row's new first button.
    const bool hadFocus = m_actions->isAncestorOf(QApplication::focusWidget());
    while (QLayoutItem* item = m_actionLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // The pressed button may still be inside its click: hide now, delete later.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (restoring)
        return;
    PillButton* first = nullptr;
    auto add = [this, &first](const QString& label, PillButton::Kind kind, const QString& name,
                              auto&& onClick) {
        auto* b = new PillButton(label, kind, m_actions);
        first = first ? first : b;
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, onClick);
        m_actionLayout->addWidget(b);
        // Shown now, not by the layout on the next turn: the row's next paint already has its buttons.
        b->show();
        return b;
    };
    m_actionLayout->addStretch(1);
    switch (phase) {
    case TimerPhase::Idle: {
        auto* start = add(tr("开始专注"), PillButton::Kind::Primary, QStringLiteral("startFocus"),
                          [this] { m_controller->start(); });
        start->setMinimumWidth(160);
        start->setEnabled(hasPet);
        break;
    }
    case TimerPhase::Running:
        // The buttons may carry a shorter text than their full name (English has three of them to fit).
        add(tr("内部中断", "button"), PillButton::Kind::Secondary, QStringLiteral("internalInterruption"),
            [this] { openInterruption(QStringLiteral("internal")); })
            ->setAccessibleName(tr("内部中断"));
        add(tr("外部中断", "button"), PillButton::Kind::Secondary, QStringLiteral("externalInterruption"),
            [this] { openInterruption(QStringLiteral("external")); })
            ->setAccessibleName(tr("外部中断"));
        add(tr("提前完成"), PillButton::Kind::Primary, QStringLiteral("finishEarly"),
            [this] { m_controller->finishEarly(); });
        break;
    case TimerPhase::Overdue: {
        auto* done = add(tr("任务完成"), PillButton::Kind::Success, QStringLiteral("completeTask"),
                         [this] { m_controller->completeTask(); });
        done->setMinimumWidth(160);
        break;
    }
    }
    m_actionLayout->addStretch(1);
    if (hadFocus && first && first->isVisible() && first->isEnabled())
        first->setFocus(Qt::OtherFocusReason);
}

void TimerPage::openInterruption(const QString& type) {
    auto* dialog = new InterruptionDialog(this, type, [this, type](const QString& note) {
        QPointer<ModalOverlay> self = m_interruption;
        m_controller->sendInterruption(type, note, [self] {
            if (self)
                self->dismiss();
        });
    });
    track(m_interruption, dialog);
}

void TimerPage::openReward(int xp, bool early) {
    RewardDialog::Actions actions;
    actions.openPetdex = [this] {
        if (m_hooks.onNavigate)
            m_hooks.onNavigate(QStringLiteral("petdex"));
    };
    actions.openThoughts = [this] { openThoughtList(); };
    track(m_reward, new RewardDialog(this, xp, early, m_controller->displayPet(), actions));
}

void TimerPage::openThoughtList() {
    if (m_thoughts) {
        m_thoughts->raise();
        return;
    }
    track(m_thoughts, new ThoughtListDialog(this, *m_controller));
}

void TimerPage::openPetSelection() {
    track(m_petSelection, new PetSelectionDialog(this, *m_controller));
}

void TimerPage::openNewEgg(const QString& name, const QString& picture) {
    track(m_newEgg, new NewEggDialog(this, name, picture));
}

} // namespace rz
