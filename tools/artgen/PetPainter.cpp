/*
 * Paints the pets and their eggs from vector shapes and renders them to 256 x 256 images.
 * petPicture sets up the canvas and calls paintPet, which turns the pose into a Motion through
 * motionOf and picks one painter function by species and stage. Those functions share a frame of
 * reference: the ground is y = 0, the body rises towards negative y and the pet faces left. They
 * paint from back to front, so the order of calls decides what covers what; feet come before the
 * BodyFrame, which moves the rest together. Eggs take a shorter path through eggPicture and
 * paintEgg, without a pose.
 */
#include "PetPainter.h"

#include "Ink.h"

#include <cmath>

namespace rz::art {

QString speciesKey(Species s) {
    switch (s) {
    case Species::FireChicken:
        return QStringLiteral("fireChicken");
    case Species::LeafSprite:
        return QStringLiteral("leafSprite");
    case Species::LumewingBeast:
        return QStringLiteral("lumewingBeast");
    }
    // A value that matches no case gets the fire chicken's key, so the result is never empty.
    return QStringLiteral("fireChicken");
}

// This species' folder starts with a capital letter while its key does not, which matters on file
// systems that distinguish case.
QString speciesFolder(Species s) {
    return s == Species::LumewingBeast ? QStringLiteral("LumewingBeast") : speciesKey(s);
}

namespace {

constexpr double kTau = 6.283185307179586;

// Movement derived from the pose; every term is periodic in the walk phase.
struct Motion {
    // Applied by BodyFrame, not by the feet, which keep to the ground while the body moves.
    double bob = 0;   // body lift (negative is up)
    double footA = 0; // forward offset of the near foot (negative x is forward when facing left)
    double footB = 0;
    double liftA = 0;
    double liftB = 0;
    double flap = 0;   // wing swing in degrees
    double sway = 0;   // tail swing in degrees
    double squash = 1; // vertical scale of a sleeping body
    double fx = 0;     // horizontal shift of the face towards the walking direction
    // Seen from behind: faces are left out, and tails are painted over the body instead of under
    // it.
    bool back = false;
    bool sleep = false;
    // Read by glint alone; parts painted directly, such as the aura or the horn's star, ignore it.
    bool effects = true;
};

// Size sets the strength of the movement and does not scale the drawing. At size 120 a quarter of
// the way through a walk cycle, the body is 6 units up, the near foot 10.8 forward and the other
// 10.8 back, with both feet on the ground.
Motion motionOf(const Pose& pose, double size) {
    Motion m;
    m.back = pose.back;
    m.sleep = pose.sleep;
    m.effects = pose.effects;
    // The face shifts less in a portrait: at size 120 by 4.8 units to the left, otherwise by 13.2.
    m.fx = pose.portrait ? -0.04 * size : -0.11 * size;
    // A negative walk value means standing: the offsets, lifts and swings keep their zero
    // defaults.
    if (pose.walk >= 0) {
        const double ph = kTau * pose.walk;
        // The absolute value gives two rises per cycle, one for each step.
        m.bob = -std::abs(std::sin(ph)) * 0.05 * size;
        m.footA = -std::sin(ph) * 0.09 * size;
        m.footB = -m.footA;
        // A foot is raised during the half cycle in which its offset moves forward, and stays down
        // while it slides back. Changing the sign of one term without the other would make the pet
        // appear to walk backwards.
        m.liftA = std::max(0.0, std::cos(ph)) * 0.05 * size;
        m.liftB = std::max(0.0, -std::cos(ph)) * 0.05 * size;
        m.flap = std::sin(2 * ph) * 9;
        m.sway = std::sin(ph) * 6;
    }
    // Comes after the walk block so that sleep overrides its flap. Breathing moves the vertical
    // scale between 0.875 and 0.925.
    if (pose.sleep) {
        m.squash = 0.9 + 0.025 * std::sin(kTau * pose.breath);
        m.flap = 0;
    }
    return m;
}

// The point c is the sole, not the centre: the ellipse is raised by its own half height, so a foot
// at y = 0 stands on the ground.
void foot(QPainter& p, QPointF c, double rx, double ry, const QColor& colour) {
    shape(p, ellipse(c - QPointF(0, ry), rx, ry), colour, QColor(), kLine * 0.8);
}

void leg(QPainter& p, QPointF a, QPointF b, double width, const QColor& colour) {
    QPainterPath path(a);
    path.lineTo(b);
    // The dark stroke is wider by 2 * 4 units, so a leg of width 7 is drawn 15 wide and then
    // covered by 7 in colour, leaving a 4-unit outline on each side.
    lineOnly(p, path, kOutline, width + 2 * kLine * 0.8);
    lineOnly(p, path, colour, width);
}

void mouth(QPainter& p, QPointF c, double w) {
    QPainterPath m;
    m.moveTo(c + QPointF(-w, 0));
    // The two arcs meet at c, each sagging by 0.35 * w: for w = 5 that is 1.75 units.
    m.quadTo(c + QPointF(-w * 0.5, w * 0.7), c);
    m.quadTo(c + QPointF(w * 0.5, w * 0.7), c + QPointF(w, 0));
    lineOnly(p, m, kOutline, 3);
}

void face(QPainter& p, const Motion& m, QPointF centre, double spacing, double rx, double ry) {
    if (m.back)
        return;
    // Callers pass the unshifted centre, as the walking shift is added here. Mouths and beaks are
    // placed separately and must add m.fx themselves to stay in line with the eyes.
    const QPointF c = centre + QPointF(m.fx, 0);
    eye(p, c + QPointF(-spacing, 0), rx, ry, m.sleep);
    eye(p, c + QPointF(spacing, 0), rx, ry, m.sleep);
    blush(p, c + QPointF(-spacing - rx * 1.3, ry * 1.25), rx * 0.9);
    blush(p, c + QPointF(spacing + rx * 1.3, ry * 1.25), rx * 0.9);
}

void glint(QPainter& p, const Motion& m, QPointF centre, double size, const QColor& colour) {
    if (m.effects)
        sparkle(p, centre, size, colour);
}

// A fan of feathers (or leaves, petals, flames) from a root, angles spread evenly.
template <typename Feather>
void fan(QPointF root, int count, double a0, double a1, double l0, double l1, Feather feather) {
    for (int i = 0; i < count; ++i) {
        // A single feather takes the first angle and length, which also avoids dividing by zero.
        // Three feathers from 55 to 105 degrees with lengths 50 to 40 come out as 55/50, 80/45 and
        // 105/40.
        const double t = count == 1 ? 0 : double(i) / (count - 1);
        feather(root, a0 + (a1 - a0) * t, l0 + (l1 - l0) * t, i);
    }
}

// A wing seen from the front: an arched leading edge up to the tip and a scalloped trailing edge of
// feather ends back to the root. Built for the right side with its root at the origin.
QPainterPath wingPath(double span, double height, int feathers, bool pointed) {
    QPainterPath w(QPointF(0, 0));
    const QPointF tip(span, -height);
    w.cubicTo(QPointF(span * 0.25, -height * 0.95), QPointF(span * 0.7, -height * 1.18), tip);
    // Trailing edge: a quadratic from the tip down and back to the root, broken into feather ends.
    const QPointF ctrl(span * 1.05, height * 0.45);
    const QPointF end(span * 0.08, height * 0.12);
    auto along = [&](double t) { return (1 - t) * (1 - t) * tip + 2 * (1 - t) * t * ctrl + t * t * end; };
    QPointF prev = tip;
    for (int i = 1; i <= feathers; ++i) {
        // Feather ends lie at equal steps of the curve parameter, and the last step lands on the
        // curve's end near the root.
        const QPointF next = along(double(i) / feathers);
        const QPointF mid = (prev + next) / 2;
        // Outwards is measured from a point inside the wing, so feathers along the whole edge
        // bulge away from its middle.
        const QPointF out = mid - QPointF(span * 0.5, -height * 0.35);
        const double len = std::hypot(out.x(), out.y());
        const QPointF bulge = mid + out / len * (pointed ? height * 0.22 : height * 0.12);
        // A pointed feather passes through the bulge and has a corner there; a rounded one uses it
        // only as a control point and reaches half as far. At height 30 the rounded bulge is 3.6
        // units out, and the edge itself goes 1.8.
        if (pointed) {
            w.quadTo((prev + bulge) / 2 + out / len * 4, bulge);
            w.quadTo((bulge + next) / 2, next);
        } else {
            w.quadTo(bulge, next);
        }
        prev = next;
    }
    w.closeSubpath();
    return w;
}

// Paints one wing at a root on the given side, raised by the flap angle.
void paintWing(QPainter& p, QPointF root, double side, double flap, double span, double height, int feathers,
               bool pointed, std::initializer_list<QColor> layers) {
    p.save();
    p.translate(root);
    // A wing point is first rotated, then mirrored, then moved to the root. With the mirroring
    // outside the rotation, the same flap raises both wings.
    p.scale(side, 1);
    p.rotate(-flap);
    double k = 1.0;
    bool first = true;
    for (const QColor& c : layers) {
        // Each layer is the same wing shrunk towards the root by 0.62, with fewer feathers but at
        // least two: six feathers give layers of 6, 4 and 2. The first layer alone has a highlight
        // and the full outline.
        shape(p, wingPath(span * k, height * k, std::max(2, int(feathers * k + 0.5)), pointed), c,
              first ? c.lighter(112) : QColor(), first ? kLine : kLine * 0.6);
        k *= 0.62;
        first = false;
    }
    p.restore();
}

// The body is drawn in its own frame so that the bob and the sleeping squash move everything above
// the feet together.
struct BodyFrame {
    // A sleeping pet with legs sits down by the legs' length.
    BodyFrame(QPainter& p, const Motion& m, double legs = 0) : m_p(p) {
        // Paired with the restore in the destructor, so the frame lasts to the end of the painter
        // function, early returns included. A copy would restore a second time and must not be
        // made.
        p.save();
        // The shift is outside the scale and so stays in unsquashed units; the squash itself works
        // towards the ground line.
        p.translate(0, m.bob + (m.sleep ? legs : 0));
        p.scale(m.sleep ? 1.06 : 1.0, m.squash);
    }
    ~BodyFrame() { m_p.restore(); }
    QPainter& m_p;
};

// ---------------------------------------------------------------- fire chick
const QColor kFireRed = rgb(0xf2542d);
const QColor kFireOrange = rgb(0xff8a2b);
const QColor kFireYellow = rgb(0xffd046);
const QColor kFireCream = rgb(0xfff0c2);

// The inner flame has half the width and 55 percent of the height, and follows the lean. Small
// tufts leave it out by passing false.
void flameTuft(QPainter& p, QPointF base, double w, double h, double lean, bool inner = true) {
    shape(p, flame(base, w, h, lean), kFireRed, rgb(0xff8a5c));
    if (inner)
        shape(p, flame(base + QPointF(lean * 2, -h * 0.04), w * 0.5, h * 0.55, lean), kFireYellow, QColor(),
              kLine * 0.6);
}

void flameFeather(QPainter& p, QPointF root, double angle, double length, double width) {
    shape(p, teardrop(root, length, width, angle), kFireRed, rgb(0xff8a5c));
    // The inner teardrops start further along but end at the same tip, since 0.42 + 0.58 and 0.7 +
    // 0.3 are both 1. At length 50, red covers 0 to 50, orange 21 to 50 and yellow 35 to 50.
    shape(p, teardrop(polar(root, length * 0.42, angle), length * 0.58, width * 0.62, angle), kFireOrange,
          QColor(), kLine * 0.6);
    shape(p, teardrop(polar(root, length * 0.7, angle), length * 0.3, width * 0.36, angle), kFireYellow,
          QColor(), kLine * 0.5);
}

// A portrait gets a symmetrical beak seen from the front; otherwise it is a side view whose tip
// points left, 1.3 * s from c.
void beak(QPainter& p, QPointF c, double s, bool portrait) {
    QPainterPath b;
    if (portrait) {
        b.moveTo(c + QPointF(-s, -s * 0.3));
        b.quadTo(c + QPointF(0, -s * 0.9), c + QPointF(s, -s * 0.3));
        b.quadTo(c + QPointF(0, s * 0.9), c + QPointF(-s, -s * 0.3));
    } else {
        b.moveTo(c + QPointF(s * 0.6, -s * 0.7));
        b.quadTo(c + QPointF(-s * 0.6, -s * 0.5), c + QPointF(-s * 1.3, s * 0.05));
        b.quadTo(c + QPointF(-s * 0.4, s * 0.6), c + QPointF(s * 0.6, s * 0.5));
        b.closeSubpath();
    }
    shape(p, b, kFireOrange, QColor(), kLine * 0.7);
}

void fireChick1(QPainter& p, const Motion& m, bool portrait) {
    const QColor body = rgb(0xffc845), light = rgb(0xffe69a);
    if (!m.sleep) {
        foot(p, QPointF(-16 + m.footA, -m.liftA), 13, 7, kFireOrange);
        foot(p, QPointF(18 + m.footB, -m.liftB), 13, 7, kFireOrange);
    }
    BodyFrame f(p, m);
    const double droop = m.sleep ? 0.5 : 0;
    if (!m.back)
        shape(p, flame(QPointF(50, -56), 24, 34, 0.7), kFireRed, rgb(0xff8a5c));
    flameTuft(p, QPointF(-14, -98), 18, 28, -0.6 - droop, false);
    flameTuft(p, QPointF(14, -98), 18, 28, 0.6 + droop, false);
    flameTuft(p, QPointF(0, -102), 24, 40, -0.1 + droop);
    shape(p, ellipse(QPointF(0, -56), 60, 54), body, light);
    if (m.back) {
        for (double side : {-1.0, 1.0})
            shape(p, ellipse(QPointF(side * 50, -54), 16, 22, side * (25 + m.flap)), rgb(0xffaa33));
        shape(p, flame(QPointF(0, -6), 22, 24, 0.3 * std::sin(m.sway)), kFireRed, rgb(0xff8a5c));
        return;
    }
    // A line of 0 leaves the belly without an outline. It follows only half of the face's shift,
    // so the face seems to turn further than the body.
    shape(p, ellipse(QPointF(m.fx * 0.5 - 4, -36), 34, 24), kFireCream, QColor(), 0);
    // In a portrait both wings show at the sides; otherwise one wing lies on the body.
    shape(p, ellipse(QPointF(portrait ? 46 : 30, -50), 20, 14, 30 + m.flap), rgb(0xffaa33));
    if (portrait)
        shape(p, ellipse(QPointF(-46, -50), 20, 14, -30 - m.flap), rgb(0xffaa33));
    face(p, m, QPointF(0, -68), 17, 7.5, 10);
    beak(p, QPointF(m.fx, -54), 9, portrait);
}

// Two legs ending in three-toed feet, stepping with the walk.
void birdLegs(QPainter& p, const Motion& m, double hip, double width, double footRx, const QColor& colour) {
    // A sleeping bird has no visible legs; its BodyFrame lowers the body to fill the gap.
    if (m.sleep)
        return;
    const double spread[2] = {-13, 15};
    const double step[2] = {m.footA, m.footB};
    const double lift[2] = {m.liftA, m.liftB};
    // Legs and feet have separate loops so that the second leg cannot cover the first foot.
    for (int i = 0; i < 2; ++i)
        leg(p, QPointF(spread[i], -hip), QPointF(spread[i] + step[i], -lift[i] - 6), width, colour);
    for (int i = 0; i < 2; ++i)
        foot(p, QPointF(spread[i] - 2 + step[i], -lift[i]), footRx, width, colour);
}

void fireChick2(QPainter& p, const Motion& m, bool portrait) {
    const QColor body = rgb(0xff9c3c), light = rgb(0xffc98a);
    birdLegs(p, m, 28, 7, 15, kFireOrange);
    // The body's lower edge is 20 units above the ground. Asleep, the squash brings it to about 18
    // and the shift of 20 then sets it down at the ground line.
    BodyFrame f(p, m, 20);
    const double droop = m.sleep ? 0.4 : 0;
    // Tail of three flame feathers, behind the body unless seen from the back.
    auto tail = [&] {
        // From behind, the feathers hang from the middle at 150 to 210 degrees, around straight
        // down; otherwise they fan out on the right, away from the walking direction.
        fan(QPointF(m.back ? 0 : 38, -58), 3, m.back ? 150 : 55, m.back ? 210 : 105, 50, 40,
            [&](QPointF r, double a, double l, int) { flameFeather(p, r, a + m.sway, l, 24); });
    };
    if (!m.back)
        tail();
    flameTuft(p, QPointF(-30, -168), 22, 34, -0.8 - droop);
    flameTuft(p, QPointF(18, -170), 24, 38, 0.7 + droop);
    flameTuft(p, QPointF(-6, -174), 34, 56, -0.15 + droop);
    shape(p, ellipse(QPointF(4, -66), 50, 46), body, light);
    if (!m.back)
        shape(p, ellipse(QPointF(-6 + m.fx * 0.4, -58), 30, 30), kFireCream, QColor(), 0);
    // The head comes after the tufts and the body, hiding the tufts' roots and the neck.
    shape(p, ellipse(QPointF(-6, -134), 47, 44), body, light);
    if (m.back) {
        for (double side : {-1.0, 1.0})
            paintWing(p, QPointF(side * 40, -84), side, m.flap, 50, 40, 4, true,
                      {kFireRed, kFireOrange, kFireYellow});
        // From behind the tail is nearest to the viewer and goes last; the front view has already
        // painted it before the body.
        tail();
        return;
    }
    for (double side : {-1.0, 1.0})
        paintWing(p, QPointF(side * (portrait ? 42 : (side > 0 ? 36 : 46)), -84), side, m.flap, 50, 40, 4,
                  true, {kFireRed, kFireOrange, kFireYellow});
    // Face and beak come last, on top of the wings and the head.
    face(p, m, QPointF(-6, -136), 19, 8.5, 11.5);
    beak(p, QPointF(-6 + m.fx * 1.2, -118), 11, portrait);
    if (!m.sleep) {
        glint(p, m, QPointF(-74, -150), 7, kFireYellow);
        glint(p, m, QPointF(66, -178), 6, kFireOrange);
    }
}

void fireChick3(QPainter& p, const Motion& m, bool portrait) {
    const QColor body = rgb(0xf8643a), light = rgb(0xffa072);
    birdLegs(p, m, 36, 8, 17, kFireYellow);
    BodyFrame f(p, m, 26);
    const double droop = m.sleep ? 0.35 : 0;
    // Added to the flap, this turns the wings further upright: a tip 74 units to the side of the
    // root comes in to about 46.
    const double tuck = m.sleep ? 14 : 0; // a sleeping bird draws its wings in
    // Great flame wings behind the body, layered red to yellow.
    for (double side : {-1.0, 1.0})
        paintWing(p, QPointF(side * 26, -104), side, m.flap + tuck, 74, 108, 6, true,
                  {kFireRed, kFireOrange, kFireYellow});
    auto tail = [&] {
        // The same arrangement as in the second stage, with longer feathers and, from behind, a
        // narrower spread of 160 to 200 degrees.
        fan(QPointF(m.back ? 0 : 40, -62), 3, m.back ? 160 : 62, m.back ? 200 : 112, 70, 56,
            [&](QPointF r, double a, double l, int) { flameFeather(p, r, a + m.sway, l, 26); });
    };
    if (!m.back)
        tail();
    flameTuft(p, QPointF(-36, -174), 22, 34, -0.9 - droop);
    flameTuft(p, QPointF(26, -176), 24, 36, 0.8 + droop);
    flameTuft(p, QPointF(-20, -180), 28, 44, -0.5 - droop);
    flameTuft(p, QPointF(10, -182), 28, 46, 0.4 + droop);
    // The middle tuft is the tallest and goes last, in front of its neighbours.
    flameTuft(p, QPointF(-6, -184), 34, 54, -0.05);
    shape(p, ellipse(QPointF(4, -76), 52, 48), body, light);
    if (!m.back) {
        shape(p, ellipse(QPointF(-6 + m.fx * 0.4, -68), 32, 32), rgb(0xffd9a0), QColor(), 0);
        shape(p, star(QPointF(-6 + m.fx * 0.4, -72), 13, 6, 4), kFireYellow, QColor(), kLine * 0.6);
    }
    shape(p, ellipse(QPointF(-6, -146), 48, 44), body, light);
    if (m.back) {
        tail();
        return;
    }
    face(p, m, QPointF(-6, -146), 20, 8.5, 11.5);
    if (!m.sleep) {
        // A small flick above each eye gives the grown bird its fiercer look.
        for (double side : {-1.0, 1.0}) {
            QPainterPath lash;
            // The 20 units on each side must match the eye spacing passed to face, and m.fx is
            // added as face does, or the flicks would drift off the eyes.
            const QPointF c(-6 + m.fx + side * 20, -160);
            lash.moveTo(c + QPointF(-side * 6, -2));
            lash.quadTo(c + QPointF(side * 4, -6), c + QPointF(side * 12, -2));
            lineOnly(p, lash, kOutline, 3.2);
        }
    }
    // The beak moves 1.2 times as far as the eyes and the breast patch 0.4 times. At stage 3,
    // walking, that is 26.4, 22 and 8.8 units, which makes the head look turned.
    beak(p, QPointF(-6 + m.fx * 1.2, -128), 12, portrait);
    if (!m.sleep) {
        glint(p, m, QPointF(-98, -40), 7, kFireYellow);
        glint(p, m, QPointF(96, -30), 6, kFireOrange);
        glint(p, m, QPointF(-60, -226), 6, kFireYellow);
    }
}

// ---------------------------------------------------------------- leaf sprite
const QColor kLeafDark = rgb(0x3f8f3a);
const QColor kLeaf = rgb(0x5dbb4a);
const QColor kLeafLight = rgb(0x9be07a);

void veinedLeaf(QPainter& p, QPointF base, double len, double wid, double angle, const QColor& fill,
                const QColor& light, double line = kLine) {
    shape(p, leaf(base, len, wid, angle), fill, light, line);
    // The vein runs from 12 to 80 percent of the length, clear of both ends: for a leaf of 40,
    // from 4.8 to 32.
    QPainterPath vein(polar(base, len * 0.12, angle));
    vein.lineTo(polar(base, len * 0.8, angle));
    lineOnly(p, vein, kLeafDark, 2.4);
}

// Translucent wing leaves: the ground shows through, the outline stays.
void glassLeaf(QPainter& p, QPointF base, double len, double wid, double angle, const QColor& fill) {
    // Painted without shape, which would draw the common dark outline; this leaf has a green one.
    const QPainterPath l = leaf(base, len, wid, angle);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(l);
    p.restore();
    lineOnly(p, l, kLeafDark, 4);
    QPainterPath vein(polar(base, len * 0.1, angle));
    vein.lineTo(polar(base, len * 0.85, angle));
    // Side veins branch off in pairs, 50 degrees to either side of the middle vein. They share its
    // path, so the translucent pen draws them in one stroke.
    for (double t : {0.35, 0.55, 0.72}) {
        vein.moveTo(polar(base, len * t, angle));
        vein.lineTo(polar(polar(base, len * t, angle), wid * 0.35, angle + 50));
        vein.moveTo(polar(base, len * t, angle));
        vein.lineTo(polar(polar(base, len * t, angle), wid * 0.35, angle - 50));
    }
    lineOnly(p, vein, rgb(0x3f8f3a, 150), 2);
}

// Five petals stand 72 degrees apart with a common root, which the yellow centre then covers.
void flower(QPainter& p, QPointF c, double r, const QColor& petal, double rotation = 0) {
    for (int i = 0; i < 5; ++i)
        shape(p, teardrop(c, r, r * 0.8, rotation + i * 72), petal, QColor(), kLine * 0.55);
    shape(p, ellipse(c, r * 0.3, r * 0.3), kFireYellow, QColor(), kLine * 0.5);
}

// The portrait flag is unnamed because the drawing does not branch on it; the parameter must stay
// to fit the function table in paintPet. The portrait still shows through the smaller m.fx.
void leafSprite1(QPainter& p, const Motion& m, bool) {
    const QColor body = rgb(0x86dba0), light = rgb(0xc8f5d6);
    if (!m.sleep) {
        foot(p, QPointF(-18 + m.footA, -m.liftA), 12, 7, kLeaf);
        foot(p, QPointF(18 + m.footB, -m.liftB), 12, 7, kLeaf);
    }
    BodyFrame f(p, m);
    const double droop = m.sleep ? 25 : 0;
    QPainterPath stem(QPointF(0, -98));
    // The stem's upper end sways by the same 0.6 * m.sway as the bases of the two leaves below;
    // the three terms must change together or the leaves come loose.
    stem.quadTo(QPointF(-4, -112), QPointF(2 + m.sway * 0.6, -124));
    lineOnly(p, stem, kOutline, 10);
    lineOnly(p, stem, kLeafDark, 5);
    // The two leaves turn in opposite directions, so a flap or a sleeping droop opens both
    // outwards: with the droop they lie at -87 and 83 degrees, almost level.
    veinedLeaf(p, QPointF(2 + m.sway * 0.6, -122), 40, 24, -62 - droop - m.flap, kLeaf, kLeafLight);
    veinedLeaf(p, QPointF(2 + m.sway * 0.6, -122), 34, 20, 58 + droop + m.flap, kLeaf, kLeafLight);
    for (double side : {-1.0, 1.0})
        shape(p, leaf(QPointF(side * 48, -44), 24, 15, side * (110 + m.flap)), kLeaf, QColor(), kLine * 0.8);
    shape(p, ellipse(QPointF(0, -52), 56, 50), body, light);
    if (m.back) {
        // Seen from behind, a leaf pointing straight down serves as a tail in place of the face.
        veinedLeaf(p, QPointF(0, -30), 26, 18, 180 + m.sway, kLeaf, QColor());
        return;
    }
    face(p, m, QPointF(0, -56), 18, 7.5, 10);
    if (!m.sleep) {
        mouth(p, QPointF(m.fx, -40), 5);
        glint(p, m, QPointF(-66, -104), 6, rgb(0xe9ff8a));
        glint(p, m, QPointF(62, -92), 5, rgb(0xe9ff8a));
    }
}

// The grown sprite's face, leaf arms and motes of light.
void spriteFront(QPainter& p, const Motion& m, QPointF head, double armY, const QColor& arm,
                 std::initializer_list<std::pair<QPointF, double>> glints, const QColor& glow) {
    // The head position comes in without the walking shift: face adds it for the eyes, and the
    // mouth below adds it again for itself.
    face(p, m, head, 19, 8, 11);
    if (m.sleep)
        return;
    mouth(p, head + QPointF(m.fx, 18), 5);
    for (double side : {-1.0, 1.0})
        shape(p, leaf(QPointF(side * 24, armY), 26, 14, side * (120 + m.flap)), arm, QColor(), kLine * 0.8);
    // Positions are in the body frame, so the motes rise and fall with the body.
    for (auto [at, size] : glints)
        glint(p, m, at, size, glow);
}

void leafSprite2(QPainter& p, const Motion& m, bool) {
    const QColor body = rgb(0x7fd39a), head = rgb(0x9fe3b4), light = rgb(0xd4f7e0);
    const double hover = std::sin(m.sway / 6.0) * 0; // the sprite walks on tiny feet
    if (!m.sleep) {
        foot(p, QPointF(-12 + m.footA, -m.liftA + hover), 9, 6, kLeafDark);
        foot(p, QPointF(12 + m.footB, -m.liftB + hover), 9, 6, kLeafDark);
    }
    BodyFrame f(p, m);
    const double fold = m.sleep ? 18 : 0;
    const QColor glass = rgb(0xbaf59c, 140);
    auto wings = [&] {
        for (double side : {-1.0, 1.0}) {
            // The flap enters the two pairs with opposite signs, so upper and lower wings close
            // towards each other and open again. The sleeping fold turns the upper pair from 52 to
            // 34 degrees, nearer upright.
            glassLeaf(p, QPointF(side * 10, -98), 86, 50, side * (52 - fold + m.flap), glass);
            glassLeaf(p, QPointF(side * 10, -88), 58, 36, side * (122 + fold * 0.5 - m.flap), glass);
        }
    };
    // The wings belong behind the body from the front and over it from the back, so one lambda is
    // called at either of two places.
    if (!m.back)
        wings();
    shape(p, ellipse(QPointF(0, -60), 28, 32), body, light);
    // The outer leaves come first and the middle one last, on top. The angles run from 236 degrees
    // on the left through 180 to 124 on the right.
    for (int i : {0, 4, 1, 3, 2})
        shape(p, leaf(QPointF(-12 + i * 6, -48), 34, 20, 180 - (i - 2) * 28 + m.sway * 0.5),
              i % 2 ? kLeaf : kLeafLight, QColor(), kLine * 0.8);
    shape(p, ellipse(QPointF(-4, -126), 46, 42), head, light);
    // Leaf hair over the head.
    veinedLeaf(p, QPointF(-30, -140), 42, 26, -64, kLeaf, kLeafLight);
    veinedLeaf(p, QPointF(18, -150), 44, 26, 46, kLeaf, kLeafLight);
    veinedLeaf(p, QPointF(-6, -150), 52, 30, -14 + m.sway * 0.5, kLeaf, kLeafLight);
    if (m.back) {
        wings();
        return;
    }
    spriteFront(p, m, QPointF(-4, -120), -70, body, {{QPointF(-92, -60), 6}, {QPointF(86, -178), 5}},
                rgb(0xe9ff8a));
}

void leafSprite3(QPainter& p, const Motion& m, bool) {
    const QColor body = rgb(0x7fd39a), head = rgb(0xa8e8bd), light = rgb(0xdcf9e6);
    const QColor pink = rgb(0xffa8cc), pinkLight = rgb(0xffd6e8), white = rgb(0xfff3f8);
    if (!m.sleep) {
        foot(p, QPointF(-12 + m.footA, -m.liftA), 9, 6, kLeafDark);
        foot(p, QPointF(12 + m.footB, -m.liftB), 9, 6, kLeafDark);
    }
    BodyFrame f(p, m);
    const double fold = m.sleep ? 16 : 0;
    auto wings = [&] {
        for (double side : {-1.0, 1.0}) {
            // The large petal and its pale inner one share base and angle, so they turn as one
            // piece. As in the second stage, the flap moves the upper and lower pairs in opposite
            // directions.
            const double a = side * (50 - fold + m.flap);
            shape(p, teardrop(QPointF(side * 12, -120), 104, 70, a), rgb(0xffa8cc, 225), pinkLight);
            shape(p, teardrop(QPointF(side * 12, -120), 62, 38, a), rgb(0xfff3f8, 230), QColor(),
                  kLine * 0.6);
            const double b = side * (120 + fold * 0.5 - m.flap);
            shape(p, teardrop(QPointF(side * 12, -108), 72, 50, b), rgb(0xffa8cc, 225), pinkLight);
            shape(p, teardrop(QPointF(side * 12, -108), 40, 24, b), rgb(0xfff3f8, 230), QColor(),
                  kLine * 0.6);
        }
    };
    if (!m.back)
        wings();
    shape(p, ellipse(QPointF(0, -72), 28, 32), body, light);
    // A petal skirt fanning out from the waist, outer petals first.
    for (int i : {0, 5, 1, 4, 2, 3})
        shape(p, teardrop(QPointF(-15 + i * 6, -58), 46, 30, 180 - (i - 2.5) * 26 + m.sway * 0.5),
              i % 2 ? pink : white, i % 2 ? pinkLight : QColor(), kLine * 0.8);
    shape(p, ellipse(QPointF(-4, -142), 47, 43), head, light);
    veinedLeaf(p, QPointF(-34, -150), 40, 24, -74, kLeaf, kLeafLight);
    veinedLeaf(p, QPointF(26, -156), 40, 24, 64, kLeaf, kLeafLight);
    // Painted after the head and the leaves, with the largest flower last so that it lies over the
    // other two.
    flower(p, QPointF(-30, -178), 14, pink, 10);
    flower(p, QPointF(24, -182), 13, pink, -8);
    flower(p, QPointF(-4, -190), 17, white, 0);
    // Halo: a golden ring floating over the crown.
    const QPainterPath halo = ellipse(QPointF(-4, -222), 34, 9);
    // Two strokes of width 13 and 6 leave a dark rim of 3.5 units on both edges of the gold ring.
    lineOnly(p, halo, kOutline, 13);
    lineOnly(p, halo, rgb(0xffd75e), 6);
    if (m.back) {
        wings();
        return;
    }
    spriteFront(p, m, QPointF(-4, -136), -84, body,
                {{QPointF(-104, -48), 7}, {QPointF(100, -200), 6}, {QPointF(-66, -226), 5}}, rgb(0xfff29a));
}

// ---------------------------------------------------------------- lumewing beast
const QColor kFur = rgb(0xfff8ec);
const QColor kFurLight = rgb(0xffffff);
const QColor kLavender = rgb(0xcdbeff);
const QColor kLavenderLight = rgb(0xeae3ff);
const QColor kGold = rgb(0xffd24a);

// Rounded feathers in two layers, the white one 0.62 times the size of the lavender one.
void featherWing(QPainter& p, QPointF root, double side, double span, double height, int feathers,
                 double flap) {
    paintWing(p, root, side, flap, span, height, feathers, false, {kLavender, kFurLight});
}

// The ear turns about its own centre, not its root. The star lies one half height along the same
// angle and so stays on the tip: for centre (-32, -172), half height 40 and -18 degrees it is at
// about (-44, -210).
void ear(QPainter& p, QPointF c, double rx, double ry, double rot, bool starTip) {
    shape(p, ellipse(c, rx, ry, rot), kFur, kFurLight);
    shape(p, ellipse(c + QPointF(0, ry * 0.1), rx * 0.5, ry * 0.7, rot), rgb(0xffe3a3), QColor(), 0);
    if (starTip)
        shape(p, star(polar(c, ry * 1.0, rot), 9, 4), kGold, QColor(), kLine * 0.6);
}

void lumewing1(QPainter& p, const Motion& m, bool) {
    if (!m.sleep) {
        foot(p, QPointF(-16 + m.footA, -m.liftA), 13, 8, kFur);
        foot(p, QPointF(18 + m.footB, -m.liftB), 13, 8, kFur);
    }
    BodyFrame f(p, m);
    const double droop = m.sleep ? 35 : 0;
    auto wings = [&] {
        // These small wings swing half as far again as the flap, up to 13.5 degrees.
        for (double side : {-1.0, 1.0})
            featherWing(p, QPointF(side * 30, -46), side, 30, 30, 3, m.flap * 1.5);
    };
    if (!m.back) {
        wings();
        shape(p, ellipse(QPointF(40, -26), 13, 12), kFurLight);
    }
    // The ears come before the head, which covers their lower ends.
    ear(p, QPointF(-24, -128), 11, 28, -16 - droop, false);
    ear(p, QPointF(12, -130), 11, 28, 16 + droop, false);
    shape(p, ellipse(QPointF(4, -34), 40, 32), kFur, kFurLight);
    shape(p, ellipse(QPointF(-4, -88), 40, 36), kFur, kFurLight);
    if (m.back) {
        wings();
        shape(p, ellipse(QPointF(2, -14), 13, 12), kFurLight);
        return;
    }
    shape(p, star(QPointF(-4 + m.fx, -110), 9, 4), kGold, QColor(), kLine * 0.6);
    face(p, m, QPointF(-4, -86), 16, 7, 9.5);
    if (!m.sleep) {
        mouth(p, QPointF(-4 + m.fx, -72), 4);
        glint(p, m, QPointF(-64, -118), 6, kGold);
        glint(p, m, QPointF(62, -98), 5, kGold);
    }
}

void lumewing2(QPainter& p, const Motion& m, bool) {
    if (!m.sleep) {
        foot(p, QPointF(-18 + m.footA, -m.liftA), 15, 9, kFur);
        foot(p, QPointF(20 + m.footB, -m.liftB), 15, 9, kFur);
    }
    BodyFrame f(p, m);
    const double droop = m.sleep ? 30 : 0;
    const double fold = m.sleep ? 20 : 0;
    auto wings = [&] {
        for (double side : {-1.0, 1.0})
            featherWing(p, QPointF(side * 34, -80), side, 62, 70, 5, m.flap + fold * 0.6);
    };
    auto tail = [&](QPointF base, double angle) {
        // The star uses the same length and swing as the feather, so it stays at the tip while the
        // tail sways. Any change to the 58 must be made in both lines.
        shape(p, teardrop(base, 58, 26, angle + m.sway), kLavender, kLavenderLight);
        shape(p, star(polar(base, 58, angle + m.sway), 10, 4.5), kGold, QColor(), kLine * 0.6);
    };
    // From the front, wings and tail go under the body and the tail points right; from behind they
    // are painted after it and the tail hangs straight down.
    if (!m.back) {
        wings();
        tail(QPointF(40, -34), 66);
    }
    ear(p, QPointF(-32, -172), 13, 40, -18 - droop, true);
    ear(p, QPointF(14, -176), 13, 40, 16 + droop, true);
    shape(p, ellipse(QPointF(6, -48), 48, 42), kFur, kFurLight);
    shape(p, ellipse(QPointF(-6, -124), 46, 42), kFur, kFurLight);
    if (m.back) {
        wings();
        tail(QPointF(2, -30), 180);
        return;
    }
    shape(p, star(QPointF(-6 + m.fx, -150), 11, 5), kGold, QColor(), kLine * 0.6);
    face(p, m, QPointF(-6, -122), 19, 8, 11);
    if (!m.sleep) {
        mouth(p, QPointF(-6 + m.fx, -104), 4.5);
        glint(p, m, QPointF(-98, -48), 7, kGold);
        glint(p, m, QPointF(94, -150), 6, kGold);
        glint(p, m, QPointF(-84, -196), 5, kGold);
    }
}

void lumewing3(QPainter& p, const Motion& m, bool) {
    // A soft golden aura behind everything.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xffe48a, 60));
    // The aura is painted before the BodyFrame exists, so it adds the bob itself. It is not
    // squashed or widened when the pet sleeps.
    p.drawEllipse(QPointF(0, -128 + m.bob), 108, 104);
    p.restore();
    lineOnly(p, ellipse(QPointF(0, -128 + m.bob), 108, 104), rgb(0xffd24a, 150), 3);
    if (!m.sleep) {
        foot(p, QPointF(-20 + m.footA, -m.liftA), 16, 9, kFur);
        foot(p, QPointF(22 + m.footB, -m.liftB), 16, 9, kFur);
    }
    // Created after the feet and the aura, so neither is moved by it.
    BodyFrame f(p, m);
    const double droop = m.sleep ? 26 : 0;
    const double fold = m.sleep ? 24 : 0;
    auto wings = [&] {
        for (double side : {-1.0, 1.0}) {
            // The sleeping fold raises the wings by 24 * 0.6 = 14.4 degrees, towards upright.
            paintWing(p, QPointF(side * 28, -100), side, m.flap + fold * 0.6, 82, 120, 6, false,
                      {kFurLight, rgb(0xffe9a8), kLavender});
        }
    };
    auto tail = [&](QPointF base, double angle) {
        shape(p, teardrop(base, 70, 30, angle + m.sway), kLavender, kLavenderLight);
        shape(p, teardrop(base, 44, 16, angle + m.sway), kFurLight, QColor(), kLine * 0.6);
        shape(p, star(polar(base, 70, angle + m.sway), 12, 5), kGold, QColor(), kLine * 0.6);
    };
    if (!m.back) {
        wings();
        tail(QPointF(42, -40), 70);
    }
    ear(p, QPointF(-38, -184), 13, 36, -26 - droop, true);
    ear(p, QPointF(22, -186), 13, 36, 24 + droop, true);
    shape(p, ellipse(QPointF(6, -58), 52, 46), kFur, kFurLight);
    // Lavender mane around the neck.
    for (int i = 0; i < 5; ++i)
        shape(p, teardrop(QPointF(-30 + i * 14, -100), 36, 22, 180 + (i - 2) * 24), kLavender, QColor(),
              kLine * 0.8);
    shape(p, ellipse(QPointF(-6, -140), 48, 43), kFur, kFurLight);
    // The back view ends here, so the horn and the face below belong to the front view.
    if (m.back) {
        wings();
        tail(QPointF(2, -36), 180);
        return;
    }
    // The horn of starlight: a golden spiral cone with a star at its tip.
    const QPointF hornBase(-6 + m.fx, -172);
    QPainterPath horn;
    horn.moveTo(hornBase + QPointF(-10, 4));
    horn.quadTo(hornBase + QPointF(-6, -30), hornBase + QPointF(2, -52));
    horn.quadTo(hornBase + QPointF(8, -26), hornBase + QPointF(10, 4));
    horn.closeSubpath();
    // The glow is painted before the horn, which then stands in front of it.
    dot(p, hornBase + QPointF(2, -54), 16, rgb(0xfff2b0, 150));
    shape(p, horn, kGold, rgb(0xfff2b0));
    // Each band rises 8 units from left to right and gets shorter towards the tip: at 0.3 it runs
    // from x = -6.3 to 6.9, at 0.78 from about -2 to 3.5.
    for (double t : {0.3, 0.55, 0.78}) {
        QPainterPath band(hornBase + QPointF(-9 + t * 9, -t * 52 + 6));
        band.lineTo(hornBase + QPointF(9 - t * 7, -t * 52 - 2));
        lineOnly(p, band, kOutline, 2.4);
    }
    // Called directly and not through glint, so the horn's star stays when effects are off or the
    // pet sleeps.
    sparkle(p, hornBase + QPointF(2, -58), 11, rgb(0xfffbe0));
    face(p, m, QPointF(-6, -138), 20, 8.5, 11.5);
    if (!m.sleep) {
        mouth(p, QPointF(-6 + m.fx, -118), 4.5);
        glint(p, m, QPointF(-104, -30), 7, kGold);
        glint(p, m, QPointF(100, -206), 7, kGold);
        glint(p, m, QPointF(104, -60), 5, kGold);
    }
}

} // namespace

// Stages outside 1 to 3 are clamped: 0 paints the first stage and 5 the third. The sizes feed only
// the movement, as each painter has its own fixed coordinates.
void paintPet(QPainter& p, Species s, int stage, const Pose& pose) {
    static constexpr double sizes[3] = {120, 170, 200};
    const Motion m = motionOf(pose, sizes[std::clamp(stage, 1, 3) - 1]);
    using Painter = void (*)(QPainter&, const Motion&, bool);
    // The species value is the row index and is not checked, so the rows must stand in the order
    // of the enumerator values. A new species needs its own row here.
    static constexpr Painter painters[3][3] = {{fireChick1, fireChick2, fireChick3},
                                               {leafSprite1, leafSprite2, leafSprite3},
                                               {lumewing1, lumewing2, lumewing3}};
    painters[int(s)][std::clamp(stage, 1, 3) - 1](p, m, pose.portrait);
}

void paintEgg(QPainter& p, Species s) {
    // The egg stands on the origin and is 152 units tall; the left half repeats the right one with
    // x negated.
    QPainterPath egg;
    egg.moveTo(0, 0);
    egg.cubicTo(62, 0, 64, -70, 44, -112);
    egg.cubicTo(30, -142, 12, -152, 0, -152);
    egg.cubicTo(-12, -152, -30, -142, -44, -112);
    egg.cubicTo(-64, -70, -62, 0, 0, 0);
    switch (s) {
    case Species::FireChicken: {
        // The shell is filled without an outline. The pattern is then clipped to it, and the
        // outline goes on last, after the clip is lifted, to cover the cut edges at its full
        // width.
        shape(p, egg, rgb(0xfff1d6), rgb(0xffffff), 0);
        p.save();
        p.setClipPath(egg);
        for (auto [x, y, w, h, lean] : {std::tuple{-30.0, -40.0, 26.0, 40.0, -0.3},
                                        {24.0, -58.0, 30.0, 50.0, 0.3},
                                        {-6.0, -98.0, 22.0, 34.0, 0.0},
                                        {40.0, -8.0, 24.0, 30.0, 0.5}}) {
            shape(p, flame(QPointF(x, y), w, h, lean), kFireOrange, QColor(), 0);
            shape(p, flame(QPointF(x, y - 2), w * 0.45, h * 0.5, lean), kFireYellow, QColor(), 0);
        }
        p.restore();
        lineOnly(p, egg, kOutline, kLine);
        break;
    }
    case Species::LeafSprite: {
        // The leaves start 4 units below the top of the egg and are painted first, so the shell
        // hides their roots.
        veinedLeaf(p, QPointF(0, -148), 34, 20, -48, kLeaf, kLeafLight);
        veinedLeaf(p, QPointF(0, -148), 28, 17, 50, kLeaf, kLeafLight);
        shape(p, egg, rgb(0xe6f8d6), rgb(0xffffff), 0);
        p.save();
        p.setClipPath(egg);
        for (auto [x, y, a] : {std::tuple{-34.0, -30.0, -40.0},
                               {30.0, -62.0, 35.0},
                               {-18.0, -96.0, -20.0},
                               {22.0, -10.0, 60.0},
                               {10.0, -124.0, 20.0}})
            shape(p, leaf(QPointF(x, y), 40, 22, a), rgb(0x86d06a), QColor(), 0);
        p.restore();
        lineOnly(p, egg, kOutline, kLine);
        break;
    }
    case Species::LumewingBeast: {
        // At this height the shell reaches about 53 units to each side, so it covers the wing
        // roots at 50.
        for (double side : {-1.0, 1.0})
            featherWing(p, QPointF(side * 50, -84), side, 30, 30, 3, 0);
        shape(p, egg, rgb(0xf1ecff), rgb(0xffffff), 0);
        p.save();
        p.setClipPath(egg);
        for (auto [x, y, r] : {std::tuple{-24.0, -44.0, 14.0},
                               {26.0, -84.0, 11.0},
                               {-8.0, -116.0, 9.0},
                               {30.0, -24.0, 8.0},
                               {-40.0, -90.0, 7.0}})
            shape(p, star(QPointF(x, y), r, r * 0.45), kGold, QColor(), 0);
        p.restore();
        lineOnly(p, egg, kOutline, kLine);
        break;
    }
    }
}

static QImage canvas() {
    // The pixels start out uninitialised, so the fill is needed to get a transparent background.
    QImage img(256, 256, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage petPicture(Species s, int stage, const Pose& pose, bool mirrored) {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Puts the ground line at y = 244, leaving 12 rows below it for outlines.
    p.translate(128, 244);
    // The grand stages are drawn a little smaller so walk bobs and flaps stay inside the frame.
    const double fit = stage >= 3 ? 0.92 : stage == 2 ? 0.88 : 1.0;
    // The negative factor mirrors about x = 128 because the translation came first. At stage 3 a
    // point at x = -100 lands on 36, or on 220 when mirrored. A tuft tip 238 units above the
    // ground comes to about y = 25.
    p.scale(mirrored ? -fit : fit, fit);
    paintPet(p, s, stage, pose);
    p.end();
    return img;
}

QImage eggPicture(Species s) {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The egg is drawn at full scale and reaches from y = 222 up to 70, leaving space above for
    // the leaves.
    p.translate(128, 222);
    paintEgg(p, s);
    p.end();
    return img;
}

} // namespace rz::art
