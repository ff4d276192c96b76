/*
 * Presents a found release and keeps what is shown in step with the update flow. The constructor
 * creates the widgets once, with the labels still empty, and refresh() then fills them from the
 * flow's state, once at the end of construction and again on each of two signals from the flow.
 * The buttons call straight into the flow, so a click changes nothing here until the flow reports
 * back. The flow is held by reference and has to outlive the dialog.
 */
#include "ui/shell/UpdateDialog.h"

#include "ui/common/DialogParts.h"
#include "ui/common/PageParts.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"
#include "updates/UpdateFlow.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace rz {

namespace {

// The label starts without text because refresh() supplies it; `name` becomes its object name.
QLabel* paragraph(QWidget* parent, const QString& name, int px, int weight, const QColor& color) {
    return PageParts::label(QString(), parent, px, weight, color, name, true);
}

} // namespace

UpdateDialog::UpdateDialog(QWidget* host, UpdateFlow& flow)
    : ModalOverlay(host, QStringLiteral("updateDialog"), 460, false), m_flow(flow) {
    auto* badge = DialogParts::pill(QCoreApplication::translate("rz::UpdateDialog", "发现可用升级"), panel(),
                                    Theme::brand, Theme::softBrand);
    badge->setObjectName(QStringLiteral("updateBadge"));
    body()->addWidget(badge, 0, Qt::AlignLeft);
    m_title = paragraph(panel(), QStringLiteral("updateTitle"), 22, QFont::Bold, Theme::text);
    body()->addWidget(m_title);
    m_summary = paragraph(panel(), QStringLiteral("updateSummary"), 14, QFont::Normal, Theme::mutedText);
    body()->addWidget(m_summary);
    m_notes = paragraph(panel(), QStringLiteral("updateNotes"), 14, QFont::Normal, Theme::text);
    m_notes->setStyleSheet(
        QStringLiteral("background:%1;border-radius:12px;padding:10px 14px;").arg(Theme::background.name()));
    body()->addWidget(m_notes);
    m_progress = paragraph(panel(), QStringLiteral("updateProgress"), 14, QFont::DemiBold, Theme::success);
    body()->addWidget(m_progress);
    m_error = paragraph(panel(), QStringLiteral("updateError"), 14, QFont::Normal, Theme::alert);
    body()->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_later = DialogParts::footerButton(this, QCoreApplication::translate("rz::UpdateDialog", "稍后再说"),
                                        PillButton::Kind::Secondary, QStringLiteral("updateLater"));
    m_install = DialogParts::footerButton(this, QCoreApplication::translate("rz::UpdateDialog", "立即更新"),
                                          PillButton::Kind::Primary, QStringLiteral("updateNow"));
    connect(m_later, &QPushButton::clicked, &m_flow, &UpdateFlow::closeDialog);
    connect(m_install, &QPushButton::clicked, &m_flow, &UpdateFlow::installUpdate);
    buttons->addStretch(1);
    buttons->addWidget(m_later);
    buttons->addWidget(m_install);
    body()->addSpacing(6);
    body()->addLayout(buttons);
    setInitialFocus(m_install);

    // refresh() rereads the whole state, so both signals can share it, in whatever order they
    // arrive.
    connect(&m_flow, &UpdateFlow::stateChanged, this, &UpdateDialog::refresh);
    connect(&m_flow, &UpdateFlow::installingChanged, this, &UpdateDialog::refresh);
    // The signals only tell of later changes, so the first fill is made by hand. It has to come
    // last, since refresh() uses all the labels and both buttons.
    refresh();
}

void UpdateDialog::refresh() {
    const UpdateState& s = m_flow.state();
    const QString version = s.availableVersion.value_or(QString());
    // With version "1.2.0" this reads "发现新版本 v1.2.0"; with none available it ends in a bare "v".
    // The accessible name follows, so a screen reader announces the same text.
    m_title->setText(QCoreApplication::translate("rz::UpdateDialog", "发现新版本 v%1").arg(version));
    setAccessibleName(m_title->text());
    m_summary->setText(QCoreApplication::translate("rz::UpdateDialog", "当前版本 v%1，现在可以升级到 v%2。")
                           .arg(s.currentVersion, version));
    m_notes->setText(s.notes.value_or(QString()));
    // Empty notes hide the label just as missing ones do; otherwise its padding and background
    // would show as a blank box.
    m_notes->setVisible(s.notes.has_value() && !s.notes->isEmpty());
    const std::optional<QString> progress = m_flow.progressText();
    m_progress->setText(progress.value_or(QString()));
    m_progress->setVisible(progress.has_value());
    m_error->setText(s.errorMessage.value_or(QString()));
    m_error->setVisible(s.errorMessage.has_value());

    const bool installing = m_flow.isInstallingUpdate();
    const QString action = installing ? QCoreApplication::translate("rz::UpdateDialog", "正在下载安装...")
                                      : QCoreApplication::translate("rz::UpdateDialog", "立即更新");
    // The focus leaves a button that is about to be disabled, so it stays inside the dialog.
    const bool hadFocus = m_install->hasFocus() || m_later->hasFocus();
    m_install->setText(action);
    m_install->setAccessibleName(action);
    // The two captions differ in length, so the layout has to ask for the button's size again.
    m_install->updateGeometry();
    m_later->setEnabled(!installing);
    m_install->setEnabled(!installing);
    // The `hadFocus` value was read before the buttons were disabled, because Qt takes the focus
    // away from a disabled widget. When installing ends, the focus returns to the install button
    // only if the dialog itself still holds it.
    if (installing && hadFocus)
        setFocus(Qt::OtherFocusReason);
    else if (!installing && hasFocus())
        m_install->setFocus(Qt::OtherFocusReason);
    // Rows may have appeared, vanished or changed height above, so the panel is laid out anew.
    relayout();
}

void UpdateDialog::keyPressEvent(QKeyEvent* event) {
    // Esc would close other dialogs; this one waits for a decision.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event also keeps Esc from travelling on to the parent widget.
        event->accept();
        return;
    }
    ModalOverlay::keyPressEvent(event);
}

} // namespace rz
