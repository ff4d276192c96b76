#include "ui/common/Card.h"
#include "ui/common/Theme.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// The card's look as the rounded rectangles it stands for: six fading outlines, then the white body.
void referenceCard(QPainter& p, const QRect& rect) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int m = Card::shadowMargin;
    const QRectF body = QRectF(rect).adjusted(m, m - 2, -m, -m);
    for (int i = m; i >= 1; --i) {
        p.setBrush(QColor(0xB0, 0x6A, 0x3A, 5 + (m - i) * 2));
        p.drawRoundedRect(body.translated(0, 2).adjusted(-i, -i, i, i), Theme::cardRadius + i,
                          Theme::cardRadius + i);
    }
    p.setBrush(Theme::card);
    p.drawRoundedRect(body, Theme::cardRadius, Theme::cardRadius);
}

QImage page(const QSize& size, qreal dpr) {
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(0xFF, 0xF3, 0xE3));
    return image;
}

} // namespace

// The card is drawn in pieces small enough to stay on the painting thread; the pixels are exactly those
// of the rounded rectangles, at every size, at whole and odd positions, on normal and double-density
// screens (a 1.5 screen draws the rectangles themselves), whole or repainted in part.
TEST(Card, DrawsExactlyTheRoundedRectanglesItStandsFor) {
    struct Case {
        QRect card;
        qreal dpr;
        QRect clip; // empty: the whole picture
    };
    const Case cases[] = {
        {{13, 17, 30, 24}, 1.0, {}},
        {{13, 17, 48, 46}, 2.0, {}},
        {{13, 17, 60, 50}, 1.0, {}},
        {{14, 18, 61, 51}, 1.0, {}},
        {{13, 17, 257, 125}, 1.0, {}},
        {{20, 20, 710, 520}, 1.0, {}},
        {{20, 20, 1130, 100}, 1.0, {}},
        {{13, 17, 61, 51}, 2.0, {}},
        {{14, 18, 400, 385}, 2.0, {}},
        {{13, 17, 257, 125}, 1.5, {}},
        {{20, 20, 710, 520}, 1.0, {200, 150, 240, 240}},
        {{20, 20, 710, 520}, 1.0, {10, 10, 60, 70}},
        {{20, 20, 400, 385}, 2.0, {300, 350, 150, 60}},
    };
    for (const Case& c : cases) {
        const QSize size = c.card.size() + QSize(c.card.left() + 30, c.card.top() + 30);
        QImage expected = page(size, c.dpr), actual = page(size, c.dpr);
        {
            QPainter p(&expected);
            if (!c.clip.isEmpty())
                p.setClipRect(c.clip);
            referenceCard(p, c.card);
        }
        {
            QPainter p(&actual);
            if (!c.clip.isEmpty())
                p.setClipRect(c.clip);
            Card::paintCard(p, c.card);
        }
        EXPECT_TRUE(actual == expected)
            << "card " << c.card.width() << "x" << c.card.height() << " at " << c.card.left() << ","
            << c.card.top() << ", ratio " << c.dpr << (c.clip.isEmpty() ? "" : ", clipped");
    }
}
