#include "ui/common/Card.h"

#include "ui/common/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace rz {

Card::Card(QWidget* parent) : QFrame(parent) {
    setContentsMargins(shadowMargin, shadowMargin - 2, shadowMargin, shadowMargin + 2);
}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintCard(p, rect());
}

void Card::paintCard(QPainter& p, const QRect& rect) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect).adjusted(shadowMargin, shadowMargin - 2, -shadowMargin, -shadowMargin);
    // A few widening, fading outlines under the card read as a soft shadow.
    p.setPen(Qt::NoPen);
    for (int i = shadowMargin; i >= 1; --i) {
        QColor c(0xB0, 0x6A, 0x3A, 5 + (shadowMargin - i) * 2);
        p.setBrush(c);
        p.drawRoundedRect(body.translated(0, 2).adjusted(-i, -i, i, i), Theme::cardRadius + i,
                          Theme::cardRadius + i);
    }
    p.setBrush(Theme::card);
    p.drawRoundedRect(body, Theme::cardRadius, Theme::cardRadius);
}

} // namespace rz
