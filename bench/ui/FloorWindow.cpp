// The floor: the least a Qt Widgets window of the main window's size can do to show a 200 × 200 ring.
// With --animate it repaints the ring at 60 frames per second (what a blinking, bouncing clock costs
// when every frame is drawn).

#include "FirstPaint.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class RingWindow : public QWidget {
public:
    RingWindow() { resize(1280, 860); }
    int frame = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFF, 0xF3, 0xE3));
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(width() / 2.0 - 100 + 12, height() / 2.0 - 100 + 12 + (frame % 10), 176, 176);
        p.setPen(QPen(QColor(0xF6, 0xE1, 0xCB), 12));
        p.drawEllipse(box);
        QPen arc(QColor(0xE9, 0x4B, 0x35), 12);
        arc.setCapStyle(Qt::RoundCap);
        p.setPen(arc);
        p.drawArc(box, 90 * 16, -120 * 16);
        p.setPen(QColor(0x3A, 0x2A, 0x22));
        p.drawText(box, Qt::AlignCenter, QStringLiteral("16:40"));
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    RingWindow window;
    FirstPaintProbe probe;
    window.installEventFilter(&probe);
    QTimer animate;
    if (app.arguments().contains(QStringLiteral("--animate"))) {
        QObject::connect(&animate, &QTimer::timeout, &window, [&] {
            ++window.frame;
            window.update(QRect(window.width() / 2 - 110, window.height() / 2 - 110, 220, 240));
        });
        animate.start(16);
    }
    window.show();
    return app.exec();
}
