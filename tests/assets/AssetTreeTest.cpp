/*
 * Checks the asset folder beside the test binary: each test finds its files with assetFile() and
 * judges their content, so the build has to have filled that folder first. Pictures are decoded
 * and measured with drawnBox(), while the .ico, .icns and MP3 files are walked by hand from their
 * header fields. The glyph and licence tests also read ROROROZ_SOURCE_ROOT, and the licence test
 * needs the installed node_modules there. The tests share nothing but helpers and a constant
 * table, so their order does not matter.
 */
#include "AssetTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

using rz::test::assetFile;
using rz::test::drawnBox;

namespace {

struct Picture {
    const char* path;
    int width;
    int height;
};

// Every still picture the app and the habitat load, by the path they use.
const Picture kPictures[] = {
    {"images/fireChicken/egg.png", 256, 256},
    {"images/fireChicken/stage1.png", 256, 256},
    {"images/fireChicken/stage2.png", 256, 256},
    {"images/fireChicken/stage3.png", 256, 256},
    {"images/leafSprite/egg.png", 256, 256},
    {"images/leafSprite/stage1.png", 256, 256},
    {"images/leafSprite/stage2.png", 256, 256},
    {"images/leafSprite/stage3.png", 256, 256},
    {"images/LumewingBeast/egg.png", 256, 256},
    {"images/LumewingBeast/stage1.png", 256, 256},
    {"images/LumewingBeast/stage2.png", 256, 256},
    {"images/LumewingBeast/stage3.png", 256, 256},
    {"images/silhouette/小火鸡_剪影.png", 256, 256},
    {"images/silhouette/草叶精灵_剪影.png", 256, 256},
    {"images/silhouette/光羽兽_剪影.png", 256, 256},
    {"images/silhouette/冰晶龙_剪影.png", 256, 256},
    {"images/silhouette/岩石怪_剪影.png", 256, 256},
    {"images/silhouette/暗影猫_剪影.png", 256, 256},
    {"images/silhouette/水滴兽_剪影.png", 256, 256},
    {"images/silhouette/炎魔狮_剪影.png", 256, 256},
    {"images/silhouette/雷电子_剪影.png", 256, 256},
    {"images/silhouette/风翼鸟_剪影.png", 256, 256},
    {"images/logo-v2.png", 256, 256},
    {"assets/sprites/eggs/fireChicken/egg.png", 256, 256},
    {"assets/sprites/eggs/leafSprite/egg.png", 256, 256},
    {"assets/sprites/eggs/lumewingBeast/egg.png", 256, 256},
    {"assets/Gemini_map2.png", 1382, 752},
    {"assets/grass.png", 840, 653},
    {"assets/shitou.png", 325, 120},
    {"assets/fence.png", 155, 149},
    {"icons/32x32.png", 32, 32},
    {"icons/128x128.png", 128, 128},
    {"icons/128x128@2x.png", 256, 256},
    {"icons/256x256.png", 256, 256},
};

TEST(AssetTree, picturesHaveTheirSizesAndATransparentSurround) {
    for (const Picture& pic : kPictures) {
        SCOPED_TRACE(pic.path);
        const QImage img(assetFile(QString::fromUtf8(pic.path)));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(pic.width, pic.height));
        const QRect box = drawnBox(img);
        ASSERT_FALSE(box.isNull());
        // Pets, eggs and silhouettes are cut-outs: the corner is see-through and the shape fills a good part.
        if (QString::fromUtf8(pic.path).startsWith(QLatin1String("images/")) && pic.width == 256) {
            EXPECT_GT(box.height(), 100);
            // The inner box covers 1 to 254 on both axes, so one visible pixel in row or column 0
            // or 255 fails it.
            EXPECT_TRUE(QRect(1, 1, 254, 254).contains(box)) << "cut at the edge";
        }
    }
}

TEST(AssetTree, petStagesGrowAndSilhouettesAreDark) {
    for (const char* folder : {"fireChicken", "leafSprite", "LumewingBeast"}) {
        SCOPED_TRACE(folder);
        int previous = 0;
        for (const char* stage : {"stage1", "stage2", "stage3"}) {
            const QRect box =
                drawnBox(QImage(assetFile(QStringLiteral("images/%1/%2.png").arg(folder, stage))));
            // Areas are those of the bounding box, not of the opaque pixels: after a stage of
            // 10000 the next needs more than 11500. The first stage is held against 0, so an
            // unreadable picture, whose box is empty, fails there too.
            EXPECT_GT(box.width() * box.height(), previous * 1.15) << stage;
            previous = box.width() * box.height();
        }
    }
    for (const QFileInfo& file :
         QDir(assetFile(QStringLiteral("images/silhouette"))).entryInfoList({"*.png"})) {
        const QImage img = QImage(file.filePath()).convertToFormat(QImage::Format_ARGB32);
        const QRect box = drawnBox(img);
        const QRgb centre = img.pixel(box.center());
        EXPECT_LT(qGray(centre), 80) << file.fileName().toStdString();
    }
}

TEST(AssetTree, iconRenderingsAndPackagingIcons) {
    // Headerless pixels, 32 * 32 * 4 bytes = 4096. A missing file has size 0 and fails as well.
    for (const char* raw : {"icons/tray-32x32.rgba", "icons/window-32x32.rgba"})
        EXPECT_EQ(QFileInfo(assetFile(QString::fromLatin1(raw))).size(), 4096) << raw;

    const QByteArray ico = rz::test::readFile(assetFile(QStringLiteral("icons/icon.ico")));
    ASSERT_GT(ico.size(), 6);
    EXPECT_EQ(qFromLittleEndian<quint16>(ico.constData() + 2), 1);
    const int count = qFromLittleEndian<quint16>(ico.constData() + 4);
    ASSERT_GE(count, 3);
    // The six-byte header is followed by 16-byte records, with the data size at +8 and its file
    // offset at +12; record 2 starts at 6 + 32 = 38.
    for (int i = 0; i < count; ++i) {
        const char* entry = ico.constData() + 6 + 16 * i;
        const quint32 size = qFromLittleEndian<quint32>(entry + 8),
                      offset = qFromLittleEndian<quint32>(entry + 12);
        // Widened before adding, since two large 32-bit values could wrap round and pass. The
        // check has to come before mid(), which would quietly clip a range past the end.
        ASSERT_LE(qint64(offset) + size, ico.size());
        EXPECT_FALSE(QImage::fromData(ico.mid(offset, size)).isNull()) << "entry " << i;
    }

    const QByteArray icns = rz::test::readFile(assetFile(QStringLiteral("icons/icon.icns")));
    ASSERT_TRUE(icns.startsWith("icns"));
    EXPECT_EQ(qFromBigEndian<quint32>(icns.constData() + 4), quint32(icns.size()));
    qsizetype at = 8;
    int entries = 0;
    while (at + 8 <= icns.size()) {
        const quint32 length = qFromBigEndian<quint32>(icns.constData() + at + 4);
        // An entry's length includes its own eight bytes of type and length. Anything smaller
        // would make length - 8 wrap, and 0 would keep the loop at the same place for ever.
        ASSERT_GE(length, 8u);
        EXPECT_FALSE(QImage::fromData(icns.mid(at + 8, length - 8)).isNull())
            << icns.mid(at, 4).toStdString();
        at += length;
        ++entries;
    }
    EXPECT_EQ(at, icns.size());
    EXPECT_GE(entries, 4);
}

TEST(AssetTree, ringToneIsAnMp3OfAboutFiveAndAHalfSeconds) {
    const QByteArray mp3 = rz::test::readFile(assetFile(QStringLiteral("assets/MyRingtone.mp3")));
    ASSERT_GT(mp3.size(), 4);
    // MPEG-1 layer III frames of 1152 samples at 44.1 kHz; count them by walking the frame headers.
    qsizetype at = 0;
    int frames = 0;
    while (at + 4 <= mp3.size()) {
        const quint32 h = qFromBigEndian<quint32>(mp3.constData() + at);
        // The mask takes the 11 sync bits, the version and the layer but leaves out the lowest bit
        // of that half, which only tells whether a checksum follows. A tag before the first frame
        // would fail here at offset 0.
        ASSERT_EQ(h & 0xfffe0000u, 0xfffa0000u) << "no frame header at " << at;
        static const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
        const int bitrate = kbps[(h >> 12) & 0xf];
        // Indexes 0 and 15 give no usable rate, and without one the frame's length cannot be
        // worked out.
        ASSERT_GT(bitrate, 0);
        EXPECT_EQ((h >> 10) & 0x3, 0u) << "44.1 kHz";
        // Integer division drops the fraction and the padding bit adds one byte: at 128 kbit/s a
        // frame has 417 bytes, or 418 when padded.
        at += 144 * bitrate * 1000 / 44100 + ((h >> 9) & 1);
        ++frames;
    }
    const double seconds = frames * 1152 / 44100.0;
    // With 1152 samples a frame, 200 to 218 frames pass; 211 make about 5.51 seconds.
    EXPECT_GT(seconds, 5.2);
    EXPECT_LT(seconds, 5.7);
}

TEST(AssetTree, fontsAndGlyphsAreBundled) {
    for (const char* font : {"fonts/NotoSansCJKsc-Regular.otf", "fonts/NotoSansCJKsc-Bold.otf",
                             "assets/fonts/NotoSansCJKsc-Regular.otf"}) {
        const QByteArray bytes = rz::test::readFile(assetFile(QString::fromLatin1(font)));
        EXPECT_TRUE(bytes.startsWith("OTTO")) << font;
        EXPECT_GT(bytes.size(), 1000000) << font;
    }
    const QString sourceNames = QStringLiteral(ROROROZ_SOURCE_ROOT "/assets/remixicon-names.txt");
    for (const QByteArray& line : rz::test::readFile(sourceNames).split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QByteArray svg =
            rz::test::readFile(assetFile("icons/remix/" + QString::fromUtf8(line.trimmed()) + ".svg"));
        EXPECT_TRUE(svg.contains("<svg")) << line.toStdString();
    }
    for (const char* glyph : {"timer-line", "book-open-line", "plant-line", "settings-3-line"})
        EXPECT_TRUE(QFileInfo::exists(assetFile(QStringLiteral("icons/remix/%1.svg").arg(glyph)))) << glyph;
}

TEST(AssetTree, bundledPartsCarryTheirFreeLicences) {
    // Compared word by word, so a copy wrapped or indented differently still counts as the same text.
    const QByteArray apache =
        rz::test::readFile(QStringLiteral(ROROROZ_SOURCE_ROOT "/LICENSES/Apache-2.0.txt")).simplified();
    // This is the digest of the text after simplified(), so hashing the file itself gives another
    // value. Once the source copy is proven, the other two need only equal it.
    EXPECT_EQ(QCryptographicHash::hash(apache, QCryptographicHash::Sha256).toHex(),
              "0ffddef9e48f8a09aed5caf2d44f7ba1c1be2d9b8e0a6f693b1635b2d5566645")
        << "LICENSES/Apache-2.0.txt is not the Apache License 2.0";
    // A release of the icon package may change its licence file while its package.json still says
    // Apache-2.0 (4.9 did): both the installed package's file and the copy beside the glyphs must be it.
    for (const QString& file : {QStringLiteral(ROROROZ_SOURCE_ROOT "/node_modules/remixicon/License"),
                                assetFile(QStringLiteral("icons/remix/License"))})
        EXPECT_TRUE(rz::test::readFile(file).simplified() == apache)
            << file.toStdString() << " is not the Apache-2.0 text";

    const QByteArray ofl = rz::test::readFile(QStringLiteral(ROROROZ_SOURCE_ROOT "/LICENSES/OFL-1.1.txt"));
    // Settled first because the copies are only compared with this text, byte for byte: an empty
    // source would match empty copies.
    ASSERT_TRUE(ofl.contains("SIL OPEN FONT LICENSE Version 1.1"));
    for (const char* copy : {"fonts/OFL.txt", "fonts/ui/OFL.txt", "assets/fonts/OFL.txt"})
        EXPECT_TRUE(rz::test::readFile(assetFile(QString::fromLatin1(copy))) == ofl) << copy;
}

} // namespace
