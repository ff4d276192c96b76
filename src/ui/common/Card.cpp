#include "ui/common/Card.h"

#include "ui/common/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <utility>

namespace rz {

namespace {

// The control-point distance of the quarter circles in Qt's own rounded rectangle outline.
constexpr qreal kappa = 0.5522847498;

// The four corners of the outline QPainter::drawRoundedRect() fills for `r` with radius `radius`, each
// closed through the inner point of its corner square: the same curves, so the same coverage. One fill
// a corner, so each stays small (see fillInPieces).
void fillCorners(QPainter& p, const QRect& r, int radius, const QColor& color) {
    const qreal x1 = r.left(), y1 = r.top(), x2 = r.left() + r.width(), y2 = r.top() + r.height();
    const qreal rad = radius, k = (1 - kappa) * rad;
    // Each corner: where its curve starts, its two control points, where it ends, the square's inner point.
    const QPointF corners[4][5] = {
        {{x2 - rad, y1}, {x2 - k, y1}, {x2, y1 + k}, {x2, y1 + rad}, {x2 - rad, y1 + rad}},
        {{x2, y2 - rad}, {x2, y2 - k}, {x2 - k, y2}, {x2 - rad, y2}, {x2 - rad, y2 - rad}},
        {{x1 + rad, y2}, {x1 + k, y2}, {x1, y2 - k}, {x1, y2 - rad}, {x1 + rad, y2 - rad}},
        {{x1, y1 + rad}, {x1, y1 + k}, {x1 + k, y1}, {x1 + rad, y1}, {x1 + rad, y1 + rad}}};
    for (const auto& c : corners) {
        QPainterPath path(c[0]);
        path.cubicTo(c[1], c[2], c[3]);
        path.lineTo(c[4]);
        path.closeSubpath();
        p.fillPath(path, color);
    }
}

// The part of a rounded rectangle outside its corner squares: every pixel there is fully covered.
QRegion cross(const QRect& r, int radius) {
    return QRegion(r.adjusted(radius, 0, -radius, 0)) | QRegion(r.adjusted(0, radius, 0, -radius));
}

// Qt's raster engine splits a fill of 96 rows or more across its thread pool and waits for it; in
// pieces of 64 rows each is blended here, which is quicker than the hand-over.
void fillInPieces(QPainter& p, const QRegion& region, const QColor& color) {
    constexpr int rows = 64;
    // Whole pixels either way; without antialiasing a rectangle is one span a row.
    const bool antialiased = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& r : region)
        for (int y = r.top(); y <= r.bottom(); y += rows)
            p.fillRect(QRect(r.left(), y, r.width(), qMin(rows, r.bottom() + 1 - y)), color);
    p.setRenderHint(QPainter::Antialiasing, antialiased);
}

// Whether the painter maps whole logical pixels onto whole device pixels (a whole scale, no rotation).
bool wholePixels(const QPainter& p) {
    const QTransform t = p.deviceTransform();
    const auto whole = [](qreal v) { return qFuzzyIsNull(v - qRound(v)); };
    return t.type() <= QTransform::TxScale && qFuzzyCompare(t.m11(), t.m22()) && t.m11() >= 1 &&
           whole(t.m11()) && whole(t.dx()) && whole(t.dy());
}

} // namespace

Card::Card(QWidget* parent) : QFrame(parent) {
    setContentsMargins(shadowMargin, shadowMargin - 2, shadowMargin, shadowMargin + 2);
}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintCard(p, rect());
}

void Card::paintCard(QPainter& p, const QRect& rect) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRect body = rect.adjusted(shadowMargin, shadowMargin - 2, -shadowMargin, -shadowMargin);
    // A few widening, fading outlines under the card read as a soft shadow.
    const auto layer = [&](int i) {
        return std::pair{body.translated(0, 2).adjusted(-i, -i, i, i), Theme::cardRadius + i};
    };
    const auto shade = [](int i) { return QColor(0xB0, 0x6A, 0x3A, 5 + (shadowMargin - i) * 2); };
    // Qt shrinks the corners of a card smaller than two of them; such a card is drawn the plain way.
    const bool roomForCorners =
        body.width() >= 2 * Theme::cardRadius && body.height() >= 2 * Theme::cardRadius;
    if (roomForCorners && wholePixels(p)) {
        // The same pixels as the rounded rectangles below, drawn as corners and rectangles: each fill
        // stays small enough to be blended on this thread, and what the card's body covers is skipped.
        const QRegion covered = cross(body, Theme::cardRadius);
        for (int i = shadowMargin; i >= 1; --i) {
            const auto [outline, radius] = layer(i);
            fillCorners(p, outline, radius, shade(i));
            fillInPieces(p, cross(outline, radius) - covered, shade(i));
        }
        fillCorners(p, body, Theme::cardRadius, Theme::card);
        fillInPieces(p, covered, Theme::card);
        p.setBrush(Theme::card);
        return;
    }
    for (int i = shadowMargin; i >= 1; --i) {
        const auto [outline, radius] = layer(i);
        p.setBrush(shade(i));
        p.drawRoundedRect(QRectF(outline), radius, radius);
    }
    p.setBrush(Theme::card);
    p.drawRoundedRect(QRectF(body), Theme::cardRadius, Theme::cardRadius);
}

} // namespace rz
