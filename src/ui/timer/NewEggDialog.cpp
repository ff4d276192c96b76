#include "ui/timer/TimerDialogs.h"

#include "ui/common/DialogParts.h"
#include "ui/common/ModalOverlay.h"
#include "ui/common/PageParts.h"
#include "ui/common/Pictures.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rz::TimerDialogs {

ModalOverlay* newEgg(QWidget* host, const QString& petName, const QString& picture) {
    auto* o = new ModalOverlay(host, QStringLiteral("newEggDialog"), 380);
    auto* badge = DialogParts::pill(QStringLiteral("新蛋加入"), o->panel(), Theme::brand, Theme::softBrand);
    badge->setObjectName(QStringLiteral("newEggPill"));
    DialogParts::addPillHeader(o, badge, QStringLiteral("newEggDialogClose"));
    if (!picture.isEmpty()) {
        auto* egg = new QLabel(o->panel());
        egg->setObjectName(QStringLiteral("newEggPicture"));
        egg->setFixedSize(96, 96);
        egg->setPixmap(Pictures::pet(picture, 96, o->devicePixelRatioF()));
        egg->setAccessibleName(petName);
        o->body()->addWidget(egg, 0, Qt::AlignHCenter);
    }
    auto* title = PageParts::label(QStringLiteral("您获得了一只蛋"), o->panel(), 22, QFont::Bold, Theme::text,
                                   QString(), true);
    title->setObjectName(QStringLiteral("newEggTitle"));
    o->body()->addWidget(title);
    auto* message = PageParts::label(petName + QStringLiteral(" 已自动设为当前孵化宠物。"), o->panel(), 15,
                                     QFont::Normal, Theme::text, QString(), true);
    message->setObjectName(QStringLiteral("newEggText"));
    o->body()->addWidget(message);
    auto* ok = DialogParts::footerButton(o, QStringLiteral("我知道了"), PillButton::Kind::Primary,
                                         QStringLiteral("newEggOk"));
    o->body()->addSpacing(4);
    o->body()->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, o, &ModalOverlay::dismiss);
    o->setInitialFocus(ok);
    o->open();
    return o;
}

} // namespace rz::TimerDialogs
