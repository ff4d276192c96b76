/*
 * Builds a loading line and an error card with a retry button, and switches between them. The
 * constructor only creates the widgets and adds them to the page's layout; show() decides which is
 * visible, so the page calls it for its first state and after each change.
 */
#include "ui/common/LoadStates.h"

#include "ui/common/Card.h"
#include "ui/common/PageParts.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>

namespace rz {

LoadStates::LoadStates(QBoxLayout* into, QWidget* parent, std::function<void()> onRetry) {
    m_loading = PageParts::label(QCoreApplication::translate("rz::LoadStates", "加载中..."), parent, 15,
                                 QFont::Normal, Theme::mutedText, QStringLiteral("loadingText"));
    into->addWidget(m_loading);

    m_errorBox = new Card(parent);
    m_errorBox->setObjectName(QStringLiteral("errorBox"));
    auto* e = new QHBoxLayout(m_errorBox);
    e->setContentsMargins(Card::shadowMargin + 22, 16, Card::shadowMargin + 22, 18);
    e->setSpacing(16);
    m_error = PageParts::label(QString(), m_errorBox, 15, QFont::Medium, Theme::alert,
                               QStringLiteral("errorText"), true);
    e->addWidget(m_error, 1);
    m_retry = new PillButton(QCoreApplication::translate("rz::LoadStates", "重试"), PillButton::Kind::Primary,
                             m_errorBox);
    m_retry->setObjectName(QStringLiteral("retryLoad"));
    m_retry->setAutoDefault(true);
    // The page widget is the connection's context, so the link ends with it. The lambda owns the
    // callback and does not use this object; an empty callback makes the click do nothing.
    QObject::connect(m_retry, &QPushButton::clicked, parent, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    e->addWidget(m_retry);
    into->addWidget(m_errorBox);
}

void LoadStates::show(bool loading, const std::optional<QString>& error) {
    // An error wins over loading: with both given, the card stays up with its retry button
    // disabled and the loading line is hidden.
    m_loading->setVisible(loading && !error);
    m_errorBox->setVisible(bool(error));
    m_error->setText(error.value_or(QString()));
    m_retry->setEnabled(!loading);
}

} // namespace rz
