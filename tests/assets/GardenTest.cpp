#include "AssetTestSupport.h"
#include "GardenPainter.h"

#include <QImage>
#include <gtest/gtest.h>

using rz::test::assetFile;

namespace {

// The shipped garden's grid: "." open, "#" blocked; rows 0 to 5 and 18, 19 are wholly blocked.
const char* const kRows[20] = {
    "####################", "####################", "####################", "####################",
    "####################", "####################", "######..#.#####.####", "######..#....##.####",
    "#####.#.###.###..###", "#####.............##", "######............##", "###..#............##",
    "###...............##", "#####.............##", "#####.............##", "######...........###",
    "#######.........####", "#######....#...#####", "####################", "####################",
};

rz::art::GardenMap shippedMap() {
    const QString path = QStringLiteral(ROROROZ_SOURCE_ROOT "/assets/mapdata_v2.json");
    return rz::art::parseMap(rz::test::readFile(path));
}

TEST(Garden, shippedMapHoldsTheTableAndTheBuildCarriesIt) {
    const rz::art::GardenMap map = shippedMap();
    EXPECT_EQ(map.blockedCount(), 277);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c)
            EXPECT_EQ(map.blocked[r][c], kRows[r][c] == '#') << r << "," << c;
    EXPECT_EQ(rz::test::readFile(assetFile(QStringLiteral("assets/mapdata_v2.json"))),
              rz::test::readFile(QStringLiteral(ROROROZ_SOURCE_ROOT "/assets/mapdata_v2.json")));
}

// The lawn's two greens; everything on blocked ground (water, hedges, beds, meadow) is another colour.
bool isLawn(QRgb c) {
    for (QRgb lawn : {qRgb(0xa4, 0xd8, 0x73), qRgb(0x98, 0xcf, 0x69)})
        if (std::abs(qRed(c) - qRed(lawn)) + std::abs(qGreen(c) - qGreen(lawn)) +
                std::abs(qBlue(c) - qBlue(lawn)) <
            24)
            return true;
    return false;
}

TEST(Garden, lawnCoversExactlyTheOpenCellsInView) {
    const rz::art::GardenMap map = shippedMap();
    const QImage garden =
        QImage(assetFile(QStringLiteral("assets/Gemini_map2.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(garden.size(), QSize(1382, 752));
    int checked = 0;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c) {
            // Cell centre in the scene, then in the garden picture as the scene places it.
            const double wx = 58 + ((c - 1) - (r - 11)) * 92.0, wy = 24 + ((c - 1) + (r - 11)) * 65.0;
            const int px = int((wx - 961.82) / 1.41146 + 691), py = int((wy - 538) / 1.41146 + 376);
            if (px < 12 || py < 12 || px >= garden.width() - 12 || py >= garden.height() - 12)
                continue;
            // Most of a small ring around the centre decides, so a stray grass tuft does not.
            int lawn = 0;
            for (auto [dx, dy] :
                 {std::pair{0, 0}, {-12, 0}, {12, 0}, {0, -12}, {0, 12}, {-8, -8}, {8, 8}, {-8, 8}, {8, -8}})
                lawn += isLawn(garden.pixel(px + dx, py + dy));
            EXPECT_EQ(lawn >= 6, !map.blocked[r][c]) << "cell " << r << "," << c;
            ++checked;
        }
    EXPECT_GT(checked, 150);
}

} // namespace
