/*
 * Builds paths in local units and paints them in the shared style. The path builders only return
 * geometry; shape, lineOnly and the small feature painters put it on a QPainter and restore the
 * painter's state afterwards, so calls can follow each other in any order without leaking pens,
 * brushes or clips. shape is the centre of it: it fills, adds a clipped highlight and hands the
 * outline to lineOnly. shape and eye read the painter's transform to keep the light on the same
 * side in mirrored drawings.
 */
#include "Ink.h"

#include <QTransform>
#include <cmath>

namespace rz::art {

// The colour is read as 0xRRGGBB and higher bits are ignored, so opacity comes from alpha alone:
// 0xe94b35 gives 233, 75, 53.
QColor rgb(unsigned int hex, int alpha) {
    return QColor(int((hex >> 16) & 0xff), int((hex >> 8) & 0xff), int(hex & 0xff), alpha);
}

// Screen y grows downwards, hence the minus before the cosine: length 36 at 90 degrees from (134,
// 128) gives (170, 128).
QPointF polar(QPointF origin, double length, double angle) {
    const double a = qDegreesToRadians(angle);
    return origin + QPointF(std::sin(a) * length, -std::cos(a) * length);
}

QPainterPath ellipse(QPointF centre, double rx, double ry, double rotation) {
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), rx, ry);
    QTransform t;
    // The rotation, though added last, acts first. The ellipse turns about its own centre and is
    // then moved into place.
    t.translate(centre.x(), centre.y());
    t.rotate(rotation);
    return t.map(path);
}

QPainterPath rect(const QRectF& r) {
    QPainterPath path;
    path.addRect(r);
    return path;
}

// A shape pointing along the angle from its base; the transform keeps each builder in one frame.
static QPainterPath alongAngle(const QPainterPath& upright, QPointF base, double angle) {
    QTransform t;
    t.translate(base.x(), base.y());
    t.rotate(angle);
    return t.map(upright);
}

// A closed shape pointed at its far end; the two pairs of factors set how full its sides are.
static QPainterPath pointedShape(QPointF base, double length, double width, double angle, double nearBulge,
                                 double farBulge, double nearAt) {
    // Built upright with its base at the origin and its tip at -length. The second curve mirrors
    // the first and ends where it began, which closes the path. The curves stay inside their
    // control points, so a leaf of width 24 comes out 22.5 wide.
    QPainterPath p;
    const double w = width / 2;
    p.moveTo(0, 0);
    p.cubicTo(w * nearBulge, -length * nearAt, w * farBulge, -length * 0.72, 0, -length);
    p.cubicTo(-w * farBulge, -length * 0.72, -w * nearBulge, -length * nearAt, 0, 0);
    return alongAngle(p, base, angle);
}

QPainterPath teardrop(QPointF base, double length, double width, double angle) {
    return pointedShape(base, length, width, angle, 1.3, 1.1, 0.15);
}

QPainterPath leaf(QPointF base, double length, double width, double angle) {
    return pointedShape(base, length, width, angle, 1.25, 1.25, 0.2);
}

QPainterPath flame(QPointF base, double width, double height, double lean) {
    // A rounded bottom and a tip that curls towards the lean.
    QPainterPath p;
    const double w = width / 2;
    // The lean shifts the tip sideways and leaves the bottom in place: height 28 with lean 0.2
    // moves it by about 2.5 units.
    const double tipX = lean * height * 0.45;
    p.moveTo(0, 0);
    p.cubicTo(w * 1.15, 0, w * 1.25, -height * 0.35, w * 0.55, -height * 0.62);
    p.cubicTo(w * 0.25, -height * 0.8, tipX + w * 0.2, -height * 0.85, tipX, -height);
    p.cubicTo(tipX - w * 0.5, -height * 0.82, -w * 0.9, -height * 0.7, -w * 1.0, -height * 0.42);
    p.cubicTo(-w * 1.3, -height * 0.18, -w * 0.9, 0, 0, 0);
    QTransform t;
    t.translate(base.x(), base.y());
    return t.map(p);
}

QPainterPath star(QPointF centre, double outer, double inner, int points, double rotation) {
    QPainterPath p;
    // Corners alternate between the outer and inner radius, 180 / points degrees apart: five
    // points give ten corners at steps of 36 degrees, starting with an outer one.
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const QPointF q = polar(centre, r, rotation + 180.0 * i / points);
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    p.closeSubpath();
    return p;
}

void shape(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& light, double line) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    if (light.isValid()) {
        // The highlight hugs the upper left of the shape on screen, whatever the drawing's mirroring.
        const QRectF b = path.boundingRect();
        // A negative horizontal scale marks a mirrored drawing. A turn beyond 90 degrees would
        // also make it negative, so rotations on the painter must stay below that.
        const bool mirrored = p.worldTransform().m11() < 0;
        const double cx = mirrored ? b.right() - b.width() * 0.33 : b.left() + b.width() * 0.33;
        // Intersecting keeps a clip that the caller has set.
        p.setClipPath(path, Qt::IntersectClip);
        p.setBrush(light);
        p.drawPath(ellipse(QPointF(cx, b.top() + b.height() * 0.27), b.width() * 0.24, b.height() * 0.16,
                           mirrored ? 35 : -35));
    }
    // The clip must be gone before the outline is drawn, as half of its width lies outside the
    // path. A line of 0 has to skip the outline, because Qt draws a zero-width pen one pixel wide.
    p.restore();
    if (line > 0)
        lineOnly(p, path, kOutline, line);
}

void lineOnly(QPainter& p, const QPainterPath& path, const QColor& colour, double width) {
    p.save();
    // Without this, a brush left on the painter would fill the area enclosed by an open curve.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

void dot(QPainter& p, QPointF centre, double radius, const QColor& colour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void eye(QPainter& p, QPointF centre, double rx, double ry, bool closed) {
    if (closed) {
        QPainterPath arc;
        arc.moveTo(centre + QPointF(-rx * 1.1, -ry * 0.1));
        arc.quadTo(centre + QPointF(0, ry * 0.75), centre + QPointF(rx * 1.1, -ry * 0.1));
        // The floor of 3 units keeps the lid visible on small eyes; it applies when rx is below
        // about 6.7.
        lineOnly(p, arc, kOutline, std::max(3.0, rx * 0.45));
        return;
    }
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x2a1b22));
    p.drawEllipse(centre, rx, ry);
    const bool mirrored = p.worldTransform().m11() < 0;
    // The larger catch-light goes to the left as seen on screen, the smaller one to the opposite
    // lower side.
    const double side = mirrored ? 1 : -1;
    p.setBrush(Qt::white);
    p.drawEllipse(centre + QPointF(side * rx * 0.3, -ry * 0.38), rx * 0.46, rx * 0.46);
    p.drawEllipse(centre + QPointF(-side * rx * 0.35, ry * 0.42), rx * 0.2, rx * 0.2);
    p.restore();
}

void blush(QPainter& p, QPointF centre, double rx) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xff7f8e, 110));
    p.drawEllipse(centre, rx, rx * 0.55);
    p.restore();
}

void sparkle(QPainter& p, QPointF centre, double size, const QColor& colour) {
    QPainterPath s;
    // Four curves join the tips with the centre as control point, which pulls the sides inwards:
    // for size 6 a side passes 1.5 units from the centre on both axes.
    s.moveTo(centre + QPointF(0, -size));
    s.quadTo(centre, centre + QPointF(size, 0));
    s.quadTo(centre, centre + QPointF(0, size));
    s.quadTo(centre, centre + QPointF(-size, 0));
    s.quadTo(centre, centre + QPointF(0, -size));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(s);
    p.restore();
}

} // namespace rz::art
