/*
 * Shows progress as a rounded track with a fill that glides to each new value. setPercent updates
 * the integer value of QProgressBar at once and sends the animation after it; each animation step
 * stores the drawn fraction in m_shown and asks for a repaint, and paintEvent reads only that
 * fraction.
 */
#include "ui/common/EasingBar.h"

#include "ui/common/Theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace rz {

EasingBar::EasingBar(QWidget* parent, int thickness) : QProgressBar(parent), m_fill(Theme::brand) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
    setFixedHeight(thickness);
    m_anim = new QVariantAnimation(this);
    m_anim->setDuration(250);
    m_anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toDouble();
        update();
    });
}

bool EasingBar::easing() const {
    return m_anim->state() == QAbstractAnimation::Running;
}

void EasingBar::setFillColor(const QColor& color) {
    m_fill = color;
    update();
}

void EasingBar::setPercent(double percent) {
    const double target = qBound(0.0, percent, 100.0) / 100.0;
    // The integer value is rounded while the fill keeps the exact fraction: 33.4 reports 33 but
    // fills to 0.334.
    setValue(qRound(target * 100));
    // Reloads repeat the same value; only a change moves the bar.
    if (m_anim->state() == QAbstractAnimation::Running ? m_anim->endValue().toDouble() == target
                                                       : m_shown == target)
        return;
    if (!isVisible()) {
        // Nothing to watch: jump, so a bar first shown later does not animate from a stale width.
        m_anim->stop();
        m_shown = target;
        return;
    }
    m_anim->stop();
    // Starts from the width now drawn, so a change in mid-flight does not jump: at 0.3 on the way
    // to 0.5, a call with 80 runs from 0.3 to 0.8.
    m_anim->setStartValue(m_shown);
    m_anim->setEndValue(target);
    m_anim->start();
}

void EasingBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r(rect());
    const qreal radius = r.height() / 2;
    p.setBrush(Theme::track);
    p.drawRoundedRect(r, radius, radius);
    if (m_shown > 0) {
        p.setBrush(m_fill);
        // A fill narrower than its height could not hold both round ends, so 1% of a bar 200 wide
        // and 8 high is drawn 8 wide, not 2.
        p.drawRoundedRect(QRectF(0, 0, qMax(r.height(), r.width() * m_shown), r.height()), radius, radius);
    }
}

} // namespace rz
