#pragma once

#include "ui/timer/TimerModel.h"

#include <QString>
#include <QWidget>

namespace rz {

// The 200 × 200 progress ring with the time texts over its centre. While overdue the time blinks and the
// whole block bounces; both are drawn inside the widget, so nothing around it is laid out again. It
// repaints only when something visible changes (a device pixel of arc, a text, the blink, the bounce).
class RingBlock : public QWidget {
    Q_OBJECT
public:
    explicit RingBlock(QWidget* parent = nullptr);

    // The display at one instant; msIntoOverdue drives the blink and the bounce.
    void setDisplay(const TimerDisplay& display, qint64 msIntoOverdue);
    // Draws the whole block `scale` times its 200 × 200 size (1 on windows up to 1280 × 860).
    void setFaceScale(double scale);
    double faceScale() const { return m_scale; }
    // Device pixels per design pixel of the ring: what the arc's steps are counted in.
    qreal arcPixelRatio() const { return devicePixelRatioF() * m_scale; }
    const QString& mainText() const { return m_main; }
    // The overtime exactly as drawn below the time ("01:15"), empty unless overdue.
    const QString& overtimeText() const { return m_overtime; }
    bool isDimmed() const { return m_dim; }
    double bounceOffset() const { return m_offset; }
    int repaintRequests() const { return m_repaints; }

    // The steps the arc is drawn in between two seconds: whole device pixels of the circumference.
    // Every repaint (each second shown) draws the arc at the exact progress, so the end never lags
    // by a pixel; a 25-minute ring then wakes about 1.4 times a second at 1x.
    static double arcSteps(qreal devicePixelRatio) { return timer::RING_CIRCUMFERENCE * devicePixelRatio; }
    // How long the face looks the same from `nowMs`: to the next second shown or the next arc step;
    // 0 while overdue, where the blink and the bounce move every frame.
    static qint64 msToNextChange(const RunningSessionView& session, qint64 nowMs, qreal devicePixelRatio);

    // The blink (0.8 s: on, then 35 %) and the bounce (0.9 s: 6 px up at 30 %, 4 px down at 60 %).
    static bool blinkDimmed(qint64 msIntoOverdue);
    static double bounceOffsetAt(qint64 msIntoOverdue);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int topRoom = 6;
    static constexpr int bottomRoom = 4;

    QString m_main = QStringLiteral("--:--");
    QString m_overtime;
    bool m_overdue = false;
    bool m_dim = false;
    double m_progress = 0;
    long m_arcUnits = 0;
    double m_offset = 0;
    double m_scale = 1.0;
    int m_repaints = 0;
};

} // namespace rz
