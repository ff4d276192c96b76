// The floor: the least a Qt Widgets window of the main window's size can do to show a 200 × 200 ring.
// With --animate it repaints the ring at 60 frames per second (what a blinking, bouncing clock costs
// when every frame is drawn). With --habitat it blits one full-window picture at 60 frames per second
// (what a garden costs that is redrawn whole every frame).

#include "FirstPaint.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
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

class PictureWindow : public QWidget {
public:
    PictureWindow() {
        resize(1280, 860);
        setAttribute(Qt::WA_OpaquePaintEvent);
        QLinearGradient sky(0, 0, 1280, 860);
        sky.setColorAt(0, QColor(0x8C, 0xB8, 0x6A));
        sky.setColorAt(1, QColor(0x5B, 0x8E, 0x55));
        m_picture.fill(Qt::black);
        QPainter p(&m_picture);
        p.fillRect(m_picture.rect(), sky);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture{1280, 860};
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--habitat"))) {
        PictureWindow picture;
        FirstPaintProbe probe;
        picture.installEventFilter(&probe);
        QTimer frames;
        QObject::connect(&frames, &QTimer::timeout, &picture, [&] { picture.update(); });
        frames.start(16);
        picture.show();
        return app.exec();
    }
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
