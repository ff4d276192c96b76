/*
 * Lets the user pick a number of minutes from preset buttons or type one, and passes the text to a
 * callback. m_text is the accepted text and the line edit is kept equal to it: presets go through
 * setField, while changes made in the line edit go through onEdited, which asks SettingsController
 * to accept, clean or refuse them. Both paths end in refresh, which derives the checked preset and
 * the state of the confirm button from m_text. submit hands m_text over and closes the dialog when
 * the callback accepts it.
 */
#include "ui/settings/DurationDialog.h"

#include "ui/common/Accessibility.h"
#include "ui/common/DialogParts.h"
#include "ui/common/PillButton.h"
#include "ui/common/RoundedPanel.h"
#include "ui/common/Theme.h"
#include "ui/settings/SettingsController.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace rz {

namespace {

// A preset: a soft tile, the featured one larger in the brand tint, the chosen one filled.
class PresetButton final : public PillButton {
public:
    // The class has no Q_OBJECT macro and so no translation context of its own; the text is looked
    // up under the dialog's context, with minutes filling %n.
    PresetButton(int minutes, bool featured, QWidget* parent)
        : PillButton(QCoreApplication::translate("rz::DurationDialog", "%n 分钟", nullptr, minutes),
                     Kind::Secondary, parent),
          m_featured(featured) {
        setObjectName(QStringLiteral("preset-%1").arg(minutes));
        setCheckable(true);
        Accessibility::setKind(this, Accessibility::Kind::Choice);
        setFont(Theme::font(featured ? 17 : 15, featured ? QFont::Bold : QFont::DemiBold));
        setMinimumHeight(featured ? 52 : 44);
    }
    QSize sizeHint() const override { return {80, m_featured ? 52 : 44}; }
    QSize minimumSizeHint() const override { return {60, m_featured ? 52 : 44}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor fill = m_featured ? Theme::softBrand : Theme::background;
        QColor fg = m_featured ? Theme::brand : Theme::text;
        // The chosen state is tested first, so a checked preset keeps its brand fill under the
        // mouse.
        if (isChecked()) {
            fill = Theme::brand;
            fg = Qt::white;
        } else if (underMouse() || isDown()) {
            fill = fill.darker(104);
        }
        paintRoundedPanel(p, r, 14, fill);
        if (FocusRing::visible(this))
            FocusRing::paint(p, QRectF(rect()), 15);
        p.setPen(fg);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool m_featured;
};

} // namespace

DurationDialog::DurationDialog(QWidget* host, int minutes, std::function<bool(const QString&)> confirm)
    : ModalOverlay(host, QStringLiteral("durationDialog"), 420), m_confirm(std::move(confirm)) {
    setAccessibleName(tr("设置番茄时长"));
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(tr("设置番茄时长"), panel());
    title->setObjectName(QStringLiteral("durationDialogTitle"));
    title->setFont(Theme::font(19, QFont::Bold));
    header->addWidget(title, 1);
    IconButton* close = makeCloseButton(QStringLiteral("durationDialogClose"));
    close->setTextGlyph(QStringLiteral("✕"), 18);
    header->addWidget(close, 0, Qt::AlignTop);
    body()->addLayout(header);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    int column = 0;
    for (int preset : {10, 20, 30, 60}) {
        auto* button = new PresetButton(preset, false, panel());
        grid->addWidget(button, 0, column++);
        m_presets.emplace_back(preset, button);
    }
    auto* featured = new PresetButton(25, true, panel());
    grid->addWidget(featured, 1, 0, 1, 4);
    m_presets.emplace_back(25, featured);
    // A click first toggles the checkable button by itself. setField then runs refresh even when
    // the text stays the same, so clicking the already checked 25 switches it back on instead of
    // leaving it unchecked.
    for (const auto& [value, button] : m_presets)
        connect(button, &QPushButton::clicked, this,
                [this, value = value] { setField(QString::number(value)); });
    body()->addLayout(grid);

    auto* label = new QLabel(tr("自定义时长"), panel());
    label->setFont(Theme::font(14, QFont::DemiBold));
    Theme::setTextColor(label, Theme::mutedText);
    body()->addSpacing(4);
    body()->addWidget(label);
    m_field = new QLineEdit(panel());
    m_field->setObjectName(QStringLiteral("durationField"));
    m_field->setAccessibleName(tr("自定义时长"));
    m_field->setPlaceholderText(tr("1-120 分钟"));
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    m_field->setFont(Theme::font(16));
    m_field->setMinimumHeight(44);
    m_field->setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:1.5px solid %2;border-radius:12px;"
                                          "padding:0 14px;}QLineEdit:focus{border-color:%3;}")
                               .arg(Theme::card.name(), Theme::border.name(), Theme::brand.name()));
    label->setBuddy(m_field);
    // Every change the dialog did not make itself goes through the field's rule: typing, pasting, and a
    // text that assistive technology sets (which Qt does not report as an edit).
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != m_text)
            onEdited(text);
    });
    connect(m_field, &QLineEdit::returnPressed, this, &DurationDialog::submit);
    body()->addWidget(m_field);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* cancel = DialogParts::footerButton(this, tr("取消"), PillButton::Kind::Secondary,
                                             QStringLiteral("durationCancel"));
    m_ok = DialogParts::footerButton(this, tr("确认"), PillButton::Kind::Primary,
                                     QStringLiteral("durationConfirm"));
    connect(cancel, &QPushButton::clicked, this, &ModalOverlay::dismiss);
    connect(m_ok, &QPushButton::clicked, this, &DurationDialog::submit);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_ok);
    body()->addSpacing(6);
    body()->addLayout(buttons);

    setInitialFocus(m_field);
    // Comes last because setField runs refresh, which needs the presets and m_ok to exist. With
    // minutes 25 the field reads "25" and the featured preset is checked.
    setField(QString::number(minutes));
}

// m_text is set before the field, so the textChanged signal that setText raises finds both texts
// equal and does not go back into onEdited.
void DurationDialog::setField(const QString& text) {
    m_text = text;
    if (m_field->text() != text)
        m_field->setText(text);
    refresh();
}

void DurationDialog::onEdited(const QString& typed) {
    const QString edited = SettingsController::editedDurationField(m_text, typed);
    if (edited == typed) {
        m_text = edited;
        refresh();
        return;
    }
    // A refused or cleaned edit: the caret stays where the typing was, as far as the text allows.
    const int caret = m_field->cursorPosition() - int(typed.size() - edited.size());
    // With "12" accepted and "5" typed at its end, typed is "125", which is above the limit, so
    // edited is "12" and the caret goes from 3 to 2. The caret is read before this call because
    // setText moves it.
    setField(edited);
    // Deleting the 1 of "105" leaves "05" with the caret at 0; the cleaned "5" is one shorter,
    // which gives -1, so the lower bound puts the caret back at 0.
    m_field->setCursorPosition(qBound(0, caret, int(edited.size())));
}

// Enter in the field gets here even while the confirm button is disabled, so the callback has to
// refuse a bad text itself. On false, or with no callback set, the dialog stays open.
void DurationDialog::submit() {
    if (m_confirm && m_confirm(m_text))
        dismiss();
}

// Compares texts, not numbers: "30" checks its preset, while "45" checks none but can still be
// confirmed. An empty text or "0" disables the confirm button.
void DurationDialog::refresh() {
    for (const auto& [value, button] : m_presets)
        button->setChecked(m_text == QString::number(value));
    m_ok->setEnabled(SettingsController::confirmableMinutes(m_text).has_value());
}

} // namespace rz
