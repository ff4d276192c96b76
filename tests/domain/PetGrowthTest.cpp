/*
 * Checks how pets gain levels, which pictures they show, how starter eggs are seeded and claimed,
 * and which pet receives experience. The plain lookups are called directly. The other tests go
 * through DomainFixture, where onSql works on the store and run calls a domain function, and then
 * read the stored rows back. Chance is scripted through the fixture's random member, so the draws
 * must be set before the call that uses them.
 */
#include "domain/PetGrowth.h"
#include "DomainFixture.h"
#include "domain/FocusSessions.h"
#include "domain/SpeciesCatalog.h"
#include "persistence/SqlError.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace rz;

namespace {

class PetGrowthTest : public ::testing::Test, public test::DomainFixture {
protected:
    // Reads the pet back through listAllPets, so a test sees the stored row. A missing id records
    // a failure and yields a default record, which lets the calling test carry on to its next
    // check.
    PetRecord pet(qint64 id) {
        for (const PetRecord& p : run(listAllPets))
            if (p.id == id)
                return p;
        ADD_FAILURE() << "no pet " << id;
        return {};
    }
    // Stores a pet under a chosen id, its key doubling as its name, and returns the record as
    // built here, not as read back. Level and stage are stored as given, even when they do not fit
    // each other.
    PetRecord makePet(qint64 id, const char* key, bool unlocked, qint64 level = 0, qint64 exp = 0,
                      const char* stage = "egg") {
        PetRecord p;
        p.id = id;
        p.name = QString::fromLatin1(key);
        p.key = QString::fromLatin1(key);
        p.level = level;
        p.exp = exp;
        p.stage = QString::fromLatin1(stage);
        p.is_unlocked = unlocked;
        onSql([&] { store->createPet(p); });
        return p;
    }
};

} // namespace

TEST(PetGrowthRules, LevelTableAndStageBoundaries) {
    // Each pair is a level and the experience needed to leave it. The need grows by 10 a level up
    // to 9, by 20 from 10 to 19 and by 40 from 20 on: level 25 needs 380 + 5 × 40 = 580. The egg's
    // 120 stands outside this series, above level 1's 60.
    const std::pair<int, int> needs[] = {{0, 120},  {1, 60},   {2, 70},   {9, 140},  {10, 160},
                                         {11, 180}, {19, 340}, {20, 380}, {21, 420}, {25, 580}};
    for (auto [level, need] : needs)
        EXPECT_EQ(requiredExpForLevel(level), need) << level;

    // Both sides of each boundary are listed. Levels outside the usual range take the nearest
    // stage: -1 is still an egg and 99 stays at stage3.
    const std::pair<int, const char*> stages[] = {{-1, "egg"},    {0, "egg"},     {1, "stage1"},
                                                  {10, "stage1"}, {11, "stage2"}, {20, "stage2"},
                                                  {21, "stage3"}, {99, "stage3"}};
    for (auto [level, stage] : stages)
        EXPECT_EQ(stageForLevel(level), QString::fromLatin1(stage)) << level;

    EXPECT_EQ(stageLabel(QStringLiteral("egg")), QStringLiteral("蛋形态"));
    EXPECT_EQ(stageLabel(QStringLiteral("stage2")), QStringLiteral("stage2"));
}

TEST(PetGrowthRules, PicturePaths) {
    // The keys chick and dog get the fire chicken's pictures, and the unknown stage9 falls back to
    // stage1. A folder may differ from its key in case, as LumewingBeast does, which matters
    // wherever resource or file names are case-sensitive.
    EXPECT_EQ(petImagePath("chick", "stage2"), QStringLiteral("/images/fireChicken/stage2.png"));
    EXPECT_EQ(petImagePath("dog", "egg"), QStringLiteral("/images/fireChicken/egg.png"));
    EXPECT_EQ(petImagePath("leafSprite", "stage9"), QStringLiteral("/images/leafSprite/stage1.png"));
    EXPECT_EQ(petImagePath("lumewingBeast", "egg"), QStringLiteral("/images/LumewingBeast/egg.png"));
    EXPECT_EQ(silhouetteImagePath("dog"), QStringLiteral("/images/silhouette/小火鸡_剪影.png"));
    EXPECT_EQ(silhouetteImagePath("thunderDragon"), QStringLiteral("/images/silhouette/雷电子_剪影.png"));
    EXPECT_EQ(silhouetteImagePath("leafSprite"), QStringLiteral("/images/silhouette/草叶精灵_剪影.png"));
}

// Every species the pet index lists has a distinct key, its texts and a silhouette of its own; an
// obtainable one also has its pictures and the habitat's look, or it would show as the fire chicken.
TEST(SpeciesCatalog, EverySpeciesIsCompleteForWhatItIs) {
    const std::span<const Species> catalog = speciesCatalog();
    ASSERT_EQ(catalog.size(), 10u);
    QSet<QString> keys, silhouettes;
    bool obtainableFirst = true;
    for (size_t i = 0; i < catalog.size(); ++i) {
        const Species& s = catalog[i];
        keys << s.keyText();
        silhouettes << QString::fromUtf16(s.silhouette);
        // Compares addresses: the lookup has to return the catalog's own entry, not an equal copy.
        EXPECT_EQ(findSpecies(s.keyText()), &s);
        EXPECT_FALSE(s.nameText().isEmpty() || s.elementText().isEmpty() || s.descriptionText().isEmpty())
            << i;
        if (s.obtainable) {
            EXPECT_TRUE(s.pictureFolder != nullptr && s.habitat.has_value()) << i;
        }
        // False sorts before true, so the comparison fails only when an obtainable species follows
        // one that is not. The test for i == 0 keeps the first entry from reading catalog[-1].
        obtainableFirst = obtainableFirst && (i == 0 || s.obtainable <= catalog[i - 1].obtainable);
    }
    // The sets drop duplicates, so a key or silhouette used twice would leave fewer than 10.
    EXPECT_EQ(keys.size(), 10);
    EXPECT_EQ(silhouettes.size(), 10);
    EXPECT_TRUE(obtainableFirst);
    // The lookup has no fallback, although petImagePath accepts the same key.
    EXPECT_EQ(findSpecies(u"chick"), nullptr);
}

TEST_F(PetGrowthTest, ExperienceCarriesOverLevelsAndAlwaysRewritesTheStage) {
    struct Case {
        qint64 level, exp;
        const char* storedStage;
        qint64 amount;
        qint64 wantLevel, wantExp;
        const char* wantStage;
    };
    const Case cases[] = {
        {0, 0, "egg", 200, 2, 20, "stage1"},      // passes 120 and 60
        {0, 0, "egg", 120, 1, 0, "stage1"},       // exactly the egg's need
        {0, 0, "egg", 119, 0, 119, "egg"},        // one short
        {1, 0, "egg", 0, 1, 0, "stage1"},         // an award of 0 still writes the stage
        {10, 150, "stage1", 10, 11, 0, "stage2"}, // stage boundary
        {20, 0, "stage2", 380 + 420, 22, 0, "stage3"},
    };
    qint64 id = 1;
    // The cases share one database, so each pet needs a new id. In the last case 800 points pay
    // the 380 of level 20 and the 420 of level 21, which ends at level 22 with nothing left over.
    for (const Case& c : cases) {
        const PetRecord p = makePet(id, "fireChicken", true, c.level, c.exp, c.storedStage);
        onSql([&] { applyExperience(*store, p, c.amount); });
        const PetRecord after = pet(id);
        EXPECT_EQ(after.level, c.wantLevel) << id;
        EXPECT_EQ(after.exp, c.wantExp) << id;
        EXPECT_EQ(after.stage, QString::fromLatin1(c.wantStage)) << id;
        ++id;
    }
}

TEST_F(PetGrowthTest, StarterEggsAreSeededOnceFromTheCatalog) {
    // The status reads "unchanged" even for the call that creates the eggs, so only the row count
    // below shows that they were seeded, and seeded once.
    EXPECT_EQ(run(ensureStarterPets).status, QStringLiteral("unchanged"));
    EXPECT_EQ(run(ensureStarterPets).status, QStringLiteral("unchanged"));
    const std::vector<PetRecord> pets = run(listAllPets);
    ASSERT_EQ(pets.size(), 3u);
    const std::tuple<const char*, const char*, const char*, int, int> want[] = {
        {"小火鸡", "fireChicken", "火", 11, 11},
        {"叶草精灵", "leafSprite", "草", 11, 10},
        {"光羽兽", "lumewingBeast", "光", 10, 11}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& [name, key, element, x, y] = want[i];
        EXPECT_EQ(pets[i].id, qint64(i + 1));
        EXPECT_EQ(pets[i].name, QString::fromUtf8(name));
        EXPECT_EQ(pets[i].key, QString::fromLatin1(key));
        EXPECT_EQ(pets[i].element, QString::fromUtf8(element));
        EXPECT_EQ(pets[i].spawn_x, x);
        EXPECT_EQ(pets[i].spawn_y, y);
        EXPECT_EQ(pets[i].stage, QStringLiteral("egg"));
        EXPECT_EQ(pets[i].level, 0);
        EXPECT_FALSE(pets[i].is_unlocked);
        EXPECT_EQ(pets[i].description, starterSpecies()[i].description);
        EXPECT_EQ(pets[i].created_at, QStringLiteral("2024-05-01 08:30:00"));
    }
    // The loop compares descriptions with the catalog itself and would follow any edit there;
    // these two checks pin the actual wording.
    EXPECT_TRUE(pets[0].description.startsWith(QStringLiteral("生于暖阳之中的火系雏鸟")));
    EXPECT_TRUE(pets[2].description.endsWith(QStringLiteral("还可免疫所有黑暗类异常状态。")));
    EXPECT_TRUE(run(listUnlockedPets).empty());
}

// Seeding the starter eggs and claiming one write several rows. When the last write fails, a full disk
// say, none is kept (two eggs of three would never be seeded again; an unlocked pet that is not shown
// would never be claimed again), and the next try does it all.
TEST_F(PetGrowthTest, SeedingAndClaimingAreKeptWholeOrNotAtAll) {
    // Each failingWrite completes the trigger's BEFORE clause. For the eggs, the first two inserts
    // pass and the third finds two rows and fails. For the claim, only the write of the
    // display_pet_id setting fails.
    const struct {
        const char* name;
        const char* failingWrite;
        std::function<void(DomainContext&)> action;
    } cases[] = {
        {"starter eggs", "INSERT ON pets WHEN (SELECT count(*) FROM pets) >= 2",
         [](DomainContext& c) { ensureStarterPets(c); }},
        {"claim", "INSERT ON user_settings WHEN NEW.key = 'display_pet_id'",
         [](DomainContext& c) { claimRandomPet(c); }},
    };
    // Sums up the state in one comparable string. Both coalesce calls are needed because sum over
    // no rows and a missing setting are NULL, and NULL would swallow the whole concatenation.
    const QString state = QStringLiteral(
        "SELECT count(*) || ' pets, ' || coalesce(sum(is_unlocked), 0) || ' unlocked, shown: ' || "
        "coalesce((SELECT value FROM user_settings WHERE key = 'display_pet_id'), '-') FROM pets");
    // The order matters: the claim works on the eggs left by the first case's successful second
    // try.
    for (const auto& c : cases) {
        const QString before = scalar(state).toString();
        random.push(0.5);
        // RAISE(ABORT) undoes only the failing statement and leaves the transaction open with its
        // earlier writes. The state can therefore match the one before only if the whole action is
        // rolled back.
        exec(QStringLiteral("CREATE TEMP TRIGGER no_room BEFORE %1 BEGIN SELECT RAISE(ABORT, 'database or "
                            "disk is full'); END")
                 .arg(QString::fromLatin1(c.failingWrite)));
        EXPECT_THROW(run(c.action), SqlError) << c.name;
        EXPECT_EQ(scalar(state).toString().toStdString(), before.toStdString()) << c.name;
        // The trigger has to go before the second try, which would fail too, and before the next
        // case creates one of the same name.
        exec(QStringLiteral("DROP TRIGGER no_room"));
        run(c.action);
    }
    // Every scripted draw is 0.5, and floor(0.5 × 3) = 1 picks the second egg, id 2.
    EXPECT_EQ(scalar(state).toString().toStdString(), "3 pets, 1 unlocked, shown: 2");
}

TEST_F(PetGrowthTest, AwardsGoToTheLockedFirstEggUntilAClaimThenToTheClaimedPet) {
    run(ensureStarterPets);
    EXPECT_EQ(run(getDisplayPet)->id, 1);
    run([](DomainContext& c) { startFocusSession(c, 25); });
    // Interrupting a session right after its start still earns 5 experience, which here goes to a
    // locked egg.
    run([](DomainContext& c) { interruptFocusSession(c, QStringLiteral("external"), QString()); });
    EXPECT_EQ(pet(1).exp, 5);
    EXPECT_FALSE(pet(1).is_unlocked);

    random.push(0.9); // floor(0.9 × 3) picks the third egg
    const PetClaimResult claim = run(claimRandomPet);
    EXPECT_EQ(claim.status, QStringLiteral("selected-existing"));
    ASSERT_TRUE(claim.pet);
    EXPECT_EQ(claim.pet->id, 3);
    EXPECT_TRUE(claim.pet->is_unlocked);
    EXPECT_EQ(run(getDisplayPet)->id, 3);
    EXPECT_EQ(run(claimRandomPet).status, QStringLiteral("unchanged")); // one unlocked pet already

    run([](DomainContext& c) { startFocusSession(c, 25); });
    run([](DomainContext& c) { interruptFocusSession(c, QStringLiteral("internal"), QStringLiteral("x")); });
    // Only new awards go to the claimed pet; the 5 points earned earlier stay with the first egg.
    EXPECT_EQ(pet(3).exp, 5);
    EXPECT_EQ(pet(1).exp, 5);
    ASSERT_EQ(run(listUnlockedPets).size(), 1u);
}

TEST_F(PetGrowthTest, ConvertedDatabasesAwardTheDisplayPet) {
    // Several unlocked pets and a display pet that is not the first of them.
    makePet(1, "fireChicken", true);
    makePet(2, "leafSprite", true);
    onSql([&] { store->setSetting(QStringLiteral("display_pet_id"), QStringLiteral("2")); });
    // 30 is below the 120 an egg needs, so the award shows up unchanged in exp.
    onSql([&] { awardExperience(ctx, store->listPets(), 30); });
    EXPECT_EQ(pet(1).exp, 0);
    EXPECT_EQ(pet(2).exp, 30);
}

TEST_F(PetGrowthTest, DisplayPetFallsBackToTheFirstPet) {
    EXPECT_FALSE(run(getDisplayPet));
    makePet(4, "fireChicken", false);
    makePet(7, "leafSprite", true);
    onSql([&] { store->setSetting(QStringLiteral("display_pet_id"), QStringLiteral("99")); });
    // The setting names a pet that does not exist, so the lowest id is shown, although pet 4 is
    // locked and pet 7 is not.
    EXPECT_EQ(run(getDisplayPet)->id, 4);
    run([](DomainContext& c) { chooseDisplayPet(c, 7); });
    EXPECT_EQ(run(getDisplayPet)->id, 7);
    run([](DomainContext& c) { chooseDisplayPet(c, 12); }); // no such pet: unchanged
    EXPECT_EQ(run(getDisplayPet)->id, 7);
    onSql([&] { store->setSetting(QStringLiteral("display_pet_id"), QStringLiteral("")); });
    EXPECT_EQ(run(getDisplayPet)->id, 4);
}

TEST_F(PetGrowthTest, ReviewEggIsAnUnownedStarterSpeciesWithTheNextId) {
    // The ids leave a gap, so the next one is the highest plus one, 6, and not the row count plus
    // one. The locked leafSprite counts as owned, leaving fireChicken and lumewingBeast to choose
    // from.
    makePet(5, "dragon", true); // a converted database: no starter species owned
    makePet(2, "leafSprite", false);

    // Just above the 30 % chance, so no egg comes.
    random = test::ScriptedRandom{0.31};
    EXPECT_FALSE(run([](DomainContext& c) { return rollReviewEgg(c, c.store.listPets()); }));

    random = test::ScriptedRandom{0.3, 0.6}; // at the 30 % edge, then the second of two candidates
    const std::optional<PetRecord> egg =
        run([](DomainContext& c) { return rollReviewEgg(c, c.store.listPets()); });
    ASSERT_TRUE(egg);
    EXPECT_EQ(egg->id, 6);
    EXPECT_EQ(egg->key, QStringLiteral("lumewingBeast"));
    EXPECT_TRUE(egg->is_unlocked);
    EXPECT_EQ(egg->level, 0);
    // The returned record must equal the stored row in full.
    EXPECT_EQ(pet(6), *egg);

    // lumewingBeast is owned by now, so fireChicken is the only candidate left.
    random = test::ScriptedRandom{0.0, 0.0};
    EXPECT_EQ(run([](DomainContext& c) { return rollReviewEgg(c, c.store.listPets()); })->key,
              QStringLiteral("fireChicken"));
    random = test::ScriptedRandom{0.0}; // every starter key owned now
    EXPECT_FALSE(run([](DomainContext& c) { return rollReviewEgg(c, c.store.listPets()); }));
}
