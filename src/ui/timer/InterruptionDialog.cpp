#include "ui/timer/TimerDialogs.h"

#include "ui/common/DialogParts.h"
#include "ui/common/ModalOverlay.h"
#include "ui/common/PageParts.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace rz::TimerDialogs {

ModalOverlay* interruption(QWidget* host, const QString& type, std::function<void(const QString&)> onSend) {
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
    field->setStyleSheet(Theme::fieldStyleSheet());
    auto* send = new IconButton(QStringLiteral("send-plane-2-line"), QStringLiteral("发送中断"),
                                QStringLiteral("发送"), 20, o->panel());
    send->setObjectName(QStringLiteral("sendInterruption"));
    send->setBoxSize(42);
    send->setFill(Theme::brand);
    send->setGlyphColor(Qt::white);
    row->addWidget(field, 1);
    row->addWidget(send);
    o->body()->addLayout(row);
    auto* cancel = DialogParts::footerButton(o, QStringLiteral("取消"), PillButton::Kind::Secondary,
                                             QStringLiteral("cancelInterruption"));
    o->body()->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, o, &ModalOverlay::dismiss);
    // Only the send button sends; Enter in the field does nothing.
    QObject::connect(send, &QPushButton::clicked, o, [field, onSend] { onSend(field->text()); });
    o->setInitialFocus(field);
    o->open();
    return o;
}

} // namespace rz::TimerDialogs
