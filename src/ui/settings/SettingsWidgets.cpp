/*
 * Draws the clickable cards and rows, the icon badges and the bar ornament used on settings cards.
 * KeyButton supplies the shared keyboard behaviour, and CardButton and ValueRow build on it,
 * adding their own size hints and painting. Both derive their look afresh in paintEvent from
 * focus, hover and, for the row, the pressed state, so no separate style state has to be kept in
 * step. Clicks reach the owner through the usual QAbstractButton signals.
 */
#include "ui/settings/SettingsWidgets.h"

#include "ui/common/Accessibility.h"
#include "ui/common/Card.h"
#include "ui/common/Hover.h"
#include "ui/common/Icons.h"
#include "ui/common/RoundedPanel.h"
#include "ui/common/Theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>

namespace rz {

void KeyButton::keyPressEvent(QKeyEvent* event) {
    // Auto-repeated presses go to the base class instead, so holding Enter does not start a new
    // click with every repeat.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

KeyButton::KeyButton(QWidget* parent) : QAbstractButton(parent) {
    FocusRing::track();
    Hover::repaintOnHover(this);
}

CardButton::CardButton(QWidget* parent) : KeyButton(parent) {
    // As tall as its neighbours in the row, like a plain card.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The left, top and right margins match the body rectangle in paintEvent; change them
    // together, or the contents drift against the focus ring and hover outline.
    setContentsMargins(Card::shadowMargin, Card::shadowMargin - 2, Card::shadowMargin,
                       Card::shadowMargin + 2);
}

QSize CardButton::sizeHint() const {
    return layout() ? layout()->sizeHint() : QSize(200, 200);
}

QSize CardButton::minimumSizeHint() const {
    return layout() ? layout()->minimumSize() : QSize(100, 100);
}

void CardButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Card::paintCard(p, rect());
    const QRectF body = QRectF(rect()).adjusted(Card::shadowMargin, Card::shadowMargin - 2,
                                                -Card::shadowMargin, -Card::shadowMargin);
    if (FocusRing::visible(this)) {
        FocusRing::paint(p, body, Theme::cardRadius);
    } else if (underMouse()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Theme::border, 2));
        // A 2 px pen straddles its path, so the 1 px inset keeps the whole stroke inside the body;
        // the radius shrinks by the same 1 px to follow the corner.
        p.drawRoundedRect(body.adjusted(1, 1, -1, -1), Theme::cardRadius - 1, Theme::cardRadius - 1);
    }
}

ValueRow::ValueRow(const QString& label, QWidget* parent) : KeyButton(parent), m_label(label) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(Theme::font(15));
    setMinimumHeight(50);
}

// The joined text is never painted: paintEvent draws label and value separately. Assistive
// technology gets the label as the name and the value as the description.
void ValueRow::setValue(const QString& value) {
    m_value = value;
    setText(m_label + QStringLiteral(" ") + value);
    setAccessibleName(m_label);
    setAccessibleDescription(value);
    update();
}

QSize ValueRow::sizeHint() const {
    const QFontMetrics fm(font());
    // Of the 72 px, 50 are fixed: insets of 16 and 14, the 16 px chevron and its 4 px gap. The
    // other 22 part label and value, and also absorb the value being painted in bold but measured
    // here in the regular face.
    return {fm.horizontalAdvance(m_label + m_value) + 72, 50};
}

void ValueRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintRoundedPanel(p, QRectF(rect()).adjusted(1, 1, -1, -1), 14,
                      underMouse() || isDown() ? Theme::background.darker(103) : Theme::background);
    if (FocusRing::visible(this))
        FocusRing::paint(p, QRectF(rect()), 15);
    const QRect inner = rect().adjusted(16, 0, -14, 0);
    p.setFont(font());
    p.setPen(Theme::text);
    p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, m_label);
    QFont bold = Theme::font(15, QFont::Bold);
    p.setFont(bold);
    p.setPen(Theme::brand);
    const int chevron = 16;
    p.drawText(inner.adjusted(0, 0, -chevron - 4, 0), Qt::AlignRight | Qt::AlignVCenter, m_value);
    p.drawPixmap(
        QPointF(inner.right() - chevron, (height() - chevron) / 2.0),
        Icons::pixmap(QStringLiteral("arrow-right-s-line"), chevron, Theme::mutedText, devicePixelRatioF()));
}

QLabel* makeBadge(const QString& icon, const QColor& color, QWidget* parent) {
    auto* badge = new QLabel(parent);
    const int box = 42;
    const qreal dpr = parent ? parent->devicePixelRatioF() : 1.0;
    // Allocated in device pixels but drawn in logical ones: at ratio 2 the pixmap is 84 pixels
    // wide and still shows as 42.
    QPixmap pm(QSize(box, box) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QColor tint = color;
    tint.setAlpha(36);
    paintRoundedPanel(p, QRectF(0, 0, box, box), 12, tint);
    p.drawPixmap(QPointF((box - 24) / 2.0, (box - 24) / 2.0), Icons::pixmap(icon, 24, color, dpr));
    // The painter must let go of the pixmap before the label takes it.
    p.end();
    badge->setPixmap(pm);
    badge->setFixedSize(box, box);
    return badge;
}

BarDecoration::BarDecoration(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(72);
    // Presses fall through to the widget beneath, so the bars leave no dead area on a clickable
    // card.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BarDecoration::paintEvent(QPaintEvent*) {
    struct Bar {
        qreal height;
        QColor color;
    };
    static const Bar bars[] = {{0.60, QColor(0xD7, 0xBF, 0xA0)},
                               {0.80, QColor(0x5B, 0x8E, 0x55)},
                               {0.45, QColor(0xE9, 0x54, 0x3F)},
                               {0.90, QColor(0xC8, 0x61, 0x41)}};
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal gap = 12;
    // Four bars and three gaps share the width: at 160 px each bar gets (160 - 36) / 4 = 31. From
    // 180 px on the 36 px cap holds and the spare room stays at the right.
    const qreal width = qMin<qreal>(36, (this->width() - gap * 3) / 4);
    qreal x = 0;
    for (const Bar& bar : bars) {
        const qreal h = height() * bar.height;
        p.setBrush(bar.color);
        p.drawRoundedRect(QRectF(x, height() - h, width, h), 6, 6);
        x += width + gap;
    }
}

} // namespace rz
