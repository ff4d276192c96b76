/*
 * Builds the dialog that reports a submitted review: a pill header, a large emoji, a title, one
 * line of text and a single button. The constructor does all of it, reading the ReviewResult once
 * and keeping no reference to it. Whether the result holds a new egg decides both the picture and
 * the wording.
 */
#include "ui/review/ReviewRewardDialog.h"

#include "domain/DailyReviewService.h"
#include "domain/SpeciesCatalog.h"
#include "ui/common/DialogParts.h"
#include "ui/common/DrawnEmoji.h"
#include "ui/common/ModalOverlay.h"
#include "ui/common/PageParts.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rz {

ReviewRewardDialog::ReviewRewardDialog(QWidget* host, const ReviewResult& result)
    : ModalOverlay(host, QStringLiteral("reviewRewardDialog"), 400) {
    QWidget* inside = panel();
    auto* pill = DialogParts::pill(tr("复盘奖励"), inside, Theme::brand, Theme::softBrand);
    pill->setObjectName(QStringLiteral("reviewRewardPill"));
    DialogParts::addPillHeader(this, pill, QStringLiteral("reviewRewardClose"),
                               Qt::AlignLeft | Qt::AlignVCenter);

    const bool egg = result.newEgg.has_value();
    auto* icon = new EmojiPicture(egg ? Emoji::Egg : Emoji::PartyPopper, 72, inside);
    icon->setObjectName(QStringLiteral("reviewRewardIcon"));
    body()->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = PageParts::label(tr("复盘提交成功!"), inside, 22, QFont::Bold, Theme::text,
                                   QStringLiteral("reviewRewardTitle"));
    title->setAlignment(Qt::AlignCenter);
    body()->addWidget(title);
    // The two-string overload of arg fills %1 and %2 in one pass, so a mark such as %1 inside the
    // pet's name stays as text. It takes strings only, which is why the experience points are
    // converted first.
    const QString line =
        egg ? tr("你获得了 +%1 经验值，并获得了一颗新蛋: %2!")
                  .arg(QString::number(result.xp), shownPetName(result.newEgg->key, result.newEgg->name))
            : tr("你获得了 +%1 经验值。").arg(result.xp);
    auto* text = PageParts::label(line, inside, 15, QFont::Normal, Theme::text,
                                  QStringLiteral("reviewRewardText"), true);
    text->setAlignment(Qt::AlignCenter);
    body()->addWidget(text);
    auto* ok = DialogParts::footerButton(this, tr("我知道了"), PillButton::Kind::Primary,
                                         QStringLiteral("reviewRewardOk"));
    // Qt push buttons react to Space by themselves; auto-default adds Enter while the button has
    // focus, and the initial focus set below lets Enter close the dialog right away.
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &ModalOverlay::dismiss);
    body()->addSpacing(4);
    body()->addWidget(ok);
    setInitialFocus(ok);
}

} // namespace rz
