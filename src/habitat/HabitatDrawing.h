#pragma once

#include "habitat/PetAiProfile.h"

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <array>
#include <vector>

namespace rz {

// The geometry of the unit's drawings, as pure functions the scene paints. Coordinates are local to
// the drawing's node.

// Shadow: a filled ellipse of 24 points around offset, black at opacity 0.322; empty when either size
// component is 0 or less.
inline constexpr int SHADOW_SEGMENTS = 24;
inline constexpr double SHADOW_OPACITY = 0.322;
QPolygonF shadow_polygon(QPointF size, QPointF offset);

// Sleep effect: three "z" glyphs rising 18 px over a period of 1.6 s, fading from 0.9 to 0.25.
inline constexpr double SLEEP_PERIOD = 1.6;
inline constexpr double SLEEP_RISE = 18.0;
inline constexpr double SLEEP_SPACING = 12.0;
inline constexpr int SLEEP_FONT_SIZE = 24;
struct SleepGlyph {
    QPointF position; // the glyph's baseline origin
    double opacity;
    int font_size;
};
// The clock t moved on by dt and wrapped into [0, 1.6).
double advance_sleep_clock(double t, double dt);
std::array<SleepGlyph, 3> sleep_glyphs(double t, int font_size = SLEEP_FONT_SIZE);

// WorldLabel: lines from the top down; the last baseline sits on the label's position. Each line is
// centred horizontally in a box `width` wide starting at x = -width / 2.
struct LabelLine {
    QString text;
    double baseline_y;
    double box_x;
    double box_width;
};
inline constexpr double LABEL_WIDTH = 100.0;
inline constexpr double LABEL_LINE_SPACING = 2.0;
std::vector<LabelLine> label_layout(const QString& text, int font_size, double width = LABEL_WIDTH,
                                    double line_spacing = LABEL_LINE_SPACING);

// SelectionRing: an outline when selected, a filled disc otherwise, in the colour of the unit's state.
struct RingLook {
    QColor color;
    double opacity;
    bool filled;
    double radius = 50.0;
    int segments = 48;
    double line_width = 6.0;
};
RingLook ring_look(UnitState mode, bool selected);

} // namespace rz
