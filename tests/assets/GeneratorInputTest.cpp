/*
 * Feeds small in-memory inputs to the generator's map, plan and font readers and pins down which
 * faults are passed over and which end in an AssetError. Fonts come from collection(), which
 * builds just enough of a .ttc for extractFace(), so no installed font is needed.
 */
#include "AssetIo.h"
#include "Bundled.h"
#include "GardenPainter.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

TEST(GeneratorInput, mapReaderKeepsValidPairsAndRejectsBrokenJson) {
    const rz::art::GardenMap map = rz::art::parseMap(
        R"({"blocked_cells": [[1, 2], [3, 4, 5], "x", [20, 0], [-1, 3], [2.5, 1], [19, 19]], "rows": 20})");
    // Only [1, 2] and [19, 19] survive: a wrong length, a non-array, a fraction and an index
    // outside 0 to 19 each drop that entry alone.
    EXPECT_EQ(map.blockedCount(), 2);
    EXPECT_TRUE(map.blocked[1][2]);
    EXPECT_TRUE(map.blocked[19][19]);
    EXPECT_EQ(rz::art::parseMap(R"({"rows": 20, "cols": 20})").blockedCount(), 0);
    EXPECT_EQ(rz::art::parseMap(R"([1, 2])").blockedCount(), 0);
    EXPECT_THROW(rz::art::parseMap("{\"blocked_cells\": [[1, 2]"), rz::art::AssetError);
}

TEST(GeneratorInput, planFeaturesAreReadByKind) {
    const rz::art::GardenPlan plan =
        rz::art::parsePlan(R"({"water": [[6, 10]], "rocks": [[11, 5]], "flowers": "x"})");
    EXPECT_EQ(plan.feature[6][10], 'w');
    EXPECT_EQ(plan.feature[11][5], 'r');
    EXPECT_EQ(plan.feature[0][0], '\0');
}

// A collection of one face whose name table holds the family name, in the layout of a .ttc.
QByteArray collection(const QString& family, bool truncate = false) {
    QByteArray name;
    for (QChar ch : family) {
        name.append(char(ch.unicode() >> 8));
        name.append(char(ch.unicode() & 0xff));
    }
    QByteArray bytes(16, '\0');
    bytes.replace(0, 4, "ttcf");
    qToBigEndian<quint32>(1, bytes.data() + 8);
    qToBigEndian<quint32>(16, bytes.data() + 12);
    QByteArray face(12 + 16, '\0');
    face.replace(0, 4, "OTTO");
    qToBigEndian<quint16>(1, face.data() + 4);
    qToBigEndian<quint32>(0x6e616d65, face.data() + 12);
    // Offsets in a collection count from the start of the whole file, so the 16 header bytes are
    // added: 16 + 28 = 44. With truncate set, the length that follows claims 100 bytes more than
    // there are.
    qToBigEndian<quint32>(quint32(16 + face.size()), face.data() + 20);
    qToBigEndian<quint32>(quint32(truncate ? name.size() + 100 : name.size()), face.data() + 24);
    return bytes + face + name;
}

TEST(GeneratorInput, fontFaceIsTakenOutOfACollection) {
    const QByteArray single = rz::art::extractFace(collection(QStringLiteral("Noto Sans CJK SC")),
                                                   QStringLiteral("Noto Sans CJK SC"));
    ASSERT_TRUE(single.startsWith("OTTO"));
    // In the single font the table follows the 12-byte header and one 16-byte record, hence 28
    // instead of 44.
    EXPECT_EQ(qFromBigEndian<quint32>(single.constData() + 12 + 8), 28u)
        << "table moved behind the directory";
    EXPECT_TRUE(single.mid(28).startsWith(QByteArray("\0N", 2)));
    // A plain font passes through; a collection without the face, or one that is cut short, is an error.
    EXPECT_EQ(rz::art::extractFace("OTTO-plain", QStringLiteral("x")), QByteArray("OTTO-plain"));
    EXPECT_THROW(rz::art::extractFace(collection(QStringLiteral("Noto Sans CJK JP")),
                                      QStringLiteral("Noto Sans CJK SC")),
                 rz::art::AssetError);
    EXPECT_THROW(rz::art::extractFace(collection(QStringLiteral("Noto Sans CJK SC"), true),
                                      QStringLiteral("Noto Sans CJK SC")),
                 rz::art::AssetError);
    // The count field says five faces, but the data ends before the first offset.
    EXPECT_THROW(rz::art::extractFace(QByteArray("ttcf\0\0\0\0\0\0\0\x05", 12), QStringLiteral("x")),
                 rz::art::AssetError);
}

} // namespace
