/*
 * Draws the timer ring with its time texts and decides when a redraw is worth it. setDisplay boils
 * a TimerDisplay down to the values that drawing needs, compares them with those kept from the
 * last accepted call and returns early when they match; paintEvent then works from the kept values
 * and the scale. msToNextChange, blinkDimmed and bounceOffsetAt depend on their arguments alone,
 * so a caller can work out when the next setDisplay is due.
 */
#include "ui/timer/RingBlock.h"

#include "ui/common/Theme.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace rz {

RingBlock::RingBlock(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ringBlock"));
    setAccessibleName(clockAccessibleName(tr("专注计时"), TimerDisplay{}));
    setFixedSize(200, 200 + topRoom + bottomRoom);
    // It paints its own card-white background, so a frame never repaints the card behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

qint64 RingBlock::msToNextChange(const RunningSessionView& s, qint64 nowMs, qreal dpr) {
    const qint64 second = s.msToNextSecond(nowMs);
    const qint64 arc = s.msToNextArcStep(nowMs, arcSteps(dpr));
    // Nothing left to the second means no wait, whatever the arc says. An arc step of 0 or less is
    // ignored: 400 ms to the second and 250 ms to the arc give 250, but an arc of 0 gives 400.
    if (second <= 0)
        return 0;
    return arc > 0 ? std::min(second, arc) : second;
}

bool RingBlock::blinkDimmed(qint64 ms) {
    return ms >= 0 && (ms % 800) >= 400;
}

// Three eased legs that meet without a jump: 0 to -6, -6 to 4, then 4 back to 0, negative being
// up. At 450 ms t is 0.5, the second leg is two thirds done, ease gives about 0.78 and the offset
// is about 1.8.
double RingBlock::bounceOffsetAt(qint64 ms) {
    if (ms < 0)
        return 0;
    const double t = double(ms % 900) / 900.0;
    auto ease = [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; };
    if (t < 0.3)
        return -6 * ease(t / 0.3);
    if (t < 0.6)
        return -6 + 10 * ease((t - 0.3) / 0.3);
    return 4 - 4 * ease((t - 0.6) / 0.4);
}

void RingBlock::setDisplay(const TimerDisplay& d, qint64 msIntoOverdue) {
    const bool overdue = d.phase == TimerPhase::Overdue && !d.restoring;
    const QString overtime = overdue && d.overtimeText ? *d.overtimeText : QString();
    const bool dim = overdue && blinkDimmed(msIntoOverdue);
    // Whole pixels of bounce and whole device pixels of arc are the smallest changes worth a frame.
    const double offset = overdue ? std::round(bounceOffsetAt(msIntoOverdue)) : 0;
    const double progress = d.restoring ? 0 : d.progress;
    const long units = std::lround(progress * arcSteps(arcPixelRatio()));
    if (d.mainText == m_main && overtime == m_overtime && overdue == m_overdue && dim == m_dim &&
        offset == m_offset && units == m_arcUnits)
        return;
    // Read on demand; the name changes (and is announced) only with the phase.
    setAccessibleDescription(clockAccessibleDescription(d));
    setAccessibleName(clockAccessibleName(tr("专注计时"), d));
    m_main = d.mainText;
    m_overtime = overtime;
    m_overdue = overdue;
    m_dim = dim;
    m_offset = offset;
    m_progress = progress;
    m_arcUnits = units;
    ++m_repaints;
    update();
}

void RingBlock::setFaceScale(double scale) {
    if (scale == m_scale)
        return;
    m_scale = scale;
    setFixedSize(qRound(200 * scale), qRound((200 + topRoom + bottomRoom) * scale));
    // The step count depends on the scale. Without the recount, the next setDisplay with unchanged
    // progress would see a difference and repaint for nothing.
    m_arcUnits = std::lround(m_progress * arcSteps(arcPixelRatio()));
    update();
}

void RingBlock::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::card);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(m_scale, m_scale);
    // Runs after the scaling, so the offset is in design pixels. An offset of -6 puts the 200 px
    // square at 0 and one of 4 puts it at 10, which just fits the widget's height of 210.
    p.translate(0, topRoom + m_offset);
    const double r = timer::RING_RADIUS;
    const QRectF circle(100 - r, 100 - r, 2 * r, 2 * r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Theme::track, 12));
    p.drawEllipse(circle);
    if (m_progress > 0) {
        QPen arc(Theme::brand, 12);
        arc.setCapStyle(Qt::RoundCap);
        p.setPen(arc);
        // Angles are in sixteenths of a degree and a negative span runs clockwise: progress 0.25
        // gives -1440, a quarter turn.
        if (m_progress >= 1)
            p.drawEllipse(circle);
        else // From 12 o'clock, clockwise.
            p.drawArc(circle, 90 * 16, -qRound(m_progress * 360 * 16));
    }
    QColor mainColor = m_overdue ? Theme::alert : Theme::text;
    if (m_dim)
        mainColor.setAlphaF(0.35);
    p.setPen(mainColor);
    // "25:00" has five characters and keeps the large font; "1:05:00" has seven and takes the
    // smaller one.
    p.setFont(Theme::font(m_main.size() > 5 ? 38 : 44, QFont::Bold));
    const QRectF mainBox = m_overtime.isEmpty() ? QRectF(0, 70, 200, 60) : QRectF(0, 58, 200, 60);
    p.drawText(mainBox, Qt::AlignCenter, m_main);
    if (!m_overtime.isEmpty()) {
        p.setPen(Theme::alert);
        p.setFont(Theme::font(18, QFont::DemiBold));
        p.drawText(QRectF(0, 114, 200, 28), Qt::AlignCenter, m_overtime);
    }
}

} // namespace rz
