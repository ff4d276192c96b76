/*
 * Reports a completed session: the XP gained, the pet's progress in its level and three ways to go
 * on. `early` switches the wording, the icon and the hint, and without a pet a general word and an
 * empty bar stand in. The pet's record is shown as given: `xp` appears only in the sentence and is
 * not added to the bar, so the caller passes a record that already has the state to show. The
 * constructor works out the bar's share, and showEvent() hands it to the bar.
 */
#include "ui/timer/TimerDialogs.h"

#include "domain/PetGrowth.h"
#include "domain/SpeciesCatalog.h"
#include "ui/common/DialogParts.h"
#include "ui/common/DrawnEmoji.h"
#include "ui/common/EasingBar.h"
#include "ui/common/ModalOverlay.h"
#include "ui/common/PageParts.h"
#include "ui/common/Pictures.h"
#include "ui/common/PillButton.h"
#include "ui/common/RoundedPanel.h"
#include "ui/common/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace rz {

RewardDialog::RewardDialog(QWidget* host, int xp, bool early, const std::optional<PetRecord>& pet,
                           Actions actions)
    : ModalOverlay(host, QStringLiteral("rewardDialog"), 440) {
    QWidget* inside = panel();
    const QString shown = pet ? shownPetName(pet->key, pet->name) : QString();
    // The general word also covers a pet whose shown name is empty.
    const QString name = !shown.isEmpty() ? shown : tr("宠物");
    auto* status = DialogParts::pill(early ? tr("✓ 提前完成") : tr("✓ 番茄完成"), inside, Theme::success,
                                     QColor(0xE7, 0xF1, 0xE4));
    status->setObjectName(QStringLiteral("rewardStatus"));
    DialogParts::addPillHeader(this, status, QStringLiteral("rewardDialogClose"));

    auto* icon = new EmojiPicture(early ? Emoji::Bolt : Emoji::PartyPopper, 64, inside);
    icon->setObjectName(QStringLiteral("rewardIcon"));
    body()->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = PageParts::label(early ? tr("不错！") : tr("太棒了！"), inside, 24, QFont::Bold,
                                   Theme::text, QString(), true);
    title->setObjectName(QStringLiteral("rewardTitle"));
    title->setAlignment(Qt::AlignCenter);
    body()->addWidget(title);
    // For a pet named "Mimi" and 25 XP, %1 becomes the name and %2 the number, so the sentence
    // ends in "Mimi获得了 +25 经验值。"
    const QString line = early ? tr("提前完成，%1获得了 +%2 经验值。").arg(name).arg(xp)
                               : tr("你完成了一个番茄钟，%1获得了 +%2 经验值。").arg(name).arg(xp);
    auto* message = PageParts::label(line, inside, 15, QFont::Normal, Theme::text, QString(), true);
    message->setObjectName(QStringLiteral("rewardText"));
    message->setAlignment(Qt::AlignCenter);
    body()->addWidget(message);

    auto* growth = new RoundedPanel(inside, Theme::background, 14, 1);
    growth->setObjectName(QStringLiteral("rewardGrowth"));
    auto* g = new QVBoxLayout(growth);
    g->setContentsMargins(16, 14, 16, 16);
    g->setSpacing(10);
    auto* gRow = new QHBoxLayout;
    // Without a pet the row holds just the title and the XP figure.
    if (pet) {
        // The pet that grew, beside its name.
        auto* picture = new QLabel(growth);
        picture->setObjectName(QStringLiteral("rewardGrowthPet"));
        picture->setFixedSize(44, 44);
        picture->setPixmap(
            Pictures::pet(petImagePath(pet->key, pet->stage), 44, growth->devicePixelRatioF()));
        picture->setAccessibleName(name);
        gRow->addWidget(picture);
    }
    auto* gTitle =
        PageParts::label(tr("%1成长").arg(name), growth, 15, QFont::Bold, Theme::text, QString(), true);
    gTitle->setObjectName(QStringLiteral("rewardGrowthTitle"));
    const qint64 exp = pet ? pet->exp : 0;
    // Without a pet the figure shows 0 against the requirement of level 0.
    const qint64 need = requiredExpForLevel(pet ? pet->level : 0);
    auto* gXp = PageParts::label(QStringLiteral("XP %1 / %2").arg(exp).arg(need), growth, 13, QFont::Normal,
                                 Theme::mutedText, QString(), true);
    gXp->setObjectName(QStringLiteral("rewardGrowthXp"));
    // Keeps the figure on one line; the title beside it has the stretch and takes the remaining
    // width.
    gXp->setWordWrap(false);
    gRow->addWidget(gTitle, 1);
    gRow->addWidget(gXp);
    g->addLayout(gRow);
    m_bar = new EasingBar(growth, 10);
    m_bar->setObjectName(QStringLiteral("rewardXpBar"));
    m_bar->setAccessibleName(tr("经验值进度"));
    g->addWidget(m_bar);
    auto* hint = PageParts::label(early ? tr("专注超过10分钟才能获得完整经验哦。")
                                        : tr("继续保持专注，宠物将不断成长。"),
                                  growth, 13, QFont::Normal, Theme::mutedText, QString(), true);
    hint->setObjectName(QStringLiteral("rewardHint"));
    g->addWidget(hint);
    body()->addWidget(growth);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* petdex = DialogParts::footerButton(this, tr("查看图鉴"), PillButton::Kind::Secondary,
                                             QStringLiteral("rewardPetdex"));
    auto* thoughts = DialogParts::footerButton(this, tr("查看杂念"), PillButton::Kind::Secondary,
                                               QStringLiteral("rewardThoughts"));
    auto* go = DialogParts::footerButton(this, tr("继续专注"), PillButton::Kind::Primary,
                                         QStringLiteral("rewardContinue"));
    buttons->addWidget(petdex, 1);
    buttons->addWidget(thoughts, 1);
    buttons->addWidget(go, 1);
    body()->addSpacing(4);
    body()->addLayout(buttons);
    // The dialog goes first, so the page that opens is not left under it. The action is copied
    // into the lambda because `actions` ends with the constructor, and it may be unset, hence the
    // test. The copy lives as long as this connection, so dismiss() has to leave the dialog alive
    // until the action has run.
    connect(petdex, &QPushButton::clicked, this, [this, f = actions.openPetdex] {
        dismiss();
        if (f)
            f();
    });
    // Same order and same conditions as for the button above.
    connect(thoughts, &QPushButton::clicked, this, [this, f = actions.openThoughts] {
        dismiss();
        if (f)
            f();
    });
    connect(go, &QPushButton::clicked, this, &ModalOverlay::dismiss);
    setInitialFocus(go);
    // With 30 of 120 XP this is 25; 150 of 120 would be 125 and is cut to 100. The test of `need`
    // guards the division, and the casts keep it from being a whole-number one, which would give 0
    // for any share below the full level.
    m_percent = pet && need > 0 ? std::min(100.0, double(exp) / double(need) * 100.0) : 0.0;
}

// The base class runs first, so its own show handling is done before the bar is set.
void RewardDialog::showEvent(QShowEvent* event) {
    ModalOverlay::showEvent(event);
    // The bar grows from empty to the pet's share once the dialog is on screen.
    m_bar->setPercent(m_percent);
}

} // namespace rz
