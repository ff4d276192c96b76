#include "ui/common/DrawnEmoji.h"

#include "ui/common/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace rz {

namespace {

// Every picture is drawn on a 64-unit square and scaled to its box.
constexpr qreal kUnit = 64.0;

QPen outline(const QColor& color, qreal width = 1.6) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void paintBolt(QPainter& p) {
    const QPointF bolt[] = {{36, 10}, {19, 35}, {30, 35}, {26, 54}, {45, 27}, {34, 27}, {38, 10}};
    p.setBrush(QColor(0xF5, 0xB7, 0x2B));
    p.setPen(outline(QColor(0xC9, 0x86, 0x12)));
    p.drawPolygon(bolt, 7);
}

// A party popper: the cone from the lower left, confetti flying to the upper right.
void paintPartyPopper(QPainter& p) {
    const QPointF cone[] = {{14, 52}, {24, 26}, {40, 42}};
    p.setBrush(QColor(0xF5, 0xA6, 0x23));
    p.setPen(outline(QColor(0xC9, 0x74, 0x12)));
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

// An egg: cream shell narrower at the top, a few freckles and a soft highlight.
void paintEgg(QPainter& p) {
    QPainterPath shell(QPointF(32, 10));
    shell.cubicTo(QPointF(44, 10), QPointF(50, 30), QPointF(50, 38));
    shell.cubicTo(QPointF(50, 49), QPointF(42, 55), QPointF(32, 55));
    shell.cubicTo(QPointF(22, 55), QPointF(14, 49), QPointF(14, 38));
    shell.cubicTo(QPointF(14, 30), QPointF(20, 10), QPointF(32, 10));
    p.setBrush(QColor(0xFF, 0xF4, 0xE0));
    p.setPen(outline(QColor(0xD9, 0xA8, 0x6C), 1.8));
    p.drawPath(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0xB8, 0x7A));
    p.drawEllipse(QPointF(26, 30), 2.6, 2.2);
    p.drawEllipse(QPointF(38, 26), 2.0, 1.7);
    p.drawEllipse(QPointF(40, 42), 2.8, 2.3);
    p.drawEllipse(QPointF(27, 45), 1.8, 1.5);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(23, 22), 3.0, 5.0);
}

QColor backdropColor(Emoji emoji) {
    switch (emoji) {
    case Emoji::Bolt:
        return QColor(0xFF, 0xF1, 0xC9);
    case Emoji::Egg:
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
    case Emoji::PartyPopper:
        return QStringLiteral("🎉");
    case Emoji::Bolt:
        return QStringLiteral("⚡");
    }
    return {};
}

void paintEmoji(QPainter& p, const QRectF& box, Emoji emoji, bool backdrop) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    p.scale(box.width() / kUnit, box.height() / kUnit);
    if (backdrop) {
        p.setPen(Qt::NoPen);
        p.setBrush(backdropColor(emoji));
        p.drawEllipse(QRectF(2, 2, 60, 60));
    }
    switch (emoji) {
    case Emoji::Egg:
        paintEgg(p);
        break;
    case Emoji::PartyPopper:
        paintPartyPopper(p);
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
