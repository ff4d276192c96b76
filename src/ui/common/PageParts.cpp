/*
 * Makes the labels, back button and title row that pages share, and a card showing one figure
 * above its caption. The other builders that need text go through PageParts::label, which keeps
 * font and colour handling in one place. Widgets are created under the parent passed in, which
 * owns them through Qt's parent-child tree.
 */
#include "ui/common/PageParts.h"

#include "ui/common/Icons.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rz {

QLabel* PageParts::label(const QString& text, QWidget* parent, int pixelSize, int weight, const QColor& color,
                         const QString& objectName, bool wrap) {
    auto* l = new QLabel(text, parent);
    // Text is shown literally, so markup characters in a title or an error message are not
    // interpreted as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setFont(Theme::font(pixelSize, weight));
    l->setWordWrap(wrap);
    // A default-constructed QColor is invalid and stands for the normal text colour.
    Theme::setTextColor(l, color.isValid() ? color : Theme::text);
    if (!objectName.isEmpty())
        l->setObjectName(objectName);
    return l;
}

PillButton* PageParts::backButton(const QString& text, QWidget* parent) {
    auto* back = new PillButton(text, PillButton::Kind::Secondary, parent);
    back->setObjectName(QStringLiteral("backButton"));
    // Rendered at ratio 2.0, so the 20-unit icon has 40 pixels of detail for dense screens.
    back->setIcon(QIcon(Icons::pixmap(QStringLiteral("arrow-left-s-line"), 20, Theme::text, 2.0)));
    back->setIconSize(QSize(20, 20));
    back->setAutoDefault(true);
    return back;
}

QLabel* PageParts::heading(const QString& text, QWidget* parent) {
    return label(text, parent, 28, QFont::Bold, Theme::text, QStringLiteral("pageTitle"));
}

QLabel* PageParts::addTitleRow(QBoxLayout* into, QWidget* parent, const QString& backLabel,
                               std::function<void()> onBack, const QString& headingText) {
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* back = backButton(backLabel, parent);
    // Tied to the parent's lifetime, with the callback moved into the lambda; an empty one leaves
    // the button without effect.
    QObject::connect(back, &QPushButton::clicked, parent, [onBack = std::move(onBack)] {
        if (onBack)
            onBack();
    });
    row->addWidget(back, 0, Qt::AlignVCenter);
    auto* title = heading(headingText, parent);
    row->addWidget(title, 1, Qt::AlignVCenter);
    into->addLayout(row);
    return title;
}

FigureCard::FigureCard(const QString& caption, const QColor& color, const QString& objectName,
                       QWidget* parent)
    : Card(parent), m_caption(caption) {
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(shadowMargin + 22, 16, shadowMargin + 22, 18);
    layout->setSpacing(2);
    m_value = PageParts::label(QStringLiteral("0"), this, 36, QFont::Black, color,
                               objectName + QStringLiteral("Value"));
    auto* captionLabel = PageParts::label(caption, this, 14, QFont::Medium, Theme::mutedText);
    layout->addWidget(m_value);
    layout->addWidget(captionLabel);
    setAccessibleName(caption);
    // The label already shows 0; this call also fills in the accessible texts, which would
    // otherwise stay unset until the first real value.
    setValue(QStringLiteral("0"));
}

void FigureCard::setValue(const QString& value) {
    m_value->setText(value);
    // The label is read with its caption, as in "caption: 12", while the card keeps the caption as
    // its name and carries the bare value as its description.
    m_value->setAccessibleName(m_caption + QStringLiteral(": ") + value);
    setAccessibleDescription(value);
}

} // namespace rz
