/*
 * Draws the pet index from the state in PetdexController and sends the user's clicks back to it. A
 * click on a filter, a card or the detail button goes to the controller, whose changed() signal
 * leads to refresh(). That relights the filters, rebuilds the cards if the visible list differs,
 * marks the selected card and refills the detail panel. The page holds no filter or selection of
 * its own, only a copy of the list its cards were built from. The constructor has to create the
 * widgets before the first refresh(), which works on them.
 */
#include "ui/petdex/PetdexPage.h"

#include "domain/SpeciesCatalog.h"
#include "ui/common/Accessibility.h"
#include "ui/common/Card.h"
#include "ui/common/EasingBar.h"
#include "ui/common/Hover.h"
#include "ui/common/PageParts.h"
#include "ui/common/Pictures.h"
#include "ui/common/PillButton.h"
#include "ui/common/RoundedPanel.h"
#include "ui/common/Theme.h"
#include "ui/petdex/PetdexController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rz {

namespace {

// Fill and border of a card whose pet is not unlocked; the others take Theme::card and
// Theme::border.
const QColor lockedFill{0xF7, 0xEC, 0xE0};
const QColor lockedBorder{0xE8, 0xD6, 0xC2};

// The soft box behind the progress text and bar.
} // namespace

// The card copies its record, so it can repaint after the controller's list has changed. It sets
// no button text, since paintEvent() draws the name itself; screen readers therefore get the name
// and description from here. Both are fixed at construction, so a changed record needs a new card,
// which PetdexPage::rebuildGrid() makes.
PetCard::PetCard(const PetRecord& pet, QWidget* parent) : QPushButton(parent), m_pet(pet) {
    setObjectName(QStringLiteral("petCard%1").arg(pet.id));
    setCheckable(true);
    Accessibility::setKind(this, Accessibility::Kind::Choice);
    FocusRing::track();
    // With autoDefault on, Enter clicks the focused card just as Space does; outside a dialog a
    // QPushButton has it off.
    setAutoDefault(true);
    setCursor(Qt::PointingHandCursor);
    Hover::repaintOnHover(this);
    setFocusPolicy(Qt::StrongFocus);
    const QString name = shownPetName(pet.key, pet.name);
    setAccessibleName(name);
    // paintEvent() marks a locked card by colour, so the description says it in words.
    setAccessibleDescription(pet.is_unlocked ? PetdexController::elementLine(pet)
                                             : tr("%1 · 未解锁").arg(PetdexController::elementLine(pet)));
    setToolTip(name);
    // Cards share the grid's width down to their minimum, so the page fits the smallest window.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PetCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool locked = !m_pet.is_unlocked;
    const bool selected = isChecked();
    // Under the pointer the card rises by two pixels over a soft shadow.
    const bool hover = underMouse();
    const qreal lift = hover ? 2 : 0;
    // The inset leaves room for the lift, the shadow and the focus ring, because painting is
    // clipped to the widget. Under the pointer the body's top moves from 4 to 2.
    QRectF body = QRectF(rect()).adjusted(3, 4, -3, -4).translated(0, -lift);
    if (hover) {
        p.setPen(Qt::NoPen);
        // Four rounded layers, largest first, fake a blur: the outermost (i = 4) has alpha 8, the
        // innermost (i = 1) has 20, and they add up where they overlap, so the shadow fades
        // outwards.
        for (int i = 4; i >= 1; --i) {
            p.setBrush(QColor(0xB0, 0x6A, 0x3A, 8 + (4 - i) * 4));
            p.drawRoundedRect(body.translated(0, 3).adjusted(-i, -i, i, i), 16 + i, 16 + i);
        }
    }
    p.setBrush(locked ? lockedFill : Theme::card);
    // Selection decides the border even on a locked card, which then still shows its state by the
    // fill and the name's colour.
    if (selected)
        p.setPen(QPen(Theme::brand, 3));
    else
        p.setPen(QPen(locked ? lockedBorder : Theme::border, 1.2));
    // A pen is centred on its outline, so the 3 px selection border reaches 1.5 px to each side.
    // Drawn 1 px inside body, it sticks out by only half a pixel.
    p.drawRoundedRect(body.adjusted(1, 1, -1, -1), 16, 16);
    // The ring lies 2 px outside body, so its radius is 16 + 2 and its corners run parallel to the
    // card's.
    if (FocusRing::visible(this))
        FocusRing::paint(p, body.adjusted(-2, -2, 2, 2), 18);
    const int side = 64;
    // The picture is requested for the screen's pixel ratio, while its place is worked out in
    // logical pixels, 32 to the left of the centre.
    const QPixmap pm = Pictures::pet(PetdexController::pictureOf(m_pet), side, devicePixelRatioF());
    p.drawPixmap(QPointF(body.center().x() - side / 2.0, body.top() + 14), pm);
    p.setPen(locked ? Theme::mutedText : Theme::text);
    p.setFont(Theme::font(15, QFont::Bold));
    const QRectF nameBox(body.left() + 8, body.top() + 84, body.width() - 16, 22);
    // A long name is cut short; the tooltip holds it whole.
    p.drawText(nameBox, Qt::AlignCenter,
               p.fontMetrics().elidedText(shownPetName(m_pet.key, m_pet.name), Qt::ElideRight,
                                          int(nameBox.width())));
    p.setPen(Theme::mutedText);
    p.setFont(Theme::font(12));
    const QString line = PetdexController::elementLine(m_pet);
    const QRectF lineBox(body.left() + 8, body.top() + 108, body.width() - 16, 18);
    p.drawText(lineBox, Qt::AlignCenter,
               p.fontMetrics().elidedText(line, Qt::ElideRight, int(lineBox.width())));
}

PetdexPage::PetdexPage(DataAccess& access, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("petdexPage"));
    // As a child of the page the controller is destroyed with it, so the handlers below can use
    // m_controller for as long as they exist.
    m_controller = new PetdexController(access, this);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(32, 28, 32, 28);
    page->setSpacing(18);
    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(PageParts::heading(tr("宠物图鉴"), this));
    header->addWidget(PageParts::label(tr("管理宠物蛋、已获得宠物与未解锁图鉴。"), this, 14, QFont::Normal,
                                       Theme::mutedText, QStringLiteral("pageSubtitle")));
    page->addLayout(header);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(22);
    page->addLayout(columns, 1);

    // Left: filters and the grid.
    auto* left = new QVBoxLayout;
    left->setSpacing(14);
    auto* filters = new QHBoxLayout;
    filters->setSpacing(10);
    // The order must match the values of PetdexController::Filter, because refresh() compares a
    // pill's index with int(filter). A new filter needs an entry here and in filterNames, and a
    // higher loop count. QT_TR_NOOP only marks the texts for translation; tr() in the loop looks
    // them up.
    const std::pair<const char*, PetdexController::Filter> filterList[] = {
        {QT_TR_NOOP("全部"), PetdexController::Filter::All},
        {QT_TR_NOOP("蛋"), PetdexController::Filter::Egg},
        {QT_TR_NOOP("已拥有"), PetdexController::Filter::Owned},
        {QT_TR_NOOP("未解锁"), PetdexController::Filter::Locked}};
    const char* filterNames[] = {"filterAll", "filterEgg", "filterOwned", "filterLocked"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new PillButton(tr(filterList[i].first), PillButton::Kind::Secondary, this);
        b->setObjectName(QString::fromLatin1(filterNames[i]));
        b->setCheckable(true);
        Accessibility::setKind(b, Accessibility::Kind::Choice);
        // The filter value is copied into the handler, since filterList is gone once the
        // constructor returns.
        connect(b, &QPushButton::clicked, this, [this, f = filterList[i].second] {
            m_controller->setFilter(f);
            // A click on the active pill unchecks it; the filter stays, so its pill stays lit.
            refresh();
        });
        filters->addWidget(b);
        m_filters.push_back(b);
    }
    filters->addStretch(1);
    left->addLayout(filters);
    m_gridHolder = new QWidget(this);
    m_gridHolder->setObjectName(QStringLiteral("petGrid"));
    m_grid = new QGridLayout(m_gridHolder);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(8);
    // Equal stretch keeps the three columns alike in width; the count goes with the i / 3 and i %
    // 3 in rebuildGrid().
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, 1);
    left->addWidget(m_gridHolder);
    // Stands in for the grid when the filter leaves nothing to show; rebuildGrid() shows one or
    // the other.
    m_empty = PageParts::label(tr("暂无宠物数据。"), this, 15, QFont::Normal, Theme::mutedText,
                               QStringLiteral("petGridEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(160);
    left->addWidget(m_empty);
    left->addStretch(1);
    columns->addLayout(left, 1);

    // Right: the detail panel, 320 px wide; its content scrolls, its button stays at the bottom.
    auto* panel = new Card(this);
    panel->setObjectName(QStringLiteral("petDetail"));
    // The card's width includes its shadow margins, so they are added on top of the 320. With 20
    // px of padding on each side, 280 px are left for the content.
    panel->setFixedWidth(320 + 2 * Card::shadowMargin);
    panel->setMinimumHeight(380);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(Card::shadowMargin + 20, 18, Card::shadowMargin + 20, 22);
    panelLayout->setSpacing(12);
    m_noRecord = PageParts::label(tr("暂无宠物数据。"), panel, 15, QFont::Normal, Theme::mutedText,
                                  QStringLiteral("petDetailEmpty"));
    m_noRecord->setAlignment(Qt::AlignCenter);
    // This text and the scroll area both take the stretch, but refreshDetail() shows just one of
    // them at a time.
    panelLayout->addWidget(m_noRecord, 1);

    m_detailScroll = new QScrollArea(panel);
    m_detailScroll->setObjectName(QStringLiteral("petDetailScroll"));
    m_detailScroll->setWidgetResizable(true);
    m_detailScroll->setFrameShape(QFrame::NoFrame);
    m_detailScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_detailScroll->viewport()->setAutoFillBackground(false);
    m_detail = new QWidget;
    auto* d = new QVBoxLayout(m_detail);
    d->setContentsMargins(0, 0, 0, 0);
    d->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    m_picture = new QLabel(m_detail);
    m_picture->setObjectName(QStringLiteral("petDetailPicture"));
    m_picture->setFixedSize(100, 100);
    head->addWidget(m_picture);
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    names->addStretch(1);
    // A long name wraps beside the picture.
    m_name = PageParts::label(QString(), m_detail, 22, QFont::Bold, Theme::text,
                              QStringLiteral("petDetailName"), true);
    m_element = PageParts::label(QString(), m_detail, 13, QFont::Normal, Theme::mutedText,
                                 QStringLiteral("petDetailElement"), true);
    names->addWidget(m_name);
    names->addWidget(m_element);
    names->addStretch(1);
    head->addLayout(names, 1);
    d->addLayout(head);
    d->addSpacing(4);
    d->addWidget(PageParts::label(tr("成长进度"), m_detail, 15, QFont::Bold));
    auto* box = new RoundedPanel(m_detail, Theme::background, 14);
    box->setObjectName(QStringLiteral("petProgressBox"));
    auto* b = new QVBoxLayout(box);
    b->setContentsMargins(14, 12, 14, 14);
    b->setSpacing(10);
    m_progressText = PageParts::label(QString(), box, 14, QFont::Normal, Theme::text,
                                      QStringLiteral("petProgressText"), true);
    b->addWidget(m_progressText);
    m_progress = new EasingBar(box, 18);
    m_progress->setObjectName(QStringLiteral("petProgressBar"));
    m_progress->setAccessibleName(tr("成长进度"));
    b->addWidget(m_progress);
    d->addWidget(box);
    d->addSpacing(4);
    d->addWidget(PageParts::label(tr("图鉴说明"), m_detail, 15, QFont::Bold));
    m_description = PageParts::label(QString(), m_detail, 14, QFont::Normal, Theme::mutedText,
                                     QStringLiteral("petDescription"), true);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    d->addWidget(m_description);
    d->addStretch(1);
    // The scroll area takes ownership of m_detail, which was created without a parent. Its layout
    // is already in place by now, as setWidget() needs it to be.
    m_detailScroll->setWidget(m_detail);
    // The scroll area fills its widget by default; the detail sits on the card's white.
    m_detail->setAutoFillBackground(false);
    panelLayout->addWidget(m_detailScroll, 1);
    m_displayButton = new PillButton(QString(), PillButton::Kind::Primary, panel);
    m_displayButton->setObjectName(QStringLiteral("setDisplayPet"));
    m_displayButton->setAutoDefault(true);
    // No id is passed: the controller acts on the record it reports as shown, the same one the
    // panel displays.
    connect(m_displayButton, &QPushButton::clicked, this, [this] { m_controller->setShownAsDisplay(); });
    panelLayout->addWidget(m_displayButton);
    columns->addWidget(panel);

    // The signal is connected before load(), so its result cannot be missed. The refresh() in
    // between puts the page into its empty state, with no pets and the detail hidden, until the
    // data arrives.
    connect(m_controller, &PetdexController::changed, this, &PetdexPage::refresh);
    refresh();
    m_controller->load();
}

// Brings the whole page in line with the controller and can be called at any time after
// construction. The grid comes first, because the selection is then marked on the cards that are
// really there.
void PetdexPage::refresh() {
    const auto filter = m_controller->filter();
    for (int i = 0; i < int(m_filters.size()); ++i) {
        const bool active = int(filter) == i;
        m_filters[size_t(i)]->setChecked(active);
        m_filters[size_t(i)]->setKind(active ? PillButton::Kind::Primary : PillButton::Kind::Secondary);
    }
    rebuildGrid();
    const auto selected = m_controller->selectedId();
    for (PetCard* card : m_cards)
        card->setChecked(selected && card->pet().id == *selected);
    refreshDetail();
}

void PetdexPage::rebuildGrid() {
    const auto& list = m_controller->visible();
    // Keeping the cards when the list is unchanged preserves focus and hover on a mere change of
    // selection. An empty page never returns here, so the first call still sets which of grid and
    // empty text is visible.
    if (list == m_shownCards && !m_cards.empty())
        return;
    m_shownCards = list;
    // Has to be read before the old cards are hidden, as hiding a focused widget moves the focus
    // away.
    const bool hadFocus = m_gridHolder->isAncestorOf(focusWidget());
    // deleteLater() keeps a card alive until control is back in the event loop, so a rebuild may
    // start from that card's own click. Hiding it at once frees its cell for the new card placed
    // there.
    for (PetCard* card : m_cards) {
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    QWidget* previous = m_filters.back();
    for (int i = 0; i < int(list.size()); ++i) {
        auto* card = new PetCard(list[size_t(i)], m_gridHolder);
        // The handler carries the id rather than a pointer, so it does not depend on the record's
        // place in the list.
        connect(card, &QPushButton::clicked, this, [this, id = card->pet().id] { m_controller->select(id); });
        m_grid->addWidget(card, i / 3, i % 3);
        // Reading order: filters, then the cards row by row, then the detail's button.
        setTabOrder(previous, card);
        previous = card;
        m_cards.push_back(card);
    }
    // Links the last card to the detail button, or the last filter if there are no cards.
    setTabOrder(previous, m_displayButton);
    m_gridHolder->setVisible(!list.empty());
    m_empty->setVisible(list.empty());
    if (hadFocus && !m_cards.empty())
        m_cards.front()->setFocus();
}

// Without a record only the placeholder text stays visible; the old contents remain in the hidden
// widgets until the next record overwrites them.
void PetdexPage::refreshDetail() {
    const auto shown = m_controller->shown();
    m_noRecord->setVisible(!shown);
    m_detailScroll->setVisible(bool(shown));
    m_displayButton->setVisible(bool(shown));
    if (!shown)
        return;
    const PetRecord& pet = shown->record;
    m_picture->setPixmap(Pictures::pet(shown->pictureOf, 100, devicePixelRatioF()));
    const QString name = shownPetName(pet.key, pet.name);
    m_picture->setAccessibleName(name);
    m_picture->setToolTip(name);
    m_name->setText(name);
    m_element->setText(shown->elementLine);
    m_progressText->setText(shown->progressText);
    // A species that cannot be obtained yet has no bar, only the progress text.
    m_progress->setVisible(!shown->notOpen);
    m_progress->setPercent(shown->progressPercent);
    // The spoken value is rounded to a whole number: 66.7 becomes "67%".
    m_progress->setAccessibleDescription(QStringLiteral("%1%").arg(qRound(shown->progressPercent)));
    m_description->setText(shownPetDescription(pet.key, pet.description));
    m_displayButton->setText(shown->buttonLabel);
    m_displayButton->setAccessibleName(shown->buttonLabel);
    m_displayButton->setEnabled(shown->buttonEnabled);
    m_displayButton->updateGeometry();
}

} // namespace rz
