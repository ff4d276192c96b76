/*
 * Builds a set of one-colour creature pictures, each paired with a file name, and returns them to
 * the caller. They come about in two ways: the starters are full pet pictures recoloured pixel by
 * pixel, while the others are outlines assembled from simple shapes and filled directly. Both ways
 * end in the same shade on a transparent 256 x 256 canvas, so the results look alike. In the
 * outlines y is negative upwards, and position and size are settled only once all parts of a
 * creature are known.
 */
#include "Silhouettes.h"

#include "Ink.h"
#include "PetPainter.h"

#include <QPainter>
#include <algorithm>

namespace rz::art {

namespace {

const QColor kShade = rgb(0x3b3346);

// A new QImage holds uninitialised pixels, so the fill is what makes the canvas transparent.
QImage blank() {
    QImage img(256, 256, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Every pixel the creature covers, in one dark tone.
QImage darken(QImage img) {
    QPainter p(&img);
    // SourceIn multiplies the shade by the alpha already in the image: a solid pixel becomes solid
    // shade, a half-covered edge pixel becomes half-transparent shade, and an empty one stays
    // empty. The default mode would paint the whole square.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(img.rect(), kShade);
    // The painter has to let go of the image before it is moved out by the return, since the
    // painter itself is destroyed only afterwards.
    p.end();
    return img;
}

QImage starter(Species s) {
    Pose pose;
    pose.portrait = true;
    // darken recolours whatever is covered, so sparkles left on would turn into dark specks around
    // the body.
    pose.effects = false;
    return darken(petPicture(s, 1, pose));
}

// Parts are filled one by one: overlapping parts drawn in opposite directions must not cancel out.
struct Parts {
    std::vector<QPainterPath> list;
    void addPath(const QPainterPath& part) { list.push_back(part); }
};

// Runs in two passes: draw only collects parts, because the scale depends on the bounds of all of
// them, and then they are filled. A callable that adds nothing gives a blank picture.
template <typename Draw> QImage drawn(Draw draw) {
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Parts parts;
    draw(parts);
    // Fitted into the frame with a margin, standing on the same line as the pets.
    QRectF box;
    // uniting with a null rectangle returns the other one, so the empty starting box does not drag
    // the origin into the bounds.
    for (const QPainterPath& part : parts.list)
        box = box.united(part.boundingRect());
    // Shrinks but never enlarges. The bird's wing tips at x -126 and 126 are 252 apart, so its
    // scale is at most 232 / 252, about 0.92. The limit of 232 leaves 12 pixels on each side of
    // the 256.
    const double scale = std::min({1.0, 232 / box.width(), 232 / box.height()});
    // The last transform applies first: the bottom centre of the box moves to the origin, is
    // scaled there, and lands on (128, 244). Only the relative places of the parts matter, and the
    // lowest part sets the ground line.
    p.translate(128, 244);
    p.scale(scale, scale);
    p.translate(-box.center().x(), -box.bottom());
    // The default pen would add a black outline to each part.
    p.setPen(Qt::NoPen);
    p.setBrush(kShade);
    for (const QPainterPath& part : parts.list)
        p.drawPath(part);
    p.end();
    return img;
}

QPainterPath poly(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (QPointF q : points) {
        // Without moveTo the path would start at (0, 0) and take in the origin as an extra corner.
        if (first)
            path.moveTo(q);
        else
            path.lineTo(q);
        first = false;
    }
    path.closeSubpath();
    return path;
}

QImage iceDragon() {
    return drawn([](Parts& s) {
        s.addPath(ellipse(QPointF(6, -62), 56, 44));              // body
        s.addPath(ellipse(QPointF(-50, -128), 38, 32, -10));      // head
        s.addPath(ellipse(QPointF(-88, -118), 22, 13, -8));       // snout
        s.addPath(poly({{-60, -150}, {-52, -196}, {-40, -156}})); // horn
        s.addPath(poly({{-36, -154}, {-18, -190}, {-22, -148}})); // horn
        s.addPath(poly({{-14, -104}, {-6, -94}, {-36, -98}}));    // neck
        s.addPath(ellipse(QPointF(-30, -100), 20, 26, 30));       // neck
        // Each spike sits 22 further right and is shorter than the last: the first rises from -98
        // to -134, 36 high, the fourth from -80 to -104, 24 high.
        for (int i = 0; i < 4; ++i)                               // crystal spikes along the back
            s.addPath(poly({{-6.0 + i * 22, -98.0 + i * 6},
                            {4.0 + i * 22, -134.0 + i * 10},
                            {14.0 + i * 22, -94.0 + i * 6}}));
        s.addPath(poly({{20, -96}, {70, -190}, {92, -150}, {112, -164}, {100, -104}, {60, -80}})); // wing
        s.addPath(poly({{40, -52}, {96, -46}, {124, -78}, {114, -36}, {40, -14}}));                // tail
        s.addPath(poly({{110, -70}, {132, -104}, {126, -60}})); // tail crystal
        for (double x : {-30.0, 0.0, 30.0, 50.0})
            s.addPath(ellipse(QPointF(x, -14), 12, 16));
    });
}

QImage rockMonster() {
    return drawn([](Parts& s) {
        s.addPath(poly({{-78, -20},
                        {-92, -90},
                        {-60, -150},
                        {0, -168},
                        {62, -146},
                        {92, -92},
                        {80, -20},
                        {40, 0},
                        {-40, 0}}));
        s.addPath(poly({{-36, -160}, {-28, -204}, {14, -214}, {40, -190}, {34, -158}}));  // head
        s.addPath(poly({{-90, -110}, {-118, -70}, {-124, -24}, {-92, -30}, {-80, -80}})); // arm
        // The left arm with x negated, which reverses its winding direction; this is harmless
        // because each part is filled separately.
        s.addPath(poly({{90, -110}, {118, -70}, {124, -24}, {92, -30}, {80, -80}}));
        s.addPath(ellipse(QPointF(-112, -22), 20, 16, 10)); // fists
        s.addPath(ellipse(QPointF(112, -22), 20, 16, -10));
        s.addPath(poly({{-64, -150}, {-80, -176}, {-46, -166}})); // shoulder pebbles
        s.addPath(poly({{60, -150}, {84, -172}, {52, -168}}));
    });
}

QImage shadowCat() {
    return drawn([](Parts& s) {
        s.addPath(teardrop(QPointF(0, 0), 130, 116, 0));          // sitting body
        s.addPath(ellipse(QPointF(-6, -142), 52, 44));            // head
        s.addPath(poly({{-56, -150}, {-58, -214}, {-18, -178}})); // ears
        s.addPath(poly({{46, -152}, {52, -216}, {10, -180}}));
        QPainterPath tail(QPointF(40, -10));
        // Runs up one edge of the tail, round the tip and back down the other edge, ending 16
        // below the start so that closing it forms the root.
        tail.cubicTo(QPointF(120, 0), QPointF(120, -90), QPointF(96, -130));
        tail.cubicTo(QPointF(84, -150), QPointF(110, -160), QPointF(116, -140));
        tail.cubicTo(QPointF(140, -90), QPointF(130, 20), QPointF(40, 6));
        tail.closeSubpath();
        s.addPath(tail);
        for (double x : {-40.0, 40.0}) // wispy shadow tufts
            s.addPath(flame(QPointF(x, -60), 20, 40, x < 0 ? -0.8 : 0.8));
    });
}

QImage dropletBeast() {
    return drawn([](Parts& s) {
        QPainterPath drop;
        drop.moveTo(0, -216);
        // Neighbouring curves have control points in line at the widest points and at the bottom,
        // so the outline is smooth there and pointed only at the top. It ends where it began, so
        // it needs no closing call.
        drop.cubicTo(QPointF(30, -170), QPointF(86, -120), QPointF(86, -66));
        drop.cubicTo(QPointF(86, -20), QPointF(48, 0), QPointF(0, 0));
        drop.cubicTo(QPointF(-48, 0), QPointF(-86, -20), QPointF(-86, -66));
        drop.cubicTo(QPointF(-86, -120), QPointF(-30, -170), QPointF(0, -216));
        s.addPath(drop);
        s.addPath(ellipse(QPointF(-100, -70), 22, 12, -30)); // fins
        s.addPath(ellipse(QPointF(100, -70), 22, 12, 30));
        s.addPath(ellipse(QPointF(10, -206), 16, 10, 30)); // curl of water on top
    });
}

QImage flameLion() {
    return drawn([](Parts& s) {
        s.addPath(ellipse(QPointF(24, -76), 80, 44)); // body
        for (double x : {-38.0, -14.0, 56.0, 82.0})
            s.addPath(poly({{x - 12, -70}, {x + 12, -70}, {x + 10, 0}, {x - 14, 0}}));
        // The angle runs from -150 to 122 in steps of 34, and the last argument from -1 to 1,
        // being 0 for the middle flame.
        for (int i = 0; i < 9; ++i) // flame mane around the head
            s.addPath(flame(polar(QPointF(-62, -122), 38, -150 + i * 34), 34, 46, (i - 4) * 0.25));
        s.addPath(ellipse(QPointF(-62, -122), 50, 48));
        s.addPath(ellipse(QPointF(-104, -108), 20, 16)); // muzzle
        QPainterPath tail(QPointF(98, -96));
        tail.quadTo(QPointF(140, -110), QPointF(124, -160));
        // This short edge leaves a blunt end, centred near x 120, where the flame added below
        // sits.
        tail.lineTo(QPointF(116, -156));
        tail.quadTo(QPointF(126, -118), QPointF(96, -82));
        tail.closeSubpath();
        s.addPath(tail);
        s.addPath(flame(QPointF(120, -150), 26, 42, 0.3));
    });
}

QImage thunderCreature() {
    return drawn([](Parts& s) {
        s.addPath(ellipse(QPointF(0, -74), 70, 68)); // round body
        s.addPath(poly(
            {{-40, -128}, {-80, -190}, {-58, -188}, {-90, -236}, {-34, -176}, {-52, -176}, {-18, -134}}));
        s.addPath(poly({{40, -128}, {80, -190}, {58, -188}, {90, -236}, {34, -176}, {52, -176}, {18, -134}}));
        s.addPath(poly(
            {{60, -40}, {104, -70}, {96, -46}, {126, -60}, {100, -16}, {106, -36}, {66, -16}})); // bolt tail
        s.addPath(ellipse(QPointF(-74, -70), 20, 12, -40));                                      // arms
        s.addPath(ellipse(QPointF(74, -70), 20, 12, 40));
        s.addPath(ellipse(QPointF(-30, -8), 20, 12));
        s.addPath(ellipse(QPointF(30, -8), 20, 12));
    });
}

QImage windWingBird() {
    return drawn([](Parts& s) {
        s.addPath(ellipse(QPointF(0, -78), 38, 52));                                  // body
        s.addPath(ellipse(QPointF(-6, -146), 30, 28));                                // head
        s.addPath(poly({{-34, -148}, {-58, -140}, {-32, -134}}));                     // beak
        s.addPath(poly({{-8, -170}, {-26, -206}, {2, -176}, {6, -212}, {12, -172}})); // crest
        // side flips only x, so both wings share one list of points; x swinging between about 126
        // and 100 cuts the feather notches.
        for (double side : {-1.0, 1.0}) {                                             // swept wings
            s.addPath(poly({{side * 20, -110},
                            {side * 124, -200},
                            {side * 110, -168},
                            {side * 126, -150},
                            {side * 100, -134},
                            {side * 114, -110},
                            {side * 70, -100},
                            {side * 24, -70}}));
        }
        for (double a : {160.0, 180.0, 200.0}) // tail streamers
            s.addPath(leaf(QPointF(0, -40), 60, 18, a));
        s.addPath(ellipse(QPointF(-14, -22), 10, 12));
        s.addPath(ellipse(QPointF(14, -22), 10, 12));
    });
}

} // namespace

// Names are matched to pictures by hand, and each call draws the outlines again. The literals are
// not ASCII, so the compiler must read the source in its own encoding or the file names come out
// garbled.
std::vector<Silhouette> silhouettes() {
    return {
        {QStringLiteral("小火鸡_剪影.png"), starter(Species::FireChicken)},
        {QStringLiteral("草叶精灵_剪影.png"), starter(Species::LeafSprite)},
        {QStringLiteral("光羽兽_剪影.png"), starter(Species::LumewingBeast)},
        {QStringLiteral("冰晶龙_剪影.png"), iceDragon()},
        {QStringLiteral("岩石怪_剪影.png"), rockMonster()},
        {QStringLiteral("暗影猫_剪影.png"), shadowCat()},
        {QStringLiteral("水滴兽_剪影.png"), dropletBeast()},
        {QStringLiteral("炎魔狮_剪影.png"), flameLion()},
        {QStringLiteral("雷电子_剪影.png"), thunderCreature()},
        {QStringLiteral("风翼鸟_剪影.png"), windWingBird()},
    };
}

} // namespace rz::art
