/*
 * Paints three emoji as vector pictures, either into a caller's painter or as a small widget.
 * paintEmoji maps a 64-unit square onto the target box, lays an optional coloured disc and hands
 * over to one painter function per emoji. Those functions change pen and brush without putting
 * them back, so they rely on the save and restore around them in paintEmoji. EmojiPicture holds
 * its choice of emoji and backdrop and repeats that call over its whole rectangle at each paint
 * event.
 */
#include "ui/common/DrawnEmoji.h"

#include "ui/common/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace rz {

namespace {

// Each picture is drawn in a 64 × 64 space and scaled to its box.
void paintEgg(QPainter& p) {
    QPainterPath egg;
    egg.moveTo(32, 10);
    egg.cubicTo(44, 10, 50, 30, 50, 38);
    egg.cubicTo(50, 49, 42, 56, 32, 56);
    egg.cubicTo(22, 56, 14, 49, 14, 38);
    egg.cubicTo(14, 30, 20, 10, 32, 10);
    // Pen widths are in the 64-unit space too, so outlines scale with the picture: in a 32-pixel
    // box this 1.8 becomes 0.9 pixels.
    p.setPen(QPen(QColor(0xB9, 0x86, 0x4E), 1.8));
    p.setBrush(QColor(0xFF, 0xF2, 0xD6));
    p.drawPath(egg);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xC9, 0x8F));
    p.drawEllipse(QPointF(26, 40), 3.2, 2.6);
    p.drawEllipse(QPointF(38, 30), 2.6, 2.2);
    p.drawEllipse(QPointF(39, 46), 2.2, 1.8);
    // Light from the top left.
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(25, 25), 3.2, 5.2);
}

void paintPopper(QPainter& p) {
    // The cone from the lower left, confetti flying to the upper right.
    const QPointF cone[] = {{14, 52}, {24, 26}, {40, 42}};
    p.setBrush(QColor(0xF5, 0xA6, 0x23));
    p.setPen(QPen(QColor(0xC9, 0x74, 0x12), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(cone, 3);
    p.setPen(Qt::NoPen);
    const struct {
        QPointF at;
        QColor color;
    } dots[] = {{{38, 16}, Theme::brand},
                {{48, 24}, QColor(0x4F, 0x9D, 0xDE)},
                {{44, 34}, Theme::success},
                {{30, 14}, QColor(0xB0, 0x6A, 0xD9)},
                {{50, 14}, QColor(0xF5, 0xB7, 0x2B)}};
    for (const auto& d : dots) {
        p.setBrush(d.color);
        p.drawEllipse(d.at, 3, 3);
    }
    // The streamers are open curves, and drawPath would fill them with the last dot's colour if
    // the brush stayed set.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Theme::brand, 2.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath streamer(QPointF(28, 24));
    streamer.cubicTo(QPointF(30, 16), QPointF(36, 22), QPointF(40, 10));
    p.drawPath(streamer);
    p.setPen(QPen(QColor(0x4F, 0x9D, 0xDE), 2.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath streamer2(QPointF(40, 38));
    streamer2.cubicTo(QPointF(46, 36), QPointF(44, 44), QPointF(54, 40));
    p.drawPath(streamer2);
}

void paintBolt(QPainter& p) {
    const QPointF bolt[] = {{36, 10}, {19, 35}, {30, 35}, {26, 54}, {45, 27}, {34, 27}, {38, 10}};
    p.setBrush(QColor(0xF5, 0xB7, 0x2B));
    p.setPen(QPen(QColor(0xC9, 0x86, 0x12), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The count must match the array. The polygon closes itself from (38, 10) back to (36, 10),
    // which gives the bolt its short flat top.
    p.drawPolygon(bolt, 7);
}

QColor backdropOf(Emoji emoji) {
    switch (emoji) {
    case Emoji::Bolt:
        return QColor(0xFF, 0xF1, 0xC9);
    case Emoji::Egg:
        return QColor(0xFB, 0xEE, 0xDC);
    // Leaves the switch for the shared return below, so every path through the function yields a
    // colour.
    case Emoji::PartyPopper:
        break;
    }
    return Theme::softBrand;
}

} // namespace

QString emojiText(Emoji emoji) {
    switch (emoji) {
    case Emoji::Egg:
        return QStringLiteral("🥚");
    case Emoji::Bolt:
        return QStringLiteral("⚡");
    case Emoji::PartyPopper:
        break;
    }
    return QStringLiteral("🎉");
}

void paintEmoji(QPainter& p, const QRectF& box, Emoji emoji, bool backdrop) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    // Runs after the translate, so the box offset stays in the caller's units. A 32-pixel box
    // scales by 0.5, which makes the 60-unit disc 30 pixels wide with a 1-pixel rim; a box that is
    // not square stretches the picture.
    p.scale(box.width() / 64.0, box.height() / 64.0);
    if (backdrop) {
        p.setPen(Qt::NoPen);
        p.setBrush(backdropOf(emoji));
        p.drawEllipse(QRectF(2, 2, 60, 60));
    }
    switch (emoji) {
    case Emoji::Egg:
        paintEgg(p);
        break;
    case Emoji::PartyPopper:
        paintPopper(p);
        break;
    case Emoji::Bolt:
        paintBolt(p);
        break;
    }
    p.restore();
}

EmojiPicture::EmojiPicture(Emoji emoji, int size, QWidget* parent, bool backdrop)
    : QWidget(parent), m_emoji(emoji), m_backdrop(backdrop) {
    setFixedSize(size, size);
    setAccessibleName(emojiText(emoji));
}

void EmojiPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintEmoji(p, QRectF(rect()), m_emoji, m_backdrop);
}

} // namespace rz
