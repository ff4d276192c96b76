/*
 * Draws a rounded rectangle through one shared function, called directly with a painter or by a
 * widget that paints itself with it.
 */
#include "ui/common/RoundedPanel.h"

#include <QPainter>

namespace rz {

// The painter keeps the antialiasing, pen and brush set here after the call.
void paintRoundedPanel(QPainter& p, const QRectF& r, qreal radius, const QColor& fill, const QPen& outline) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(outline);
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

RoundedPanel::RoundedPanel(QWidget* parent, const QColor& fill, qreal radius, qreal inset)
    : QWidget(parent), m_fill(fill), m_radius(radius), m_inset(inset) {}

void RoundedPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintRoundedPanel(p, QRectF(rect()).adjusted(m_inset, m_inset, -m_inset, -m_inset), m_radius, m_fill);
}

} // namespace rz
