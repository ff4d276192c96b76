/*
 * Paints the garden scenery from a map of blocked cells and a plan of features, then saves it with
 * pictures for judging the result. parseMap and parsePlan turn JSON into grids that paintGarden
 * reads; the grass, stone and fence pictures use fixed shapes. Grid positions come from cellWorld,
 * and worldToGarden carries them into the garden picture, so lawn, plants and review grid line up.
 * Scatter comes from noise, which depends only on its arguments, so equal input gives equal
 * pictures. Painting order matters throughout, as later shapes cover earlier ones.
 */
#include "GardenPainter.h"

#include "AssetIo.h"
#include "Ink.h"
#include "PetPainter.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

namespace rz::art {

int GardenMap::blockedCount() const {
    int n = 0;
    for (const auto& row : blocked)
        n += int(std::count(row.begin(), row.end(), true));
    return n;
}

namespace {

constexpr int kCells = 20;

// Calls visit(row, col) for the usable pairs in the array under the key. A missing key or a value
// that is not an array counts as an empty list, and bad entries are passed over: [3, 20] is out of
// range because cells run from 0 to 19, and [3, "4"] is not a pair of integers. Only text that is
// not JSON at all throws.
template <typename Visit> void forEachPair(const QByteArray& json, const char* key, Visit visit) {
    // The last argument turns the parser's exceptions off, so a syntax error comes back as a
    // discarded value and can be reported as AssetError.
    const auto doc = nlohmann::json::parse(json.toStdString(), nullptr, false);
    if (doc.is_discarded())
        throw AssetError("map or plan file is not valid JSON");
    if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array())
        return;
    for (const auto& pair : doc[key]) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
            !pair[1].is_number_integer())
            continue;
        const int row = pair[0].get<int>(), col = pair[1].get<int>();
        if (row >= 0 && row < kCells && col >= 0 && col < kCells)
            visit(row, col);
    }
}

// Design space of the scene and where the garden picture sits in it.
constexpr double kGardenW = 1382, kGardenH = 752;
// The scale is scene pixels per garden pixel. reviewSheet places the picture with these same three
// numbers, which keeps its grid on top of the painted cells.
constexpr double kGardenCx = 961.82, kGardenCy = 538, kGardenScale = 1.41146;

// Centre of a cell in the scene. One column further moves 92 right and 65 down, one row further 92
// left and 65 down; cell (11, 1) lies at (58, 24). For (9, 6), dr is -2 and dc is 5, which gives
// (58 + 7 * 92, 24 + 3 * 65) = (702, 219). Fractions are allowed and reach points inside a cell.
QPointF cellWorld(double row, double col) {
    const double dr = row - 11, dc = col - 1;
    return {58 + (dc - dr) * 92, 24 + (dc + dr) * 65};
}

// Reverses the placement in reviewSheet: the scene point (961.82, 538) lands on the middle of the
// picture, (691, 376).
QPointF worldToGarden(QPointF w) {
    return {(w.x() - kGardenCx) / kGardenScale + kGardenW / 2,
            (w.y() - kGardenCy) / kGardenScale + kGardenH / 2};
}

// A tile's outline in garden pixels, about 65 to each side and 46 up and down. A positive grow
// makes neighbours overlap, so joined tiles show no seams; a negative one leaves a gap. The factor
// 0.7 roughly keeps the 92 to 65 proportion.
QPolygonF cellDiamond(int row, int col, double grow = 0) {
    const QPointF c = worldToGarden(cellWorld(row, col));
    const double hw = 92 / kGardenScale + grow, hh = 65 / kGardenScale + grow * 0.7;
    return QPolygonF({c + QPointF(0, -hh), c + QPointF(hw, 0), c + QPointF(0, hh), c + QPointF(-hw, 0)});
}

// A small deterministic hash for scattering details.
double noise(int a, int b, int salt = 0) {
    // Works in unsigned numbers, where overflow wraps in a defined way. The result lies between 0
    // and 1, both included. Callers change an argument or the salt to get unrelated values for the
    // same cell, so altering these numbers rearranges all the scattered details.
    quint32 h = quint32(a) * 73856093u ^ quint32(b) * 19349663u ^ quint32(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return double(h & 0xffff) / 65535.0;
}

const QColor kLawnA = rgb(0xa4d873), kLawnB = rgb(0x98cf69), kLawnEdge = rgb(0x6fa04e);
const QColor kMeadow = rgb(0x7fb560), kSoil = rgb(0xb98a5a);
const QColor kHedge = rgb(0x4f9a45), kHedgeLight = rgb(0x74bd5e);

void tree(QPainter& p, QPointF base, double size) {
    shape(p, ellipse(base + QPointF(8, 2), size * 0.5, size * 0.18), rgb(0x2e5a2a, 70), QColor(), 0);
    shape(p, rect(QRectF(base.x() - size * 0.12, base.y() - size * 0.6, size * 0.24, size * 0.62)),
          rgb(0x8a5a3a), QColor(), 3);
    QPainterPath crown;
    // Winding fill and simplified() merge the three ellipses into one outline; otherwise their
    // overlaps would show. The crown tops out at 1.55 times the size above the base, 93 px for
    // size 60.
    crown.setFillRule(Qt::WindingFill);
    crown.addPath(ellipse(base + QPointF(0, -size * 1.05), size * 0.55, size * 0.5));
    crown.addPath(ellipse(base + QPointF(-size * 0.38, -size * 0.78), size * 0.4, size * 0.36));
    crown.addPath(ellipse(base + QPointF(size * 0.38, -size * 0.78), size * 0.4, size * 0.36));
    shape(p, crown.simplified(), rgb(0x4a9444), rgb(0x6fb85a), 3.5);
}

// The point c is on the ground below the bush. The salt varies the blossoms from bush to bush and
// must not be negative, because it also picks the colour index.
void bush(QPainter& p, QPointF c, double size, bool flowers, int salt) {
    QPainterPath b;
    b.setFillRule(Qt::WindingFill);
    b.addPath(ellipse(c + QPointF(0, -size * 0.45), size * 0.6, size * 0.45));
    b.addPath(ellipse(c + QPointF(-size * 0.45, -size * 0.25), size * 0.4, size * 0.32));
    b.addPath(ellipse(c + QPointF(size * 0.45, -size * 0.25), size * 0.4, size * 0.32));
    shape(p, b.simplified(), kHedge, kHedgeLight, 3);
    if (flowers) {
        const QColor colours[] = {rgb(0xff8fb1), rgb(0xfff1f5), rgb(0xffd046)};
        for (int i = 0; i < 5; ++i)
            dot(p,
                c + QPointF((noise(i, salt, 1) - 0.5) * size * 1.1, -size * (0.2 + noise(i, salt, 2) * 0.55)),
                size * 0.09, colours[(i + salt) % 3]);
    }
}

QImage paintGarden(const GardenMap& map, const GardenPlan& plan) {
    QImage img(int(kGardenW), int(kGardenH), QImage::Format_ARGB32_Premultiplied);
    img.fill(kMeadow);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Cells off the grid count as not open, so callers may ask about neighbours without checking
    // the range first.
    auto open = [&](int r, int c) {
        return r >= 0 && r < kCells && c >= 0 && c < kCells && !map.blocked[r][c];
    };
    // The map outranks the plan: a feature planned on an open cell is ignored and the cell stays
    // lawn.
    auto feature = [&](int r, int c) { return map.blocked[r][c] ? plan.feature[r][c] : '\0'; };
    // Distance of each blocked cell to the lawn, counting diagonal steps as one.
    int dist[kCells][kCells];
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c) {
            // Stays 99 only when the map has no open cell, since real distances are at most 19. A
            // blocked cell that touches the lawn, even at a corner, gets 1.
            dist[r][c] = 99;
            for (int rr = 0; rr < kCells; ++rr)
                for (int cc = 0; cc < kCells; ++cc)
                    if (open(rr, cc))
                        dist[r][c] = std::min(dist[r][c], std::max(std::abs(rr - r), std::abs(cc - c)));
        }

    // Meadow texture beyond the garden.
    for (int i = 0; i < 900; ++i) {
        // The second argument keeps the draws apart: 1 and 2 place the dot, 3 sizes it and 4 picks
        // its shade.
        const QPointF at(noise(i, 1) * kGardenW, noise(i, 2) * kGardenH);
        dot(p, at, 3 + noise(i, 3) * 5, noise(i, 4) > 0.5 ? rgb(0x73a955) : rgb(0x8cc068));
    }

    // Water first: the lawn and its rim are laid over the pond's edge.
    QPainterPath water;
    // With the default odd-even rule, the strips where grown tiles overlap would count as holes.
    water.setFillRule(Qt::WindingFill);
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
            if (feature(r, c) == 'w')
                water.addPolygon(cellDiamond(r, c, 2));
    water = water.simplified();
    if (!water.isEmpty()) {
        // The broad sand line goes first, so the water painted next covers its inner half and
        // leaves a shore around the pond.
        lineOnly(p, water, rgb(0xe6d3a3), 26);
        shape(p, water, rgb(0x7cc7e4), rgb(0xa9dcf0), 4);
        for (int i = 0; i < 14; ++i) {
            const QRectF b = water.boundingRect();
            // Points are drawn from the bounding box and dropped when they miss the water, so a
            // winding pond gets fewer than 14 ripples.
            const QPointF at(b.left() + noise(i, 7) * b.width(), b.top() + noise(i, 8) * b.height());
            if (water.contains(at)) {
                QPainterPath ripple(at - QPointF(12, 0));
                ripple.quadTo(at + QPointF(0, -5), at + QPointF(12, 0));
                lineOnly(p, ripple, rgb(0xffffff, 170), 2.5);
            }
        }
    }

    // The lawn: one raised surface over every open cell, a faint checker so steps read as tiles.
    QPainterPath lawn;
    lawn.setFillRule(Qt::WindingFill);
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
            if (open(r, c))
                lawn.addPolygon(cellDiamond(r, c, 0.8));
    lawn = lawn.simplified();
    // The same outline 9 px lower in soil colour, painted before the tiles, stays visible below
    // the lawn's lower edges and makes it look raised.
    shape(p, lawn.translated(0, 9), kSoil, QColor(), 3);
    p.save();
    p.setPen(Qt::NoPen);
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
            if (open(r, c)) {
                // Cells that share a side differ by one in r + c, so the two greens alternate.
                p.setBrush((r + c) % 2 ? kLawnA : kLawnB);
                p.drawPolygon(cellDiamond(r, c, 0.8));
            }
    p.restore();
    lineOnly(p, lawn, kLawnEdge, 3.5);
    for (int r = 0; r < kCells; ++r) // grass tufts
        for (int c = 0; c < kCells; ++c)
            if (open(r, c) && noise(r, c, 5) > 0.55) {
                // Shifts the tuft by up to 0.3 of a cell along each grid axis. Tiles reach 0.5, so
                // its root stays on its own tile.
                const QPointF at =
                    worldToGarden(cellWorld(r + noise(r, c, 6) * 0.6 - 0.3, c + noise(r, c, 9) * 0.6 - 0.3));
                QPainterPath tuft;
                for (int k = -1; k <= 1; ++k) {
                    tuft.moveTo(at + QPointF(k * 3, 0));
                    tuft.lineTo(at + QPointF(k * 6, -8 + std::abs(k) * 2));
                }
                lineOnly(p, tuft, rgb(0x78b055), 2);
            }

    // Things standing on blocked cells, back to front.
    struct Item {
        double y;
        int r, c;
    };
    std::vector<Item> items;
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
            if (map.blocked[r][c])
                items.push_back({worldToGarden(cellWorld(r, c)).y(), r, c});
    // Cells with equal r + c have the same height on screen; the stable sort keeps them in row
    // order, so the result does not depend on the sorting library.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.y < b.y; });
    for (const Item& it : items) {
        const QPointF c = worldToGarden(cellWorld(it.r, it.c));
        const char f = feature(it.r, it.c);
        if (f == 'w')
            continue;
        if (f == 'f') {
            shape(
                p,
                [&] {
                    QPainterPath bed;
                    // Shrunk by 10, so neighbouring beds stay apart.
                    bed.addPolygon(cellDiamond(it.r, it.c, -10));
                    bed.closeSubpath();
                    return bed;
                }(),
                rgb(0x9a6a44), QColor(), 3);
            const QColor colours[] = {rgb(0xff8fb1), rgb(0xffd046), rgb(0xfff1f5), rgb(0xe94b35)};
            for (int i = 0; i < 9; ++i) {
                // Mixing the cell into the arguments gives each bed its own pattern, within 35 px
                // sideways and 22 px up or down of the cell centre.
                const QPointF at = c + QPointF((noise(it.r * 31 + i, it.c, 3) - 0.5) * 70,
                                               (noise(it.r, it.c * 17 + i, 4) - 0.5) * 44);
                dot(p, at + QPointF(0, 3), 5, rgb(0x4f9a45));
                dot(p, at, 4.5, colours[(i + it.r) % 4]);
            }
        } else if (f == 'r') {
            shape(p, ellipse(c + QPointF(0, -8), 30, 20), rgb(0xa7a39c), rgb(0xd0ccc4), 3);
            shape(p, ellipse(c + QPointF(22, 2), 16, 11), rgb(0x98948d), QColor(), 3);
        } else if (dist[it.r][it.c] == 1) {
            // Next to the lawn only low bushes grow. The salt differs for each cell: row 3, column
            // 5 gives 65.
            bush(p, c + QPointF(0, 14), 44, noise(it.r, it.c, 11) > 0.6, it.r * 20 + it.c);
        } else {
            // Trees only where their crowns cannot hide lawn behind them.
            bool clear = true;
            // These six cells lie behind the tree on screen. At the full size of 78 the crown
            // reaches about 101 px above the cell centre, past the centre of the cell straight
            // behind, which is 92 px up. Cells off the grid do not count as lawn, so trees may
            // stand at the border.
            for (auto [dr, dc] : {std::pair{-1, -1}, {-1, 0}, {0, -1}, {-2, -1}, {-1, -2}, {-2, -2}})
                clear = clear && !open(it.r + dr, it.c + dc);
            // Cells that fail this test get a small bush about half the time and otherwise stay
            // meadow.
            if (clear && noise(it.r, it.c, 12) > 0.35)
                tree(p, c + QPointF((noise(it.r, it.c, 13) - 0.5) * 30, 20), 56 + noise(it.r, it.c, 14) * 22);
            else if (noise(it.r, it.c, 15) > 0.5)
                bush(p, c + QPointF(0, 16), 34, false, 0);
        }
    }
    p.end();
    return img;
}

// A transparent picture of the given size, drawn by the function with antialiasing on.
template <typename Draw> QImage drawnPicture(int width, int height, Draw draw) {
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before drawing.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    return img;
}

QImage grassPatch() {
    return drawnPicture(840, 653, [](QPainter& p) {
        // A low mound of meadow with tufts and a few flowers, fading into whatever lies under it.
        QPainterPath mound;
        mound.addEllipse(QPointF(470, 400), 360, 230);
        shape(p, mound, kMeadow, QColor(), 0);
        for (int i = 0; i < 160; ++i) {
            // The square root spreads the tufts evenly over the mound; a plain radius would crowd
            // them in the middle. A draw of 0.25 gives 0.5, so a quarter of the tufts fall within
            // half the radius, which is a quarter of the area.
            const double a = noise(i, 21) * 6.283, r = std::sqrt(noise(i, 22));
            const QPointF at(470 + std::cos(a) * r * 330, 400 + std::sin(a) * r * 210);
            QPainterPath tuft;
            for (int k = -2; k <= 2; ++k) {
                tuft.moveTo(at + QPointF(k * 5, 0));
                // The blades fan out from the root, the middle one 26 px high and the outermost
                // 16.
                tuft.quadTo(at + QPointF(k * 7, -14), at + QPointF(k * 11, -26 + std::abs(k) * 5));
            }
            lineOnly(p, tuft, noise(i, 23) > 0.5 ? rgb(0x5f9c46) : rgb(0x8cc068), 4);
            if (noise(i, 24) > 0.85)
                dot(p, at + QPointF(0, -26), 7, noise(i, 25) > 0.5 ? rgb(0xffd046) : rgb(0xfff1f5));
        }
    });
}

QImage stone() {
    return drawnPicture(325, 120, [](QPainter& p) {
        // The shadow comes first and the moss last, because each shape covers the ones before it.
        shape(p, ellipse(QPointF(168, 96), 150, 18), rgb(0x2e5a2a, 60), QColor(), 0);
        shape(p, ellipse(QPointF(120, 66), 100, 46), rgb(0xa7a39c), rgb(0xd0ccc4), 5);
        shape(p, ellipse(QPointF(236, 80), 66, 32), rgb(0x98948d), rgb(0xc2beb6), 5);
        shape(p, ellipse(QPointF(86, 40), 40, 14, -8), rgb(0x74b04f), QColor(), 4); // moss
    });
}

QImage fence() {
    return drawnPicture(155, 149, [](QPainter& p) {
        // Pickets along the grid's row direction (left and down on screen).
        const QPointF from(128, 70), to(26, 128);
        QPainterPath rail;
        rail.moveTo(from + QPointF(0, -30));
        rail.lineTo(to + QPointF(0, -30));
        rail.moveTo(from + QPointF(0, -8));
        rail.lineTo(to + QPointF(0, -8));
        // The rails are drawn twice, wide in the outline colour and then narrower in wood, which
        // leaves a 3 px rim on both sides.
        lineOnly(p, rail, kOutline, 13);
        lineOnly(p, rail, rgb(0xd9a066), 7);
        for (int i = 0; i < 4; ++i) {
            // Dividing by 3.0 puts the pickets at 0, 1/3, 2/3 and 1 of the way; whole-number
            // division would stack the first three at the start. Going from the far end forward
            // lets nearer pickets cover those behind.
            const QPointF base = from + (to - from) * (i / 3.0);
            QPainterPath picket;
            picket.moveTo(base + QPointF(-9, 8));
            picket.lineTo(base + QPointF(-9, -50));
            picket.lineTo(base + QPointF(0, -62));
            picket.lineTo(base + QPointF(9, -50));
            picket.lineTo(base + QPointF(9, 8));
            picket.closeSubpath();
            shape(p, picket, rgb(0xe8b47a), rgb(0xf6d3a8), 4);
        }
    });
}

// Puts the four pictures together as a 1920 by 1080 scene. The overlay adds cell outlines,
// coordinates and a dot per cell, red for blocked and green for open.
QImage reviewSheet(const QImage& garden, const QImage& grass, const QImage& stoneImg, const QImage& fenceImg,
                   const GardenMap& map, bool overlay = true) {
    QImage scene(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    scene.fill(QColor(0x20, 0x20, 0x20));
    QPainter p(&scene);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Centres the scaled picture on the point. The lift is in unscaled picture pixels and raises
    // it: 50 for the stone becomes about 76 scene pixels.
    auto place = [&](const QImage& img, QPointF centre, double sx, double sy, double lift = 0) {
        const QSizeF size(img.width() * sx, img.height() * sy);
        p.drawImage(QRectF(centre - QPointF(size.width() / 2, size.height() / 2 + lift * sy), size), img);
    };
    place(garden, {kGardenCx, kGardenCy}, kGardenScale, kGardenScale);
    place(grass, {1893, 989}, 0.60528, 0.60528);
    place(stoneImg, {176, 1070}, 1.51875, 1.51875, 50);
    place(fenceImg, {1128, 409}, 1.46251, 1.48993, 50);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(16);
    p.setFont(font);
    for (int r = 0; r < kCells && overlay; ++r)
        for (int c = 0; c < kCells; ++c) {
            // The grid is drawn in scene coordinates without worldToGarden, so a garden picture
            // that is out of place shows up against it.
            const QPointF w = cellWorld(r, c);
            QPolygonF d({w + QPointF(0, -65), w + QPointF(92, 0), w + QPointF(0, 65), w + QPointF(-92, 0)});
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(255, 255, 255, 90), 1));
            p.drawPolygon(d);
            if (map.blocked[r][c]) {
                dot(p, w, 30, QColor(220, 40, 40, 110));
            } else {
                dot(p, w, 7, QColor(20, 120, 20, 220));
            }
            p.setPen(QColor(0, 0, 0, 170));
            p.drawText(QRectF(w.x() - 42, w.y() + 10, 84, 20), Qt::AlignCenter,
                       QStringLiteral("%1,%2").arg(r).arg(c));
        }
    p.end();
    return scene;
}

// The garden as the habitat shows it, with every species and stage standing on a lawn cell at the
// habitat's sprite scales, to judge sizes against the tiles and each other.
QImage habitatPreview(const QImage& scene) {
    QImage img = scene.copy();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // One line per species in the order of kSpecies; the columns are stages 0 to 3, with stage 0
    // the egg.
    static constexpr double scales[3][4] = {{0.3, 0.3, 0.5, 0.8}, {0.3, 0.4, 0.6, 0.8}, {0.3, 0.4, 0.6, 1.2}};
    for (int s = 0; s < 3; ++s)
        for (int stage = 0; stage <= 3; ++stage) {
            // Species stand two rows apart from row 9 and stages two columns apart from column 6,
            // with the feet 18 px below the cell centre.
            const QPointF foot = cellWorld(9 + s * 2, 6 + stage * 2) + QPointF(0, 18);
            const QImage picture =
                stage == 0 ? eggPicture(kSpecies[s]) : petPicture(kSpecies[s], stage, Pose{});
            const double k = scales[s][stage];
            shape(p, ellipse(foot, 60 * k + 20, 10), QColor(0, 0, 0, 82), QColor(), 0);
            // Treats the picture as 256 by 256 with the feet at (128, 244), so that point lands on
            // the foot position whatever the scale. At 0.5 the pet is 128 px wide and starts 122
            // px above its feet.
            p.drawImage(QRectF(foot.x() - 128 * k, foot.y() - 244 * k, 256 * k, 256 * k), picture);
        }
    p.end();
    return img;
}

} // namespace

GardenMap parseMap(const QByteArray& json) {
    GardenMap map;
    // Duplicates just set the same cell again.
    forEachPair(json, "blocked_cells", [&](int r, int c) { map.blocked[r][c] = true; });
    return map;
}

GardenPlan parsePlan(const QByteArray& json) {
    GardenPlan plan;
    // The kinds are applied in this order, so a cell listed under several keeps the last: rocks
    // over flowers over water. The capture copies code by name because C++17 lambdas cannot
    // capture a structured binding directly.
    for (auto [key, code] : {std::pair{"water", 'w'}, {"flowers", 'f'}, {"rocks", 'r'}})
        forEachPair(json, key, [&, code = code](int r, int c) { plan.feature[r][c] = code; });
    return plan;
}

void writeGarden(const QString& out, const GardenMap& map, const GardenPlan& plan) {
    const QImage garden = paintGarden(map, plan);
    const QImage grass = grassPatch(), stoneImg = stone(), fenceImg = fence();
    writePng(garden, out + QStringLiteral("/assets/Gemini_map2.png"));
    writePng(grass, out + QStringLiteral("/assets/grass.png"));
    writePng(stoneImg, out + QStringLiteral("/assets/shitou.png"));
    writePng(fenceImg, out + QStringLiteral("/assets/fence.png"));
    // The scene is composed twice, here with the grid for checking the map and below without it as
    // the backdrop for the pets.
    writePng(reviewSheet(garden, grass, stoneImg, fenceImg, map),
             out + QStringLiteral("/contact/garden.png"));
    writePng(habitatPreview(reviewSheet(garden, grass, stoneImg, fenceImg, map, false)),
             out + QStringLiteral("/contact/habitat-preview.png"));
    writePng(garden, out + QStringLiteral("/contact/garden-plain.png"));
}

} // namespace rz::art
