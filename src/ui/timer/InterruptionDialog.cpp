/*
 * Asks for the reason of an interruption and hands the typed text to the caller's callback. The
 * text goes out as it stands, untrimmed and possibly empty, so checking it is up to the callback,
 * as is closing the dialog after a send. Cancel dismisses without calling it.
 */
#include "ui/timer/TimerDialogs.h"

#include "ui/common/DialogParts.h"
#include "ui/common/ModalOverlay.h"
#include "ui/common/PageParts.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace rz {

// `onSend` must hold a function, since it is called without a test.
InterruptionDialog::InterruptionDialog(QWidget* host, const QString& type,
                                       std::function<void(const QString&)> onSend)
    : ModalOverlay(host, QStringLiteral("interruptionDialog"), 400) {
    // Only the exact text "internal" selects the internal heading; any other type gets the
    // external one.
    const bool internal = type == QLatin1String("internal");
    addHeader(internal ? tr("内部中断") : tr("外部中断"));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* field = new QLineEdit(panel());
    field->setObjectName(QStringLiteral("interruptionNote"));
    field->setPlaceholderText(tr("输入中断原因..."));
    field->setAccessibleName(tr("输入中断原因..."));
    field->setFixedHeight(42);
    field->setStyleSheet(Theme::fieldStyleSheet());
    auto* send = new IconButton(QStringLiteral("send-plane-2-line"), tr("发送中断"), tr("发送"), 20, panel());
    send->setObjectName(QStringLiteral("sendInterruption"));
    // Same as the field's height, so the two line up in the row.
    send->setBoxSize(42);
    send->setFill(Theme::brand);
    send->setGlyphColor(Qt::white);
    row->addWidget(field, 1);
    row->addWidget(send);
    body()->addLayout(row);
    auto* cancel = DialogParts::footerButton(this, tr("取消"), PillButton::Kind::Secondary,
                                             QStringLiteral("cancelInterruption"));
    body()->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, &ModalOverlay::dismiss);
    // Only the send button sends; Enter in the field does nothing.
    connect(send, &QPushButton::clicked, this, [field, onSend] { onSend(field->text()); });
    setInitialFocus(field);
}

} // namespace rz
