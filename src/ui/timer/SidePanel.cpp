/*
 * Builds the column with the display pet card and a short list of thoughts, and passes input on to
 * the TimerController. refresh copies the controller's state into the widgets, while clicks, drags
 * and typed text go the other way as controller calls. The constructor does not call refresh, so
 * the pet's texts and the rows stay empty until a caller does. updateSendEnabled runs both from
 * refresh and on each change of the input, because the send button depends on the timer phase and
 * on the text.
 */
#include "ui/timer/SidePanel.h"

#include "domain/PetGrowth.h"
#include "domain/SpeciesCatalog.h"
#include "ui/common/Accessibility.h"
#include "ui/common/Card.h"
#include "ui/common/EasingBar.h"
#include "ui/common/Hover.h"
#include "ui/common/Pictures.h"
#include "ui/common/PillButton.h"
#include "ui/common/RoundedPanel.h"
#include "ui/common/Theme.h"
#include "ui/timer/ThoughtList.h"
#include "ui/timer/TimerController.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace rz {

PetPicture::PetPicture(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("petPicture"));
    setFixedSize(72, 72);
    setCursor(Qt::PointingHandCursor);
    // Lets both Tab and a click give the tile the focus, without which keyPressEvent would not be
    // reached.
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::track();
    Hover::repaintOnHover(this);
}

void SidePanel::setLargePet(bool large) {
    // The tile's own width serves as the record of the current size, so no flag is kept.
    // PetPicture::paintEvent works from width(), so the picture grows with the tile.
    const int side = large ? 96 : 72;
    if (m_picture->width() != side)
        m_picture->setFixedSize(side, side);
}

void SidePanel::setFillsHeight(bool fills) {
    // The constructor fixed the card at 380, which set its minimum as well as its maximum. Only
    // the maximum changes here, so a filling card can grow but does not go below 380.
    m_thoughtCard->setMaximumHeight(fills ? QWIDGETSIZE_MAX : 380);
    m_column->setStretchFactor(m_thoughtCard, fills ? 1 : 0);
    // The last item is the stretch that ends the constructor's column. It must drop to 0 while the
    // card fills, or the two would share the spare height; otherwise it takes that height and
    // keeps the cards at the top. A widget added after it would break this index.
    m_column->setStretch(m_column->count() - 1, fills ? 0 : 1);
}

void PetPicture::setPicture(const QString& path) {
    // refresh calls this each time, mostly with the path already shown, so an unchanged one costs
    // no preparation and no repaint.
    if (path == m_path)
        return;
    m_path = path;
    Pictures::preparePet(path);
    update();
}

void PetPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    paintRoundedPanel(p, QRectF(rect()).adjusted(1, 1, -1, -1), 18, Theme::background);
    if (FocusRing::visible(this))
        FocusRing::paint(p, QRectF(rect()), 18);
    // The pet fills the whole tile; hovering lifts it a little inside the rounded corners.
    const qreal scale = underMouse() ? 1.08 : 1.0;
    const int base = width();
    const QPixmap pm = Pictures::pet(m_path, base, devicePixelRatioF() * scale);
    // A hovered 72 px tile gives a side of 77.76 and a left edge of (72 - 77.76) / 2 = -2.88, so
    // the picture overflows evenly on all sides and the clip trims it.
    const qreal side = base * scale;
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 18, 18);
    // Set only after the focus ring is painted: the clip lies 1 px inside the edge and would cut
    // off what the ring draws there.
    p.setClipPath(clip);
    p.drawPixmap(QRectF((width() - side) / 2, (height() - side) / 2, side, side), pm, QRectF(pm.rect()));
}

// A held Enter clicks once; its auto-repeats go to the base class along with the other keys.
void PetPicture::keyPressEvent(QKeyEvent* event) {
    // Enter clicks it as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat())
        click();
    else
        QAbstractButton::keyPressEvent(event);
}

SidePanel::SidePanel(TimerController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("sidePanel"));
    setFixedWidth(400);
    auto* column = new QVBoxLayout(this);
    m_column = column;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // The display pet card.
    auto* petCard = new Card(this);
    petCard->setObjectName(QStringLiteral("petCard"));
    auto* petRow = new QHBoxLayout(petCard);
    petRow->setContentsMargins(Card::shadowMargin + 18, 18, Card::shadowMargin + 20, 20);
    petRow->setSpacing(16);
    m_picture = new PetPicture(petCard);
    connect(m_picture, &PetPicture::clicked, this, [this] { m_controller.clickPicture(); });
    petRow->addWidget(m_picture, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    m_petName = new QLabel(petCard);
    m_petName->setObjectName(QStringLiteral("petName"));
    m_petName->setFont(Theme::font(18, QFont::Bold));
    m_petLine = new QLabel(petCard);
    m_petLine->setObjectName(QStringLiteral("petStats"));
    m_petLine->setFont(Theme::font(13));
    Theme::setTextColor(m_petLine, Theme::mutedText);
    m_xpBar = new EasingBar(petCard, 8);
    m_xpBar->setObjectName(QStringLiteral("petXpBar"));
    m_xpBar->setAccessibleName(tr("经验值进度"));
    texts->addStretch(1);
    texts->addWidget(m_petName);
    texts->addWidget(m_petLine);
    texts->addSpacing(2);
    texts->addWidget(m_xpBar);
    texts->addStretch(1);
    petRow->addLayout(texts, 1);
    column->addWidget(petCard);

    // The stray-thought card.
    auto* thoughts = new Card(this);
    thoughts->setObjectName(QStringLiteral("thoughtCard"));
    // The same height as setFillsHeight(false) leaves, so the panel starts in its non-filling
    // state, with the spare height going to the stretch added last.
    thoughts->setFixedHeight(380);
    m_thoughtCard = thoughts;
    auto* box = new QVBoxLayout(thoughts);
    box->setContentsMargins(Card::shadowMargin + 18, 16, Card::shadowMargin + 18, 20);
    box->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(tr("杂念/杂项"), thoughts);
    title->setObjectName(QStringLiteral("thoughtCardTitle"));
    title->setFont(Theme::font(17, QFont::Bold));
    header->addWidget(title, 1);
    auto* more = new PillButton(tr("查看更多"), PillButton::Kind::Text, thoughts);
    more->setObjectName(QStringLiteral("showMoreThoughts"));
    connect(more, &QPushButton::clicked, this, &SidePanel::showMoreRequested);
    header->addWidget(more);
    box->addLayout(header);

    auto* scroll = Theme::verticalScrollArea(thoughts, QStringLiteral("thoughtCardScroll"));
    // Made without a parent: setWidget below hands it to the scroll area, which then owns it
    // together with the list and the label inside.
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_list = new ThoughtList(holder);
    // Shares the holder with the list; refresh shows one of the two and hides the other.
    m_empty = new QLabel(tr("正在专注时记录今天的杂念吧。"), holder);
    m_empty->setObjectName(QStringLiteral("thoughtCardEmpty"));
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    Theme::setTextColor(m_empty, Theme::mutedText);
    m_empty->setMinimumHeight(120);
    holderLayout->addWidget(m_list);
    holderLayout->addWidget(m_empty);
    holderLayout->addStretch(1);
    scroll->setWidget(holder);
    // The scroll area fills its widget by default; the rows sit on the card's white.
    holder->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);

    box->addWidget(scroll, 1);
    connect(m_list, &ThoughtList::completeRequested, this,
            [this](qint64 id) { m_controller.completeThought(id); });
    // The three drag signals belong together and must arrive in this order. dropped carries only
    // the target's id, so the controller knows which thought is moving from the dragStarted before
    // it, and dragEnded closes the move even when nothing was dropped.
    connect(m_list, &ThoughtList::dragStarted, this, [this](qint64 id) { m_controller.dragStarted(id); });
    connect(m_list, &ThoughtList::dropped, this, [this](qint64 id) { m_controller.dropOnto(id); });
    connect(m_list, &ThoughtList::dragEnded, this, [this] { m_controller.dragEnded(); });

    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(8);
    m_plus = new IconButton(QString(), QStringLiteral("+"), tr("添加"), 20, thoughts);
    m_plus->setTextGlyph(QStringLiteral("+"), 22);
    m_plus->setObjectName(QStringLiteral("addThoughtPlus"));
    m_plus->setBoxSize(40);
    m_plus->setFill(Theme::background);
    m_input = new QLineEdit(thoughts);
    m_input->setObjectName(QStringLiteral("thoughtInput"));
    m_input->setPlaceholderText(tr("添加杂念..."));
    m_input->setAccessibleName(tr("添加杂念..."));
    m_input->setFixedHeight(40);
    m_input->setStyleSheet(Theme::fieldStyleSheet());
    m_send = new IconButton(QStringLiteral("send-plane-2-line"), tr("发送杂念"), tr("发送"), 20, thoughts);
    m_send->setObjectName(QStringLiteral("sendThought"));
    m_send->setBoxSize(40);
    m_send->setFill(Theme::brand);
    m_send->setGlyphColor(Qt::white);
    addRow->addWidget(m_plus);
    addRow->addWidget(m_input, 1);
    addRow->addWidget(m_send);
    box->addLayout(addRow);
    // The plus button stays enabled with an empty field, unlike the send button, so submitThought
    // can run without any text. The controller's answer then decides whether the field is cleared.
    connect(m_plus, &QPushButton::clicked, this, &SidePanel::submitThought);
    connect(m_send, &QPushButton::clicked, this, &SidePanel::submitThought);
    // textChanged also fires for clear and setText, so the send button follows when a thought is
    // sent or a failed one is put back, not just while typing.
    connect(m_input, &QLineEdit::textChanged, this, &SidePanel::updateSendEnabled);
    connect(&m_controller, &TimerController::thoughtAddFailed, this, [this](const QString& text) {
        // A failed add gives the text back, unless something new was typed meanwhile.
        if (m_input->text().isEmpty())
            m_input->setText(text);
    });
    column->addWidget(thoughts);
    column->addStretch(1);
}

void SidePanel::submitThought() {
    // A false result leaves the text and the focus as they are, so nothing typed is lost. A true
    // one clears the field, though thoughtAddFailed may still put the text back.
    if (m_controller.addThought(m_input->text())) {
        m_input->clear();
        // The next thought can be typed at once; the emptied field disables the send button, which
        // would otherwise hand the focus on to the next control ("内部中断", where a stray Space opens
        // the interruption dialog).
        m_input->setFocus(Qt::OtherFocusReason);
    }
}

// Adding thoughts is open only while the timer is running or overdue and not restoring. The send
// button also needs visible text: a field holding three spaces trims to nothing and keeps it
// disabled.
void SidePanel::updateSendEnabled() {
    const TimerPhase phase = m_controller.phase();
    const bool active =
        !m_controller.isRestoring() && (phase == TimerPhase::Running || phase == TimerPhase::Overdue);
    m_plus->setEnabled(active);
    m_input->setEnabled(active);
    m_send->setEnabled(active && !m_input->text().trimmed().isEmpty());
}

// Can be called at any time and as often as needed: it sets each widget from the current state and
// keeps nothing of its own. Without a display pet it falls back to the egg picture, a prompt to
// choose a pet and an empty bar.
void SidePanel::refresh() {
    const auto& pet = m_controller.displayPet();
    m_picture->setPicture(pet ? petImagePath(pet->key, pet->stage)
                              : QStringLiteral("/images/fireChicken/egg.png"));
    const QString name = pet ? shownPetName(pet->key, pet->name) : QString();
    m_picture->setAccessibleName(!name.isEmpty() ? name : tr("宠物"));
    m_picture->setToolTip(m_controller.pictureTooltip());
    m_petName->setText(pet ? name : tr("当前展示宠物"));
    if (pet) {
        const qint64 need = requiredExpForLevel(pet->level);
        m_petLine->setText(QStringLiteral("Lv.%1 · XP %2/%3 · %4")
                               .arg(pet->level)
                               .arg(pet->exp)
                               .arg(need)
                               .arg(stageLabel(pet->stage)));
        // 30 of 120 gives 25 percent. Experience beyond the need is held at 100, and a need of 0
        // gives 0 rather than a division by zero.
        m_xpBar->setPercent(need > 0 ? std::min(100.0, double(pet->exp) / double(need) * 100.0) : 0.0);
    } else {
        m_petLine->setText(tr("点击图标选择宠物"));
        m_xpBar->setPercent(0);
    }
    const auto& items = m_controller.snapshot().inboxItems;
    // The smaller of 2 and the size keeps the end iterator in range when there are no items or
    // just one. setItems compares this copy with what it already shows, so a refresh with the same
    // two thoughts leaves their rows in place.
    std::vector<ThoughtRecord> firstTwo(items.begin(), items.begin() + std::min<size_t>(2, items.size()));
    m_list->setItems(firstTwo);
    m_list->setVisible(!firstTwo.empty());
    m_empty->setVisible(firstTwo.empty());
    updateSendEnabled();
}

} // namespace rz
