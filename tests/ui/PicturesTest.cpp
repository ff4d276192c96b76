#include "ui/common/Pictures.h"
#include "core/AppPaths.h"
#include "domain/PetGrowth.h"
#include "ui/shell/NavRail.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// The painted part of a tile (alpha above a faint haze).
QRect painted(const QPixmap& pm) {
    const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 8)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// Every species' pictures are trimmed by one square: the grown creature fills the tile, the egg is
// larger than it was untrimmed and still smaller than the grown creature. One species' trim is worked
// out ahead on its own thread (as the side panel does for the pet it is about to paint), the others at
// their first paint; both give the same kind of tile.
TEST(Pictures, PetTilesAreTrimmedPerSpeciesSoTheyFillTheTileAndGrowthShows) {
    const int tile = 72;
    Pictures::preparePet(petImagePath(QStringLiteral("leafSprite"), QStringLiteral("stage2")));
    for (const char* species : {"fireChicken", "leafSprite", "lumewingBeast"}) {
        const QString key = QString::fromLatin1(species);
        const QRect egg = painted(Pictures::pet(petImagePath(key, QStringLiteral("egg")), tile, 1.0));
        const QRect eggUntrimmed =
            painted(Pictures::square(petImagePath(key, QStringLiteral("egg")), tile, 1.0));
        QRect grown;
        for (const char* stage : {"stage1", "stage2", "stage3"})
            grown |= painted(Pictures::pet(petImagePath(key, QString::fromLatin1(stage)), tile, 1.0));
        ASSERT_FALSE(egg.isEmpty()) << species << ": the generated pictures are missing";
        EXPECT_GE(std::max(grown.width(), grown.height()), tile - 6) << species << " fills the tile";
        EXPECT_GT(egg.height(), eggUntrimmed.height()) << species;
        EXPECT_LT(egg.height(), grown.height()) << species << ": the egg stays smaller than the creature";
    }
}

TEST(Pictures, AMissingOrDamagedPictureGivesAPlaceholderOfTheTileSize) {
    for (const char* path : {"/images/noSuchPet/egg.png", "/images/../../etc/passwd", ""}) {
        Pictures::preparePet(QString::fromLatin1(path));
        const QPixmap pm = Pictures::pet(QString::fromLatin1(path), 56, 2.0);
        EXPECT_EQ(pm.size(), QSize(112, 112)) << path;
        EXPECT_FALSE(painted(pm).isEmpty()) << path;
    }
}

// The trims shipped with the pictures are exactly what measuring the pictures gives, for every species
// folder, so a start that uses them shows the same tiles as one that measures.
TEST(Pictures, ShippedTrimsAreTheMeasuredOnesForEverySpecies) {
    QFile file(assetPath(QStringLiteral("images/trims.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the asset build writes the trims";
    const QHash<QString, QRectF> shipped = Pictures::parseCrops(file.readAll());
    const QDir images(assetPath(QStringLiteral("images")));
    int species = 0;
    for (const QString& name : images.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!images.exists(name + QStringLiteral("/egg.png")))
            continue;
        ++species;
        const QString folder = QStringLiteral("/images/") + name;
        ASSERT_TRUE(shipped.contains(folder)) << qPrintable(folder);
        EXPECT_EQ(shipped.value(folder), Pictures::measureCrop(images.filePath(name))) << qPrintable(folder);
        EXPECT_EQ(Pictures::petCrop(folder), shipped.value(folder)) << qPrintable(folder);
    }
    EXPECT_GE(species, 3);
}

// A damaged trims file loses only its bad lines: those folders are measured when first shown.
TEST(Pictures, DamagedTrimLinesAreLeftOut) {
    const QRectF good(0.25, 0.125, 0.5, 0.5);
    const QByteArray text = Pictures::formatCrop(QStringLiteral("/images/good"), good) +
                            "/images/short 0.1 0.1\n"
                            "/images/words a b c\n"
                            "/images/nan nan 0 0.5\n"
                            "/images/outside 0.6 0 0.5\n"
                            "/images/negative -0.1 0 0.5\n"
                            "/images/empty 0 0 0\n"
                            "relative 0 0 0.5\n"
                            "\n\xff\xfe garbage\n";
    const QHash<QString, QRectF> crops = Pictures::parseCrops(text);
    EXPECT_EQ(crops.size(), 1);
    EXPECT_EQ(crops.value(QStringLiteral("/images/good")), good);
}

// The rail's logo copies the asset build scaled are, pixel for pixel, the full logo scaled at start-up
// (what a screen of another ratio still gets), and the rail shows them.
TEST(Pictures, ShippedRailLogosAreTheFullLogoScaled) {
    const QImage full = Pictures::read(assetPath(QStringLiteral("/images/logo-v2.png")));
    ASSERT_FALSE(full.isNull());
    for (const int ratio : {1, 2}) {
        const QImage shipped =
            Pictures::read(assetPath(QStringLiteral("/images/") + NavRail::scaledLogoName(ratio)));
        const QImage scaled = NavRail::scaleLogo(full, ratio);
        ASSERT_EQ(shipped.size(), scaled.size()) << ratio;
        EXPECT_TRUE(QPixmap::fromImage(shipped).toImage() == QPixmap::fromImage(scaled).toImage()) << ratio;
    }
    const QImage railLogo = NavRail::logo(2.0).toImage();
    EXPECT_TRUE(railLogo == QPixmap::fromImage(NavRail::scaleLogo(full, 2.0)).toImage());
    EXPECT_EQ(NavRail::logo(1.5).size(), QSize(72, 72)) << "another ratio scales the full picture";
}
