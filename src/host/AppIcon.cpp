#include "host/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace rz::AppIcon {

namespace {

// Drawn in a 32-unit square; `inset` shrinks the whole picture towards the centre.
QImage render(qreal inset) {
    QImage image(size, size, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal scale = (size - 2 * inset) / size;
    p.translate(inset, inset);
    p.scale(scale, scale);

    const QColor outline(0x4A, 0x30, 0x24);
    // Pale green rounded square.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD8, 0xF0, 0xD0));
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 7, 7);

    // The house, back right.
    QPainterPath roof;
    roof.moveTo(19, 12);
    roof.lineTo(25, 7);
    roof.lineTo(31, 12);
    roof.closeSubpath();
    p.setPen(QPen(outline, 0.8));
    p.setBrush(QColor(0xB5, 0x6A, 0x4A));
    p.drawPath(roof);
    p.setBrush(QColor(0xFF, 0xF3, 0xE3));
    p.drawRect(QRectF(20.5, 12, 9, 7));
    p.setBrush(QColor(0x8A, 0x5A, 0x3C));
    p.drawRect(QRectF(24, 15, 2.5, 4));

    // The tomato with its clock face.
    p.setBrush(QColor(0xE9, 0x4B, 0x35));
    p.drawEllipse(QRectF(3, 9, 19, 18));
    p.setBrush(QColor(0x5B, 0x8E, 0x55));
    QPainterPath leaves;
    leaves.moveTo(12.5, 10.5);
    leaves.lineTo(8.5, 7.5);
    leaves.lineTo(11.5, 9);
    leaves.lineTo(12.5, 5.5);
    leaves.lineTo(13.5, 9);
    leaves.lineTo(16.5, 7.5);
    leaves.closeSubpath();
    p.drawPath(leaves);
    p.setBrush(QColor(0xFF, 0xFA, 0xF2));
    p.drawEllipse(QRectF(7.5, 13, 10, 10));
    p.setPen(QPen(outline, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 18), QPointF(12.5, 14.8));
    p.drawLine(QPointF(12.5, 18), QPointF(15, 19.2));

    // The small chick, front right.
    p.setPen(QPen(outline, 0.8));
    p.setBrush(QColor(0xFF, 0xD3, 0x4E));
    p.drawEllipse(QRectF(19, 19, 10, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    p.drawEllipse(QRectF(25.2, 21.6, 1.4, 1.4));
    p.setBrush(QColor(0xF2, 0x8C, 0x28));
    QPainterPath beak;
    beak.moveTo(28.6, 23);
    beak.lineTo(30.8, 23.8);
    beak.lineTo(28.6, 24.6);
    beak.closeSubpath();
    p.drawPath(beak);
    p.end();
    return image;
}

} // namespace

QImage trayPixels() {
    static const QImage image = render(0);
    return image;
}

QImage windowPixels() {
    static const QImage image = render(1);
    return image;
}

QIcon trayIcon() {
    return QIcon(QPixmap::fromImage(trayPixels()));
}

QIcon windowIcon() {
    return QIcon(QPixmap::fromImage(windowPixels()));
}

} // namespace rz::AppIcon
