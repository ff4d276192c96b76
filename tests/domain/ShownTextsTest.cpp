#include "domain/FocusSessions.h"
#include "domain/SpeciesCatalog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

// The built English translation, installed for the test's length.
class EnglishShownTexts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_english.loaded()); }

private:
    test::EnglishInterface m_english;
};

// A stored text is shown in English only while it is still its own species' text.
TEST_F(EnglishShownTexts, OnlyASpeciesOwnTextIsTranslated) {
    using Shown = QString (*)(QStringView, const QString&);
    const struct {
        Shown shown;
        const char16_t* key;
        const char* stored;
        const char* expected;
    } cases[] = {
        {shownPetName, u"fireChicken", "小火鸡", "Ember Chick"},
        {shownPetElement, u"fireChicken", "火", "Fire"},
        {shownPetElement, u"flameDemonLion", "火", "Fire"},
        {shownPetName, u"thunderDragon", "雷电子", "Zapling"},
        // A name of the user's own, another species' texts, texts of an unknown species: as stored.
        {shownPetName, u"fireChicken", "阿火", "阿火"},
        {shownPetName, u"fireChicken", "叶草精灵", "叶草精灵"},
        {shownPetElement, u"leafSprite", "火", "火"},
        {shownPetDescription, u"leafSprite", "行动敏捷，喜欢夜晚。", "行动敏捷，喜欢夜晚。"},
        {shownPetName, u"dog", "小火鸡", "小火鸡"},
        {shownPetName, u"", "小火鸡", "小火鸡"},
        {shownPetElement, u"fireChicken", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown(c.key, QString::fromUtf8(c.stored)), QString::fromUtf8(c.expected))
            << QString::fromUtf16(c.key).toStdString() << " " << c.stored;
}

// Every species of the pet index has its English name, element and description.
TEST_F(EnglishShownTexts, EverySpeciesReadsInEnglish) {
    for (const Species& s : speciesCatalog()) {
        const QString key = s.keyText();
        for (const auto& [shown, stored] :
             {std::pair{shownPetName(key, s.nameText()), s.nameText()},
              std::pair{shownPetElement(key, s.elementText()), s.elementText()},
              std::pair{shownPetDescription(key, s.descriptionText()), s.descriptionText()}}) {
            EXPECT_FALSE(shown.isEmpty()) << key.toStdString();
            EXPECT_NE(shown, stored) << key.toStdString();
        }
    }
}

TEST_F(EnglishShownTexts, OnlyTheEarlyFinishNoteIsTranslated) {
    EXPECT_EQ(shownInterruptionNote(QString::fromUtf8(earlyFinishNote)),
              QStringLiteral("Finished early (below the reward threshold)"));
    EXPECT_EQ(shownInterruptionNote(QStringLiteral("同事来问问题")), QStringLiteral("同事来问问题"));
}

// Without a translation the interface shows exactly what is stored.
TEST(ShownTexts, WithoutATranslationTheStoredTextShows) {
    for (const Species& s : speciesCatalog()) {
        EXPECT_EQ(shownPetName(s.keyText(), s.nameText()), s.nameText());
        EXPECT_EQ(shownPetElement(s.keyText(), s.elementText()), s.elementText());
        EXPECT_EQ(shownPetDescription(s.keyText(), s.descriptionText()), s.descriptionText());
    }
    EXPECT_EQ(shownInterruptionNote(QString::fromUtf8(earlyFinishNote)), QString::fromUtf8(earlyFinishNote));
}

} // namespace
