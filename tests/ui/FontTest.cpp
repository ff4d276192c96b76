#include "core/AppPaths.h"
#include "ui/common/Theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace rz;

namespace {

QImage drawn(const QFont& font, const QString& text) {
    QImage img(360, 48, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(img.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    return img;
}

} // namespace

// The pages' texts come from the interface's cut of the face; characters it does not hold (what a user
// types) come from the full face. Either way a text looks exactly as drawn from the full face alone.
TEST(InterfaceFont, TextsLookTheSameAsFromTheFullFaceWhetherTheCutHoldsThemOrNot) {
    ASSERT_EQ(Theme::interfaceFamily(), QStringLiteral("Rororoz UI SC")) << "the cut face is missing";
    QFont cutOnly(Theme::interfaceFamily());
    cutOnly.setPixelSize(14);
    cutOnly.setStyleStrategy(QFont::NoFontMerging);
    const QString typed = QStringLiteral("鑫淼犇龘");
    for (const QChar c : typed)
        ASSERT_FALSE(QFontMetrics(cutOnly).inFont(c)) << "the case needs a character the cut lacks";

    for (const int weight : {int(QFont::Normal), int(QFont::Bold)}) {
        const QFont theme = Theme::font(14, weight);
        EXPECT_EQ(QFontInfo(theme).family(), Theme::interfaceFamily());
        QFont full(Theme::fontFamily());
        full.setPixelSize(14);
        full.setWeight(QFont::Weight(weight));
        full.setHintingPreference(QFont::PreferNoHinting);
        for (const QString& text :
             QStringList{QStringLiteral("番茄时钟 25:00 开始专注"), QStringLiteral("想法：") + typed}) {
            const QImage fromFull = drawn(full, text);
            EXPECT_EQ(drawn(theme, text), fromFull) << text.toStdString() << " weight " << weight;
            EXPECT_NE(fromFull, drawn(full, QString())) << "nothing drawn";
        }
    }
}

// The translations' texts (English punctuation among them) are drawn from the cut too.
TEST(InterfaceFont, CutHoldsEveryCharacterOfTheTranslations) {
    QFont cutOnly(Theme::interfaceFamily());
    cutOnly.setPixelSize(14);
    cutOnly.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(cutOnly);
    const QDir folder(qEnvironmentVariable("ROROROZ_SOURCE_DIR") + QStringLiteral("/translations"));
    const QStringList files = [&] {
        QStringList list;
        for (const QString& language : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& ts : QDir(folder.filePath(language)).entryList({QStringLiteral("*.ts")}))
                list << folder.filePath(language + u'/' + ts);
        return list;
    }();
    ASSERT_FALSE(files.isEmpty()) << "no translations under " << folder.path().toStdString();
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement ||
                (xml.name() != u"translation" && xml.name() != u"numerusform"))
                continue;
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            for (const QChar c : text) {
                if (c.isPrint() && !c.isSpace()) {
                    EXPECT_TRUE(metrics.inFont(c))
                        << path.toStdString() << ": U+" << std::hex << int(c.unicode());
                }
            }
        }
        EXPECT_FALSE(xml.hasError()) << path.toStdString();
    }
}

// Qt shares one font engine between a size's Latin and Chinese runs only for a face it counts as Latin;
// the cut must stay one (its accented letters make fontconfig list it for English), or every size the
// first page draws digits and Chinese at opens two engines.
TEST(InterfaceFont, CutCountsAsALatinFace) {
    ASSERT_EQ(Theme::interfaceFamily(), QStringLiteral("Rororoz UI SC")) << "the cut face is missing";
    EXPECT_TRUE(QFontDatabase::writingSystems(Theme::interfaceFamily()).contains(QFontDatabase::Latin));
    QFont cutOnly(Theme::interfaceFamily());
    cutOnly.setPixelSize(14);
    cutOnly.setStyleStrategy(QFont::NoFontMerging);
    for (const QChar c : QStringLiteral("éÉüñçøÅ"))
        EXPECT_TRUE(QFontMetrics(cutOnly).inFont(c)) << "U+" << std::hex << int(c.unicode());
}

// The faces have a regular and a bold weight. A weight between draws exactly as one of them, so it is
// asked for as that one: every other weight named would open font engines of its own for the same
// glyphs (more start-up work, and a font cache too large to settle, which then wakes the program).
TEST(InterfaceFont, WeightsBetweenTheFacesAreAskedForAsTheFaceThatDrawsThem) {
    const QString text = QStringLiteral("番茄时钟 25:00 Focus");
    for (const auto& [asked, drawnAs] :
         {std::pair{QFont::Medium, QFont::Normal}, std::pair{QFont::DemiBold, QFont::Bold},
          std::pair{QFont::Black, QFont::Bold}}) {
        const QFont font = Theme::font(15, asked);
        EXPECT_EQ(font, Theme::font(15, drawnAs)) << asked;
        QFont namedWeight = font;
        namedWeight.setWeight(asked);
        EXPECT_EQ(drawn(font, text), drawn(namedWeight, text)) << asked;
    }
}

// A cut that lost a weight or whose file is damaged is not used at all (the full face draws every text).
TEST(InterfaceFont, ACutMissingAWeightOrDamagedIsNotUsed) {
    const QDir shipped(QFileInfo(assetPath(QStringLiteral("fonts/ui/RororozUI-Regular.otf"))).absolutePath());
    const QString regular = shipped.filePath(QStringLiteral("RororozUI-Regular.otf"));
    const QString bold = shipped.filePath(QStringLiteral("RororozUI-Bold.otf"));
    ASSERT_TRUE(QFile::exists(regular) && QFile::exists(bold)) << "the cut face is missing";

    QTemporaryDir intact, oneWeight, damaged, empty;
    for (const QTemporaryDir* dir : {&intact, &oneWeight, &damaged}) {
        ASSERT_TRUE(QFile::copy(regular, dir->filePath(QStringLiteral("RororozUI-Regular.otf"))));
    }
    ASSERT_TRUE(QFile::copy(bold, intact.filePath(QStringLiteral("RororozUI-Bold.otf"))));
    QFile cut(damaged.filePath(QStringLiteral("RororozUI-Bold.otf")));
    QFile source(bold);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly) && source.open(QIODevice::ReadOnly));
    cut.write(source.read(64)); // the table directory of a file whose tables are gone
    cut.close();

    EXPECT_EQ(Theme::registerInterfaceFaces(intact.path()), QStringLiteral("Rororoz UI SC"));
    EXPECT_EQ(Theme::registerInterfaceFaces(oneWeight.path()), QString());
    EXPECT_EQ(Theme::registerInterfaceFaces(damaged.path()), QString());
    EXPECT_EQ(Theme::registerInterfaceFaces(empty.path()), QString());
}
