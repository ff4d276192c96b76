#include "ui/timer/TimerDialogs.h"

#include "domain/PetGrowth.h"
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

namespace rz::TimerDialogs {

ModalOverlay* reward(QWidget* host, int xp, bool early, const std::optional<PetRecord>& pet,
                     RewardActions actions) {
    auto* o = new ModalOverlay(host, QStringLiteral("rewardDialog"), 440);
    QWidget* panel = o->panel();
    const QString name = pet && !pet->name.isEmpty() ? pet->name : QStringLiteral("宠物");
    auto* status = DialogParts::pill(early ? QStringLiteral("✓ 提前完成") : QStringLiteral("✓ 番茄完成"),
                                     panel, Theme::success, QColor(0xE7, 0xF1, 0xE4));
    status->setObjectName(QStringLiteral("rewardStatus"));
    DialogParts::addPillHeader(o, status, QStringLiteral("rewardDialogClose"));

    auto* icon = new EmojiPicture(early ? Emoji::Bolt : Emoji::PartyPopper, 64, panel);
    icon->setObjectName(QStringLiteral("rewardIcon"));
    o->body()->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = PageParts::label(early ? QStringLiteral("不错！") : QStringLiteral("太棒了！"), panel, 24,
                                   QFont::Bold, Theme::text, QString(), true);
    title->setObjectName(QStringLiteral("rewardTitle"));
    title->setAlignment(Qt::AlignCenter);
    o->body()->addWidget(title);
    const QString body = early
                             ? QStringLiteral("提前完成，%1获得了 +%2 经验值。").arg(name).arg(xp)
                             : QStringLiteral("你完成了一个番茄钟，%1获得了 +%2 经验值。").arg(name).arg(xp);
    auto* message = PageParts::label(body, panel, 15, QFont::Normal, Theme::text, QString(), true);
    message->setObjectName(QStringLiteral("rewardText"));
    message->setAlignment(Qt::AlignCenter);
    o->body()->addWidget(message);

    auto* growth = new RoundedPanel(panel, Theme::background, 14, 1);
    growth->setObjectName(QStringLiteral("rewardGrowth"));
    auto* g = new QVBoxLayout(growth);
    g->setContentsMargins(16, 14, 16, 16);
    g->setSpacing(10);
    auto* gRow = new QHBoxLayout;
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
    auto* gTitle = PageParts::label(name + QStringLiteral("成长"), growth, 15, QFont::Bold, Theme::text,
                                    QString(), true);
    gTitle->setObjectName(QStringLiteral("rewardGrowthTitle"));
    const qint64 exp = pet ? pet->exp : 0;
    const qint64 need = requiredExpForLevel(pet ? pet->level : 0);
    auto* gXp = PageParts::label(QStringLiteral("XP %1 / %2").arg(exp).arg(need), growth, 13, QFont::Normal,
                                 Theme::mutedText, QString(), true);
    gXp->setObjectName(QStringLiteral("rewardGrowthXp"));
    gXp->setWordWrap(false);
    gRow->addWidget(gTitle, 1);
    gRow->addWidget(gXp);
    g->addLayout(gRow);
    auto* bar = new EasingBar(growth, 10);
    bar->setObjectName(QStringLiteral("rewardXpBar"));
    bar->setAccessibleName(QStringLiteral("经验值进度"));
    g->addWidget(bar);
    auto* hint = PageParts::label(early ? QStringLiteral("专注超过10分钟才能获得完整经验哦。")
                                        : QStringLiteral("继续保持专注，宠物将不断成长。"),
                                  growth, 13, QFont::Normal, Theme::mutedText, QString(), true);
    hint->setObjectName(QStringLiteral("rewardHint"));
    g->addWidget(hint);
    o->body()->addWidget(growth);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* petdex = DialogParts::footerButton(o, QStringLiteral("查看图鉴"), PillButton::Kind::Secondary,
                                             QStringLiteral("rewardPetdex"));
    auto* thoughts = DialogParts::footerButton(o, QStringLiteral("查看杂念"), PillButton::Kind::Secondary,
                                               QStringLiteral("rewardThoughts"));
    auto* go = DialogParts::footerButton(o, QStringLiteral("继续专注"), PillButton::Kind::Primary,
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
    o->setInitialFocus(go);
    o->open();
    // The bar grows from empty to the pet's share once the dialog is on screen.
    const double percent = pet && need > 0 ? std::min(100.0, double(exp) / double(need) * 100.0) : 0.0;
    bar->setPercent(percent);
    return o;
}

} // namespace rz::TimerDialogs
