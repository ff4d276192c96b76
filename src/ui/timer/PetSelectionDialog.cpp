/*
 * Shows the unlocked pets as cards in three columns and passes the clicked one to the controller.
 * The constructor builds the scroll area once; fill() puts the cards in and runs again whenever
 * the controller reports a change. To avoid needless rebuilding, fill() sums up the pets in a text
 * key and compares it with the last one. Each card paints from its own copy of the pet record, so
 * a further field drawn on the card also has to go into that key.
 */
#include "ui/timer/TimerDialogs.h"

#include "domain/PetGrowth.h"
#include "domain/SpeciesCatalog.h"
#include "ui/common/Accessibility.h"
#include "ui/common/DialogParts.h"
#include "ui/common/ModalOverlay.h"
#include "ui/common/PageParts.h"
#include "ui/common/Pictures.h"
#include "ui/common/PillButton.h"
#include "ui/common/RoundedPanel.h"
#include "ui/common/Theme.h"
#include "ui/timer/TimerController.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace rz {

namespace {

// A pet card of the selection grid; the whole card is the button.
class PetChoice : public PillButton {
public:
    PetChoice(const PetRecord& pet, bool chosen, QWidget* parent)
        : PillButton(shownPetName(pet.key, pet.name), Kind::Secondary, parent), m_pet(pet),
          m_name(shownPetName(pet.key, pet.name)), m_element(shownPetElement(pet.key, pet.element)),
          m_chosen(chosen) {
        setObjectName(QStringLiteral("petChoice-%1").arg(pet.id));
        setAccessibleName(m_name);
        setAccessibleDescription(
            chosen ? QCoreApplication::translate("rz::PetSelectionDialog", "当前展示宠物") : QString());
        setCheckable(true);
        Accessibility::setKind(this, Accessibility::Kind::Choice);
        // Has to follow setCheckable(), as Qt ignores setChecked() on a button that is not
        // checkable. The painting goes by `m_chosen`, so a click does not move the highlight by
        // itself.
        setChecked(chosen);
        setFixedHeight(164);
        setMinimumWidth(140);
    }
    QSize sizeHint() const override { return {150, 164}; }

protected:
    // The 12 pixels are the margins of 6 on either side that paintEvent() leaves around the name.
    // A card 150 wide has 138 for it, so a name of 140 is cut and gets the tooltip.
    void resizeEvent(QResizeEvent* event) override {
        PillButton::resizeEvent(event);
        // A name too long for the card is cut short; the whole of it shows on hover.
        const bool cut = nameMetrics().horizontalAdvance(m_name) > width() - 12;
        setToolTip(cut ? m_name : QString());
    }

    // Paints the whole card without the base class. The rows are fixed offsets within the height
    // of 164: picture from 14 to 70, name from 76, element and stage from 102, level and XP from
    // 124 to 144.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The inset of 1 leaves room for the outer half of the border 2 pixels wide, which would
        // otherwise be clipped.
        paintRoundedPanel(p, QRectF(rect()).adjusted(1, 1, -1, -1), 14,
                          m_chosen ? Theme::softBrand
                                   : (underMouse() ? QColor(0xFB, 0xEA, 0xD8) : Theme::background),
                          m_chosen ? QPen(Theme::brand, 2) : Qt::NoPen);
        if (FocusRing::visible(this))
            FocusRing::paint(p, QRectF(rect()), 15);
        const QPixmap pm = Pictures::pet(petImagePath(m_pet.key, m_pet.stage), 56, devicePixelRatioF());
        p.drawPixmap(QPointF((width() - 56) / 2.0, 14), pm);
        p.setPen(Theme::text);
        p.setFont(Theme::font(15, QFont::Bold));
        p.drawText(QRectF(6, 76, width() - 12, 24), Qt::AlignCenter,
                   nameMetrics().elidedText(m_name, Qt::ElideRight, width() - 12));
        p.setPen(Theme::mutedText);
        p.setFont(Theme::font(12));
        p.drawText(QRectF(6, 102, width() - 12, 20), Qt::AlignCenter,
                   m_element + QStringLiteral(" · ") + shownStage(m_pet.stage));
        p.drawText(QRectF(6, 124, width() - 12, 20), Qt::AlignCenter,
                   QStringLiteral("Lv.%1 · XP %2/%3")
                       .arg(m_pet.level)
                       .arg(m_pet.exp)
                       .arg(requiredExpForLevel(m_pet.level)));
    }

private:
    // Must stay the font paintEvent() draws the name in, or the cut and the tooltip would
    // disagree.
    QFontMetrics nameMetrics() const { return QFontMetrics(Theme::font(15, QFont::Bold)); }

    PetRecord m_pet;
    QString m_name;
    QString m_element;
    bool m_chosen;
};

} // namespace

PetSelectionDialog::PetSelectionDialog(QWidget* host, TimerController& controller)
    : ModalOverlay(host, QStringLiteral("petSelectionDialog"), 560), m_controller(controller) {
    addHeader(tr("选择宠物"));
    auto* intro =
        PageParts::label(tr("选择一个宠物或蛋，完成番茄后它将获得经验值。"), panel(), 14, QFont::Normal,
                         Theme::mutedText, QStringLiteral("petSelectionIntro"), true);
    body()->addWidget(intro);
    // Any number of pets (a converted database may hold many): the grid scrolls inside the dialog.
    setMaximumPanelHeight(620);
    m_scroll = Theme::verticalScrollArea(panel(), QStringLiteral("petSelectionScroll"));
    m_gridHolder = new QWidget;
    m_grid = new QGridLayout(m_gridHolder);
    m_grid->setContentsMargins(0, 4, 10, 4);
    m_grid->setSpacing(12);
    m_scroll->setWidget(m_gridHolder);
    // QScrollArea::setWidget() switches the background fill on, so it can only be switched off
    // after that call.
    m_gridHolder->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    body()->addWidget(m_scroll, 1);
    fill();
    // Pets can change while it is open (a claim elsewhere, a reload): keep the grid current.
    connect(&controller, &TimerController::changed, this, &PetSelectionDialog::fill);
}

// The key starts with the displayed pet's id, so choosing another pet also rebuilds the cards.
// With no pets and none displayed it is "-", which still differs from an empty `m_shownKey`, so
// the first call gets through.
void PetSelectionDialog::fill() {
    const auto& pets = m_controller.unlockedPets();
    const auto& shown = m_controller.displayPet();
    QString key = shown ? QString::number(shown->id) : QStringLiteral("-");
    for (const PetRecord& pet : pets)
        key += QStringLiteral("|%1,%2,%3,%4,%5,%6")
                   .arg(pet.id)
                   .arg(pet.name, pet.stage, pet.key)
                   .arg(pet.level)
                   .arg(pet.exp);
    // The grid is rebuilt only when what it shows changed, so a click that straddles a reload still
    // lands on its card.
    if (key == m_shownKey)
        return;
    m_shownKey = key;
    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater() acts only back in the event loop, which matters if a card is still
            // inside its own click; until then the old card must not be seen among the new ones.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (pets.empty()) {
        auto* none = PageParts::label(tr("暂无宠物，请先在图鉴中解锁。"), m_gridHolder, 14, QFont::Normal,
                                      Theme::mutedText, QStringLiteral("petSelectionEmpty"), true);
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(80);
        m_grid->addWidget(none, 0, 0, 1, 3);
        m_scroll->setMinimumHeight(90);
        return;
    }
    for (int i = 0; i < int(pets.size()); ++i) {
        const PetRecord& pet = pets[size_t(i)];
        auto* card = new PetChoice(pet, shown && shown->id == pet.id, m_gridHolder);
        // The id is captured by value, because the `pet` reference points into the controller's
        // list, which may have changed by the time of the click.
        connect(card, &QPushButton::clicked, this, [this, id = pet.id] {
            m_controller.choosePet(id);
            dismiss();
        });
        // Filled row by row: the pet at index 4 goes to row 1, column 1.
        m_grid->addWidget(card, i / 3, i % 3);
    }
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, 1);
    // Two rows always show; more show as the window allows, and beyond that they scroll.
    const int rows = (int(pets.size()) + 2) / 3;
    // Seven pets make (7 + 2) / 3 = 3 rows, capped at 2, so the minimum is 2 * 176 + 8 = 360; one
    // row gives 184. The 12 is the grid's spacing and the 8 its top and bottom margins.
    m_scroll->setMinimumHeight(std::min(rows, 2) * (164 + 12) + 8);
    // Deferred to the event loop so that it runs after the constructor when called from there; it
    // is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, &ModalOverlay::relayout);
}

} // namespace rz
