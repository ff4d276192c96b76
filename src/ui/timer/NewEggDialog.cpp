/*
 * Announces a newly received egg and names the pet, which the message says is already set as the
 * one to hatch. The dialog only informs: it changes no data, and its confirm button just dismisses
 * it.
 */
#include "ui/timer/TimerDialogs.h"

#include "ui/common/DialogParts.h"
#include "ui/common/ModalOverlay.h"
#include "ui/common/PageParts.h"
#include "ui/common/Pictures.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rz {

NewEggDialog::NewEggDialog(QWidget* host, const QString& petName, const QString& picture)
    : ModalOverlay(host, QStringLiteral("newEggDialog"), 380) {
    auto* badge = DialogParts::pill(tr("新蛋加入"), panel(), Theme::brand, Theme::softBrand);
    badge->setObjectName(QStringLiteral("newEggPill"));
    DialogParts::addPillHeader(this, badge, QStringLiteral("newEggDialogClose"));
    // Without a picture path the label is left out altogether, so no blank square of 96 pixels
    // stands above the title.
    if (!picture.isEmpty()) {
        auto* egg = new QLabel(panel());
        egg->setObjectName(QStringLiteral("newEggPicture"));
        egg->setFixedSize(96, 96);
        // The screen's pixel ratio is passed along so the picture can be drawn sharply on scaled
        // displays; the 96 matches the label's fixed size.
        egg->setPixmap(Pictures::pet(picture, 96, devicePixelRatioF()));
        egg->setAccessibleName(petName);
        body()->addWidget(egg, 0, Qt::AlignHCenter);
    }
    auto* title =
        PageParts::label(tr("您获得了一只蛋"), panel(), 22, QFont::Bold, Theme::text, QString(), true);
    title->setObjectName(QStringLiteral("newEggTitle"));
    body()->addWidget(title);
    auto* message = PageParts::label(tr("%1 已自动设为当前孵化宠物。").arg(petName), panel(), 15,
                                     QFont::Normal, Theme::text, QString(), true);
    message->setObjectName(QStringLiteral("newEggText"));
    body()->addWidget(message);
    auto* ok = DialogParts::footerButton(this, tr("我知道了"), PillButton::Kind::Primary,
                                         QStringLiteral("newEggOk"));
    body()->addSpacing(4);
    body()->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &ModalOverlay::dismiss);
    // The confirm button takes the focus, so the keyboard alone can close the dialog.
    setInitialFocus(ok);
}

} // namespace rz
