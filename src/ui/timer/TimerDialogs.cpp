/*
 * Builds the modal dialogs of the timer page. Each public function creates a ModalOverlay on the
 * host, fills its body, connects the controls, opens it and returns it to the caller. The
 * interruption, reward and new-egg dialogs show what their arguments held at the call, whereas the
 * thought list and the pet selection read the controller and rebuild themselves on its changed
 * signal. Those two capture the controller by reference, so it has to outlive their overlays. The
 * overlay is the context object of the connections, which therefore end when it is destroyed.
 */
#include "ui/timer/TimerDialogs.h"

#include "domain/PetGrowth.h"
#include "ui/common/DrawnEmoji.h"
#include "ui/common/EasingBar.h"
#include "ui/common/ModalOverlay.h"
#include "ui/common/Pictures.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"
#include "ui/timer/ThoughtList.h"
#include "ui/timer/TimerController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

namespace rz::TimerDialogs {

namespace {

// Plain text is forced because QLabel would otherwise guess the format, and a pet name containing
// markup could be rendered as rich text. Wrapping is on by default; a caller that needs a single
// line switches it off.
QLabel* text(const QString& s, QWidget* parent, int px, int weight = QFont::Normal,
             const QColor& color = Theme::text) {
    auto* label = new QLabel(s, parent);
    label->setFont(Theme::font(px, weight));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    Theme::setTextColor(label, color);
    return label;
}

// A small rounded label ("✓ 番茄完成", "新蛋加入").
QLabel* pill(const QString& s, QWidget* parent, const QColor& fg, const QColor& bg) {
    auto* label = new QLabel(s, parent);
    label->setFont(Theme::font(13, QFont::DemiBold));
    // QColor::name() gives #RRGGBB, so any alpha in the two colours is dropped.
    label->setStyleSheet(QStringLiteral("color:%1;background:%2;border-radius:12px;padding:4px 12px;")
                             .arg(fg.name(), bg.name()));
    return label;
}

// A soft rounded box inside a dialog (the growth card, the pet cards).
class SoftBox : public QWidget {
public:
    explicit SoftBox(QWidget* parent, bool chosen = false) : QWidget(parent), m_chosen(chosen) {}
    void setChosen(bool chosen) {
        m_chosen = chosen;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(m_chosen ? Theme::softBrand : Theme::background);
        p.setPen(m_chosen ? QPen(Theme::brand, 2) : Qt::NoPen);
        // A 2 px pen is centred on its path and reaches 1 px beyond it; the inset of 1 keeps the
        // border from being cut off at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    }

private:
    bool m_chosen;
};

// A pet card of the selection grid; the whole card is the button.
class PetChoice : public PillButton {
public:
    // The chosen state is fixed when the card is built. A click may toggle the button's checked
    // state, but the painting follows m_chosen, so the highlight moves only when the grid is
    // rebuilt.
    PetChoice(const PetRecord& pet, bool chosen, QWidget* parent)
        : PillButton(pet.name, Kind::Secondary, parent), m_pet(pet), m_chosen(chosen) {
        // The id makes the name unique per card, even when two pets share a name.
        setObjectName(QStringLiteral("petChoice-%1").arg(pet.id));
        setAccessibleName(pet.name);
        // The selection is otherwise shown by colour alone, so it is also put into words for
        // assistive tools.
        setAccessibleDescription(chosen ? QStringLiteral("当前展示宠物") : QString());
        setCheckable(true);
        setChecked(chosen);
        setFixedHeight(164);
        setMinimumWidth(140);
    }
    QSize sizeHint() const override { return {150, 164}; }

protected:
    // Draws the whole card without calling the base class, so nothing of the usual button look
    // appears. The rows have fixed positions: picture from 14 to 70, name from 76 to 100, then two
    // lines ending at 122 and 144, inside the fixed height of 164. A change to one of them has to
    // be carried through the others.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The chosen colour wins over the hover colour, so the current pet stays recognisable
        // under the mouse.
        p.setBrush(m_chosen ? Theme::softBrand
                            : (underMouse() ? QColor(0xFB, 0xEA, 0xD8) : Theme::background));
        p.setPen(m_chosen ? QPen(Theme::brand, 2) : Qt::NoPen);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
        // The device pixel ratio is passed along so that the picture can be sharp on scaled
        // displays while still taking up 56 logical pixels.
        const QPixmap pm = Pictures::square(petImagePath(m_pet.key, m_pet.stage), 56, devicePixelRatioF());
        // Dividing by 2.0 keeps the half pixel: a width of 150 gives 47, a width of 141 gives
        // 42.5.
        p.drawPixmap(QPointF((width() - 56) / 2.0, 14), pm);
        p.setPen(Theme::text);
        p.setFont(Theme::font(15, QFont::Bold));
        p.drawText(QRectF(6, 76, width() - 12, 24), Qt::AlignCenter, m_pet.name);
        p.setPen(Theme::mutedText);
        p.setFont(Theme::font(12));
        p.drawText(QRectF(6, 102, width() - 12, 20), Qt::AlignCenter,
                   m_pet.element + QStringLiteral(" · ") + m_pet.stage);
        p.drawText(QRectF(6, 124, width() - 12, 20), Qt::AlignCenter,
                   QStringLiteral("Lv.%1 · XP %2/%3")
                       .arg(m_pet.level)
                       .arg(m_pet.exp)
                       .arg(requiredExpForLevel(m_pet.level)));
    }

private:
    // A copy, not a reference: a reload replaces the controller's list while this card may still
    // have to paint.
    PetRecord m_pet;
    bool m_chosen;
};

// The button belongs to the panel from the start; the caller still has to place it in a layout.
PillButton* footerButton(ModalOverlay* o, const QString& label, PillButton::Kind kind, const QString& name) {
    auto* b = new PillButton(label, kind, o->panel());
    b->setObjectName(name);
    return b;
}

} // namespace

// Asks for the reason of an interruption. The text goes to onSend exactly as typed, blank
// included, and sending does not close the dialog here, so onSend has to see to that. Cancelling
// closes it without calling onSend.
ModalOverlay* interruption(QWidget* host, const QString& type, std::function<void(const QString&)> onSend) {
    // Every type other than "internal" gets the title for an external interruption.
    const bool internal = type == QLatin1String("internal");
    auto* o = new ModalOverlay(host, QStringLiteral("interruptionDialog"), 400);
    o->addHeader(internal ? QStringLiteral("内部中断") : QStringLiteral("外部中断"));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* field = new QLineEdit(o->panel());
    field->setObjectName(QStringLiteral("interruptionNote"));
    field->setPlaceholderText(QStringLiteral("输入中断原因..."));
    field->setAccessibleName(QStringLiteral("输入中断原因..."));
    field->setFixedHeight(42);
    field->setStyleSheet(
        QStringLiteral("QLineEdit{border:1px solid #F0DCC6;border-radius:12px;padding:0 12px;}"
                       "QLineEdit:focus{border-color:#E94B35;}"));
    auto* send = new IconButton(QStringLiteral("send-plane-2-line"), QStringLiteral("发送中断"),
                                QStringLiteral("发送"), 20, o->panel());
    send->setObjectName(QStringLiteral("sendInterruption"));
    send->setBoxSize(42);
    send->setFill(Theme::brand);
    send->setGlyphColor(Qt::white);
    row->addWidget(field, 1);
    row->addWidget(send);
    o->body()->addLayout(row);
    auto* cancel = footerButton(o, QStringLiteral("取消"), PillButton::Kind::Secondary,
                                QStringLiteral("cancelInterruption"));
    o->body()->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, o, &ModalOverlay::dismiss);
    // Only the send button sends; Enter in the field does nothing.
    QObject::connect(send, &QPushButton::clicked, o, [field, onSend] { onSend(field->text()); });
    // The field takes the focus so that the reason can be typed without a click first.
    o->setInitialFocus(field);
    o->open();
    return o;
}

// Shows the XP gained and the pet's growth. `early` switches the badge, icon, title, message and
// hint together. Without a pet the dialog still opens, with a general name, 0 XP and an empty bar.
// The pet's figures are used as passed in; xp is not added to them, so the caller should hand over
// a record that already includes the reward.
ModalOverlay* reward(QWidget* host, int xp, bool early, const std::optional<PetRecord>& pet,
                     RewardActions actions) {
    auto* o = new ModalOverlay(host, QStringLiteral("rewardDialog"), 440);
    QWidget* panel = o->panel();
    // An unnamed pet is treated like a missing one for the wording only; its level and XP are
    // still shown.
    const QString name = pet && !pet->name.isEmpty() ? pet->name : QStringLiteral("宠物");
    auto* top = new QHBoxLayout;
    auto* status = pill(early ? QStringLiteral("✓ 提前完成") : QStringLiteral("✓ 番茄完成"), panel,
                        Theme::success, QColor(0xE7, 0xF1, 0xE4));
    status->setObjectName(QStringLiteral("rewardStatus"));
    top->addWidget(status, 0, Qt::AlignLeft);
    top->addStretch(1);
    auto* close = o->makeCloseButton(QStringLiteral("rewardDialogClose"));
    top->addWidget(close);
    o->body()->addLayout(top);

    auto* icon = new EmojiPicture(early ? Emoji::Bolt : Emoji::PartyPopper, 64, panel);
    icon->setObjectName(QStringLiteral("rewardIcon"));
    o->body()->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = text(early ? QStringLiteral("不错！") : QStringLiteral("太棒了！"), panel, 24, QFont::Bold);
    title->setObjectName(QStringLiteral("rewardTitle"));
    title->setAlignment(Qt::AlignCenter);
    o->body()->addWidget(title);
    const QString body = early
                             ? QStringLiteral("提前完成，%1获得了 +%2 经验值。").arg(name).arg(xp)
                             : QStringLiteral("你完成了一个番茄钟，%1获得了 +%2 经验值。").arg(name).arg(xp);
    auto* message = text(body, panel, 15);
    message->setObjectName(QStringLiteral("rewardText"));
    message->setAlignment(Qt::AlignCenter);
    o->body()->addWidget(message);

    auto* growth = new SoftBox(panel);
    growth->setObjectName(QStringLiteral("rewardGrowth"));
    auto* g = new QVBoxLayout(growth);
    g->setContentsMargins(16, 14, 16, 16);
    g->setSpacing(10);
    auto* gRow = new QHBoxLayout;
    auto* gTitle = text(name + QStringLiteral("成长"), growth, 15, QFont::Bold);
    gTitle->setObjectName(QStringLiteral("rewardGrowthTitle"));
    const qint64 exp = pet ? pet->exp : 0;
    // Without a pet the requirement is asked for level 0, so the XP line has a second number in
    // any case.
    const qint64 need = requiredExpForLevel(pet ? pet->level : 0);
    auto* gXp =
        text(QStringLiteral("XP %1 / %2").arg(exp).arg(need), growth, 13, QFont::Normal, Theme::mutedText);
    gXp->setObjectName(QStringLiteral("rewardGrowthXp"));
    // Undoes the wrapping set by text(): the figures stay on one line, and the title, which has
    // the stretch, gives way instead.
    gXp->setWordWrap(false);
    gRow->addWidget(gTitle, 1);
    gRow->addWidget(gXp);
    g->addLayout(gRow);
    auto* bar = new EasingBar(growth, 10);
    bar->setObjectName(QStringLiteral("rewardXpBar"));
    bar->setAccessibleName(QStringLiteral("经验值进度"));
    g->addWidget(bar);
    auto* hint = text(early ? QStringLiteral("专注超过10分钟才能获得完整经验哦。")
                            : QStringLiteral("继续保持专注，宠物将不断成长。"),
                      growth, 13, QFont::Normal, Theme::mutedText);
    hint->setObjectName(QStringLiteral("rewardHint"));
    g->addWidget(hint);
    o->body()->addWidget(growth);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Both side buttons dismiss this dialog before running their action, so that whatever the
    // action opens does not compete with it. An action left empty turns its button into a plain
    // close button.
    auto* petdex = footerButton(o, QStringLiteral("查看图鉴"), PillButton::Kind::Secondary,
                                QStringLiteral("rewardPetdex"));
    auto* thoughts = footerButton(o, QStringLiteral("查看杂念"), PillButton::Kind::Secondary,
                                  QStringLiteral("rewardThoughts"));
    auto* go = footerButton(o, QStringLiteral("继续专注"), PillButton::Kind::Primary,
                            QStringLiteral("rewardContinue"));
    buttons->addWidget(petdex, 1);
    buttons->addWidget(thoughts, 1);
    buttons->addWidget(go, 1);
    o->body()->addSpacing(4);
    o->body()->addLayout(buttons);
    QObject::connect(petdex, &QPushButton::clicked, o, [o, f = actions.openPetdex] {
        o->dismiss();
        if (f)
            f();
    });
    QObject::connect(thoughts, &QPushButton::clicked, o, [o, f = actions.openThoughts] {
        o->dismiss();
        if (f)
            f();
    });
    QObject::connect(go, &QPushButton::clicked, o, &ModalOverlay::dismiss);
    // The primary button has the focus, so the keyboard can close the dialog straight away.
    o->setInitialFocus(go);
    o->open();
    // The bar grows from empty to the pet's share once the dialog is on screen.
    const double percent = pet && need > 0 ? std::min(100.0, double(exp) / double(need) * 100.0) : 0.0;
    bar->setPercent(percent);
    return o;
}

// A live view of the controller's inbox. The rows only report what the user did; the controller
// changes its snapshot and emits changed, and refresh redraws from there. The list is therefore
// never edited directly, and a reload shows up the same way as a local action.
ModalOverlay* thoughtList(QWidget* host, TimerController& controller) {
    auto* o = new ModalOverlay(host, QStringLiteral("thoughtListDialog"), 460);
    o->addHeader(QStringLiteral("今日杂念清单"));
    o->setMaximumPanelHeight(520);
    auto* scroll = new QScrollArea(o->panel());
    scroll->setObjectName(QStringLiteral("thoughtListScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget() below hands it to the scroll area, which then owns it.
    auto* holder = new QWidget;

    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 4, 0);
    auto* list = new ThoughtList(holder);
    list->setObjectName(QStringLiteral("thoughtListAll"));
    auto* empty =
        text(QStringLiteral("今天还没有未完成的杂念。"), holder, 14, QFont::Normal, Theme::mutedText);
    empty->setObjectName(QStringLiteral("thoughtListEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setMinimumHeight(80);
    // The list and the empty note are both in the layout, and refresh shows exactly one of them.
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
        // Put off to the next turn of the event loop, so that the changed sizes and visibilities
        // can settle before the panel is measured. With the overlay as context, the call is
        // dropped if the overlay is gone by then.
        QTimer::singleShot(0, o, [o] { o->relayout(); });
    };
    QObject::connect(list, &ThoughtList::completeRequested, o,
                     [&controller](qint64 id) { controller.completeThought(id); });
    // The controller has to hear of the start before the drop: dropOnto() receives only the target
    // and takes the dragged id from what dragStarted() stored. The end signal clears that id when
    // a drag finishes without a drop.
    QObject::connect(list, &ThoughtList::dragStarted, o,
                     [&controller](qint64 id) { controller.dragStarted(id); });
    QObject::connect(list, &ThoughtList::dropped, o, [&controller](qint64 id) { controller.dropOnto(id); });
    QObject::connect(list, &ThoughtList::dragEnded, o, [&controller] { controller.dragEnded(); });
    QObject::connect(&controller, &TimerController::changed, o, refresh);
    // The signal reports later changes only, so the first fill is done by hand, before the dialog
    // opens.
    refresh();
    o->open();
    return o;
}

// Offers the unlocked pets as cards, three to a row. A click hands the choice to the controller
// and closes the dialog; storing it and dealing with a failure happen there.
ModalOverlay* petSelection(QWidget* host, TimerController& controller) {
    auto* o = new ModalOverlay(host, QStringLiteral("petSelectionDialog"), 560);
    o->addHeader(QStringLiteral("选择宠物"));
    auto* intro = text(QStringLiteral("选择一个宠物或蛋，完成番茄后它将获得经验值。"), o->panel(), 14,
                       QFont::Normal, Theme::mutedText);
    intro->setObjectName(QStringLiteral("petSelectionIntro"));
    o->body()->addWidget(intro);
    auto* gridHolder = new QWidget(o->panel());
    auto* grid = new QGridLayout(gridHolder);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setSpacing(12);
    o->body()->addWidget(gridHolder);
    auto fill = [o, grid, gridHolder, &controller] {
        // takeAt() passes ownership of the layout item to the caller, and deleting the item does
        // not delete its widget, so both have to be disposed of here.
        while (QLayoutItem* item = grid->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                // Hidden at once because the deletion comes later; otherwise old and new cards
                // would overlap for a moment.
                w->hide();
                // Must not be a direct delete: choosePet() emits changed while a card's clicked
                // signal is still being handled, so this loop can reach the very card that was
                // clicked.
                w->deleteLater();
            }
            delete item;
        }
        const auto& pets = controller.unlockedPets();
        if (pets.empty()) {
            auto* none = text(QStringLiteral("暂无宠物，请先在图鉴中解锁。"), gridHolder, 14, QFont::Normal,
                              Theme::mutedText);
            none->setObjectName(QStringLiteral("petSelectionEmpty"));
            none->setAlignment(Qt::AlignCenter);
            none->setMinimumHeight(80);
            // Spans all three columns, so the note is centred across the full width of the grid.
            grid->addWidget(none, 0, 0, 1, 3);
            return;
        }
        const auto& shown = controller.displayPet();
        for (int i = 0; i < int(pets.size()); ++i) {
            const PetRecord& pet = pets[size_t(i)];
            // The test on `shown` comes first, as there may be no display pet; no card is
            // highlighted then.
            auto* card = new PetChoice(pet, shown && shown->id == pet.id, gridHolder);
            // The id is captured by value because the reference to the pet does not survive a
            // reload that replaces the list.
            QObject::connect(card, &QPushButton::clicked, o, [o, id = pet.id, &controller] {
                controller.choosePet(id);
                o->dismiss();
            });
            // Fills row by row: index 4 lands in row 1, column 1, counted from 0.
            grid->addWidget(card, i / 3, i % 3);
        }
        // Equal stretch for all three columns, used or not, so one or two cards keep to their
        // share instead of spreading over the whole row.
        for (int c = 0; c < 3; ++c)
            grid->setColumnStretch(c, 1);
    };
    fill();
    // Pets can change while it is open (a claim elsewhere, a reload): keep the grid current.
    QObject::connect(&controller, &TimerController::changed, o, fill);
    o->open();
    return o;
}

// Announces a claimed egg. The text states that the pet has already been selected, so this belongs
// after a successful claim; the dialog itself selects nothing.
ModalOverlay* newEgg(QWidget* host, const QString& petName) {
    auto* o = new ModalOverlay(host, QStringLiteral("newEggDialog"), 380);
    auto* top = new QHBoxLayout;
    auto* badge = pill(QStringLiteral("新蛋加入"), o->panel(), Theme::brand, Theme::softBrand);
    badge->setObjectName(QStringLiteral("newEggPill"));
    top->addWidget(badge, 0, Qt::AlignLeft);
    top->addStretch(1);
    auto* close = o->makeCloseButton(QStringLiteral("newEggDialogClose"));
    top->addWidget(close);
    o->body()->addLayout(top);
    auto* title = text(QStringLiteral("您获得了一只蛋"), o->panel(), 22, QFont::Bold);
    title->setObjectName(QStringLiteral("newEggTitle"));
    o->body()->addWidget(title);
    // The name is inserted as given, without a fallback; clickPicture() already substitutes one
    // before it emits newEggClaimed.
    auto* message = text(petName + QStringLiteral(" 已自动设为当前孵化宠物。"), o->panel(), 15);
    message->setObjectName(QStringLiteral("newEggText"));
    o->body()->addWidget(message);
    auto* ok =
        footerButton(o, QStringLiteral("我知道了"), PillButton::Kind::Primary, QStringLiteral("newEggOk"));
    o->body()->addSpacing(4);
    o->body()->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, o, &ModalOverlay::dismiss);
    // With the focus on the only footer button, the message can be confirmed from the keyboard.
    o->setInitialFocus(ok);
    o->open();
    return o;
}

} // namespace rz::TimerDialogs
