#include "ui/timer/TimerDialogs.h"

#include "domain/PetGrowth.h"
#include "ui/common/Accessibility.h"
#include "ui/common/DialogParts.h"
#include "ui/common/ModalOverlay.h"
#include "ui/common/PageParts.h"
#include "ui/common/Pictures.h"
#include "ui/common/PillButton.h"
#include "ui/common/RoundedPanel.h"
#include "ui/common/Theme.h"
#include "ui/timer/TimerController.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace rz::TimerDialogs {

namespace {

// A pet card of the selection grid; the whole card is the button.
class PetChoice : public PillButton {
public:
    PetChoice(const PetRecord& pet, bool chosen, QWidget* parent)
        : PillButton(pet.name, Kind::Secondary, parent), m_pet(pet), m_chosen(chosen) {
        setObjectName(QStringLiteral("petChoice-%1").arg(pet.id));
        setAccessibleName(pet.name);
        setAccessibleDescription(chosen ? QStringLiteral("当前展示宠物") : QString());
        setCheckable(true);
        Accessibility::setKind(this, Accessibility::Kind::Choice);
        setChecked(chosen);
        setFixedHeight(164);
        setMinimumWidth(140);
    }
    QSize sizeHint() const override { return {150, 164}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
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
    PetRecord m_pet;
    bool m_chosen;
};

} // namespace

ModalOverlay* petSelection(QWidget* host, TimerController& controller) {
    auto* o = new ModalOverlay(host, QStringLiteral("petSelectionDialog"), 560);
    o->addHeader(QStringLiteral("选择宠物"));
    auto* intro = PageParts::label(QStringLiteral("选择一个宠物或蛋，完成番茄后它将获得经验值。"), o->panel(),
                                   14, QFont::Normal, Theme::mutedText, QString(), true);
    intro->setObjectName(QStringLiteral("petSelectionIntro"));
    o->body()->addWidget(intro);
    // Any number of pets (a converted database may hold many): the grid scrolls inside the dialog.
    o->setMaximumPanelHeight(620);
    auto* scroll = Theme::verticalScrollArea(o->panel(), QStringLiteral("petSelectionScroll"));
    auto* gridHolder = new QWidget;
    auto* grid = new QGridLayout(gridHolder);
    grid->setContentsMargins(0, 4, 10, 4);
    grid->setSpacing(12);
    scroll->setWidget(gridHolder);
    gridHolder->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    o->body()->addWidget(scroll, 1);
    // The grid is rebuilt only when what it shows changed, so a click that straddles a reload still
    // lands on its card.
    auto shownKey = std::make_shared<QString>();
    auto fill = [o, grid, gridHolder, scroll, shownKey, &controller] {
        const auto& pets = controller.unlockedPets();
        const auto& shown = controller.displayPet();
        QString key = shown ? QString::number(shown->id) : QStringLiteral("-");
        for (const PetRecord& pet : pets)
            key += QStringLiteral("|%1,%2,%3,%4,%5,%6")
                       .arg(pet.id)
                       .arg(pet.name, pet.stage, pet.key)
                       .arg(pet.level)
                       .arg(pet.exp);
        if (key == *shownKey)
            return;
        *shownKey = key;
        while (QLayoutItem* item = grid->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        if (pets.empty()) {
            auto* none = PageParts::label(QStringLiteral("暂无宠物，请先在图鉴中解锁。"), gridHolder, 14,
                                          QFont::Normal, Theme::mutedText, QString(), true);
            none->setObjectName(QStringLiteral("petSelectionEmpty"));
            none->setAlignment(Qt::AlignCenter);
            none->setMinimumHeight(80);
            grid->addWidget(none, 0, 0, 1, 3);
            scroll->setMinimumHeight(90);
            return;
        }
        for (int i = 0; i < int(pets.size()); ++i) {
            const PetRecord& pet = pets[size_t(i)];
            auto* card = new PetChoice(pet, shown && shown->id == pet.id, gridHolder);
            QObject::connect(card, &QPushButton::clicked, o, [o, id = pet.id, &controller] {
                controller.choosePet(id);
                o->dismiss();
            });
            grid->addWidget(card, i / 3, i % 3);
        }
        for (int c = 0; c < 3; ++c)
            grid->setColumnStretch(c, 1);
        // Two rows always show; more show as the window allows, and beyond that they scroll.
        const int rows = (int(pets.size()) + 2) / 3;
        scroll->setMinimumHeight(std::min(rows, 2) * (164 + 12) + 8);
        QTimer::singleShot(0, o, [o] { o->relayout(); });
    };
    fill();
    // Pets can change while it is open (a claim elsewhere, a reload): keep the grid current.
    QObject::connect(&controller, &TimerController::changed, o, fill);
    o->open();
    return o;
}

} // namespace rz::TimerDialogs
