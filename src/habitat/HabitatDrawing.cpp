/*
 * Computes shapes, positions and colours for the unit's drawings without painting or keeping
 * state. The caller holds the sleep clock, advances it and passes it on to get the glyphs of that
 * moment.
 */
#include "habitat/HabitatDrawing.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace rz {

QPolygonF shadow_polygon(QPointF size, QPointF offset) {
    QPolygonF polygon;
    // Written as a negated comparison so that NaN also gives an empty polygon.
    if (!(size.x() > 0) || !(size.y() > 0))
        return polygon;
    polygon.reserve(SHADOW_SEGMENTS);
    for (int i = 0; i < SHADOW_SEGMENTS; ++i) {
        const double a = 2 * std::numbers::pi * i / SHADOW_SEGMENTS;
        // size is the full width and height, hence the halves: size (40, 20) gives (20, 0) for
        // point 0 and (0, 10) for point 6, before offset.
        polygon << offset + QPointF(std::cos(a) * size.x() / 2, std::sin(a) * size.y() / 2);
    }
    return polygon;
}

double advance_sleep_clock(double t, double dt) {
    double next = std::fmod(t + dt, SLEEP_PERIOD);
    if (!std::isfinite(next))
        return 0.0;
    // fmod keeps the sign of its first argument: 0.1 moved by -0.3 gives -0.2, which becomes 1.4.
    // For a tiny negative value the sum can round to the period itself, so the return maps that to
    // 0.
    if (next < 0)
        next += SLEEP_PERIOD;
    return next >= SLEEP_PERIOD ? 0.0 : next;
}

std::array<SleepGlyph, 3> sleep_glyphs(double t, int font_size) {
    std::array<SleepGlyph, 3> glyphs{};
    for (int i = 0; i < 3; ++i) {
        // Each glyph runs 0.18 of a period ahead of the one before: at t = 0.8 the phases are 0.5,
        // 0.68 and 0.86, and the first glyph's opacity is 0.575.
        const double p = std::fmod(t / SLEEP_PERIOD + 0.18 * i, 1.0);
        const double sway = std::sin(4 * t + i) * 1.4;
        glyphs[static_cast<size_t>(i)] = {QPointF(SLEEP_SPACING * i + sway, -SLEEP_RISE * p - 7.0 * i),
                                          0.25 + (1 - p) * 0.65, font_size + 2 * i};
    }
    return glyphs;
}

std::vector<LabelLine> label_layout(const QString& text, int font_size, double width, double line_spacing) {
    std::vector<LabelLine> lines;
    if (font_size <= 0)
        return lines;
    QStringList parts = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return lines;
    const int n = static_cast<int>(parts.size());
    const double height = n * font_size + std::max(0.0, (n - 1) * line_spacing);
    // Two lines at size 20 with spacing 2 are 42 high, so the baselines are -22 and 0. Empty lines
    // were skipped and take no height.
    double baseline = -height + font_size;
    for (const QString& part : parts) {
        lines.push_back({part, baseline, -width / 2, width});
        baseline += font_size + line_spacing;
    }
    return lines;
}

RingLook ring_look(UnitState mode, bool selected) {
    QColor color;
    switch (mode) {
    case UnitState::IDLE:
        color = QColor::fromRgbF(0.2f, 0.95f, 0.45f);
        break;
    case UnitState::WALK:
        color = QColor::fromRgbF(0.95f, 0.2f, 0.2f);
        break;
    case UnitState::SLEEP:
        color = QColor::fromRgbF(0.3f, 0.5f, 0.95f);
        break;
    }
    return {color, selected ? 0.95 : 0.6, !selected};
}

} // namespace rz
