// The floor: the least a Qt Widgets window of the main window's size can do to show a 200 × 200 ring.
// With --animate it repaints the ring at 60 frames per second (what a blinking, bouncing clock costs
// when every frame is drawn). With --habitat it blits one full-window picture at 60 frames per second
// (what a garden costs that is redrawn whole every frame). With --exit-after-paint it ends right after
// its first paint (start-up timings of the whole process). With --typeface it also draws a heading and a
// line of Chinese text in the app's typeface (Noto Sans CJK SC, bold and regular) and the time in bold:
// the least a window whose texts are Chinese must load (the floor for start-up time and memory).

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
    bool typeface = false;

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
        if (typeface) {
            QFont face(QStringLiteral("Noto Sans CJK SC"));
            face.setPixelSize(40);
            face.setBold(true);
            p.setFont(face);
            p.drawText(QRectF(20, 20, 600, 60), QStringLiteral("专注计时 今日回顾 宠物图鉴 宠物家园 设置"));
            face.setBold(false);
            face.setPixelSize(14);
            p.setFont(face);
            p.drawText(QRectF(20, 90, 900, 40),
                       QStringLiteral(
                           "完成 40 次番茄后将升级为第2级。今日完成的番茄钟 专注中 提前完成 打断 记录想法"));
        }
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
    const bool exitAfterPaint = app.arguments().contains(QStringLiteral("--exit-after-paint"));
    if (app.arguments().contains(QStringLiteral("--habitat"))) {
        PictureWindow picture;
        FirstPaintProbe probe(exitAfterPaint);
        picture.installEventFilter(&probe);
        QTimer frames;
        QObject::connect(&frames, &QTimer::timeout, &picture, [&] { picture.update(); });
        frames.start(16);
        picture.show();
        return app.exec();
    }
    RingWindow window;
    window.typeface = app.arguments().contains(QStringLiteral("--typeface"));
    FirstPaintProbe probe(exitAfterPaint);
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
