#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

// Drawing helpers shared by every picture: the house style is a dark outline, a flat colour and one
// highlight towards the top left of the picture.
namespace rz::art {

inline const QColor kOutline(0x3b, 0x27, 0x2c);
inline constexpr double kLine = 5.0;

QColor rgb(unsigned int hex, int alpha = 255);

// Shapes in local units; angles in degrees, 0 pointing up, positive turning clockwise.
QPainterPath ellipse(QPointF centre, double rx, double ry, double rotation = 0);
QPainterPath rect(const QRectF& r);
QPainterPath teardrop(QPointF base, double length, double width, double angle);
QPainterPath leaf(QPointF base, double length, double width, double angle);
QPainterPath flame(QPointF base, double width, double height, double lean);
QPainterPath star(QPointF centre, double outer, double inner, int points = 5, double rotation = 0);
QPointF polar(QPointF origin, double length, double angle);

// Fills a shape with its colour and outline; the highlight, when valid, sits towards the top left
// of the picture as seen on screen, also in mirrored drawings.
void shape(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& light = QColor(),
           double line = kLine);
void lineOnly(QPainter& p, const QPainterPath& path, const QColor& colour, double width);
void dot(QPainter& p, QPointF centre, double radius, const QColor& colour);

// A chibi eye: a tall dark oval with two catch-lights, or a closed sleepy curve.
void eye(QPainter& p, QPointF centre, double rx, double ry, bool closed);
void blush(QPainter& p, QPointF centre, double rx);
void sparkle(QPainter& p, QPointF centre, double size, const QColor& colour);

} // namespace rz::art
