/*
 * Keeps the pets' rules: levels and stages, picture paths, which pet is on display, and how eggs
 * are created, unlocked and fed with experience. Starter eggs are created locked, and one claim
 * unlocks a random pet and puts it on display. Experience from sessions and reviews goes to the
 * pet that displayPetOf picks, so the pet shown and the pet that grows follow the same rule.
 * Changes that belong together are wrapped in atomically().
 */
#include "domain/PetGrowth.h"

#include "core/Instant.h"
#include "core/UiLanguage.h"
#include "domain/SpeciesCatalog.h"
#include "persistence/UserSettings.h"

#include <QCoreApplication>
#include <algorithm>

namespace rz {

namespace {

// Levels 0 to 20; beyond, the need grows by 40 per level.
constexpr qint64 expTable[] = {120, 60,  70,  80,  90,  100, 110, 120, 130, 140, 160,
                               180, 200, 220, 240, 260, 280, 300, 320, 340, 380};

std::optional<QString> displaySetting(DataStore& store) {
    return store.getSetting(QString::fromLatin1(displayPetSettingKey));
}

PetRecord newEgg(const SpeciesInfo& s, qint64 id, qint64 nowMs, bool unlocked) {
    PetRecord p;
    p.id = id;
    p.name = s.name;
    p.key = s.key;
    p.element = s.element;
    p.stage = QStringLiteral("egg");
    p.exp = 0;
    p.level = 0;
    p.created_at = petTimestampFromMs(nowMs);
    p.spawn_x = s.spawn_x;
    p.spawn_y = s.spawn_y;
    p.is_unlocked = unlocked;
    p.description = s.description;
    return p;
}

} // namespace

// The experience needed to leave the given level. The table has 21 entries, so both bounds checks
// are needed to index it; past its end the need goes on from 380, making level 21 cost 420 and
// level 22 cost 460.
qint64 requiredExpForLevel(qint64 level) {
    if (level <= 0)
        return expTable[0];
    if (level <= 20)
        return expTable[level];
    return 380 + (level - 20) * 40;
}

// Stages follow from the level alone: 0 is an egg, 1 to 10 stage1, 11 to 20 stage2, and 21 onward
// stage3.
QString stageForLevel(qint64 level) {
    if (level <= 0)
        return QStringLiteral("egg");
    if (level <= 10)
        return QStringLiteral("stage1");
    if (level <= 20)
        return QStringLiteral("stage2");
    return QStringLiteral("stage3");
}

QString stageLabel(const QString& stage) {
    return stage == u"egg" ? QCoreApplication::translate("rz::PetGrowth", "蛋形态") : shownStage(stage);
}

QString shownStage(const QString& stage) {
    if (uiLanguage() != UiLanguage::English)
        return stage;
    if (stage == u"egg")
        return QCoreApplication::translate("rz::PetGrowth", "蛋", "growth stage");
    // Whatever follows the prefix is inserted as it stands, so "stage2" yields "2". A bare "stage"
    // or any other text falls through unchanged.
    if (stage.startsWith(u"stage") && stage.size() > 5)
        return QCoreApplication::translate("rz::PetGrowth", "第%1阶段", "growth stage").arg(stage.mid(5));
    return stage;
}

// Always yields a path: an unknown key, or a species without a folder, uses fireChicken, and an
// unknown stage uses stage1.
QString petImagePath(const QString& key, const QString& stage) {
    const Species* species = findSpecies(key);
    const QString folder = species && species->pictureFolder ? QString::fromUtf16(species->pictureFolder)
                                                             : QStringLiteral("fireChicken");
    const bool known = stage == u"egg" || stage == u"stage1" || stage == u"stage2" || stage == u"stage3";
    const QString file = (known ? stage : QStringLiteral("stage1")) + QStringLiteral(".png");
    return QStringLiteral("/images/") + folder + u'/' + file;
}

QString silhouetteImagePath(const QString& key) {
    const Species* species = findSpecies(key);
    const QString file = species && species->silhouette ? QString::fromUtf16(species->silhouette)
                                                        // untranslated: a file name
                                                        : QStringLiteral("小火鸡_剪影.png");
    return QStringLiteral("/images/silhouette/") + file;
}

// Built once on first use and kept until the program ends, so references and pointers into it stay
// valid. Its order is the catalog's, which also decides the ids of the starter eggs.
const std::vector<SpeciesInfo>& starterSpecies() {
    static const std::vector<SpeciesInfo> starters = [] {
        std::vector<SpeciesInfo> out;
        for (const Species& s : speciesCatalog())
            if (s.obtainable)
                out.push_back(
                    {s.nameText(), s.keyText(), s.elementText(), s.spawnX, s.spawnY, s.descriptionText()});
        return out;
    }();
    return starters;
}

std::vector<PetRecord> listAllPets(DomainContext& ctx) {
    initializeDatabase(ctx.store);
    return ctx.store.listPets();
}

std::vector<PetRecord> listUnlockedPets(DomainContext& ctx) {
    std::vector<PetRecord> pets = listAllPets(ctx);
    std::erase_if(pets, [](const PetRecord& p) { return !p.is_unlocked; });
    return pets;
}

std::optional<PetRecord> displayPetOf(const std::vector<PetRecord>& pets,
                                      const std::optional<QString>& setting) {
    if (pets.empty())
        return std::nullopt;
    if (setting && !setting->isEmpty()) {
        bool ok = false;
        // Parsed as a number rather than compared as text, so "3", " 3 " and "3.0" all name pet 3.
        const double id = setting->trimmed().toDouble(&ok);
        if (ok)
            for (const PetRecord& p : pets)
                if (static_cast<double>(p.id) == id)
                    return p;
    }
    // Reached when the setting is absent, isn't a number or names a pet that no longer exists; the
    // first pet in the list then stands in. Locked pets are not passed over.
    return pets.front();
}

std::optional<PetRecord> getDisplayPet(DomainContext& ctx) {
    initializeDatabase(ctx.store);
    const std::optional<QString> setting = displaySetting(ctx.store);
    return displayPetOf(ctx.store.listPets(), setting);
}

void chooseDisplayPet(DomainContext& ctx, qint64 petId) {
    initializeDatabase(ctx.store);
    ctx.store.setDisplayPet(petId);
}

PetClaimResult ensureStarterPets(DomainContext& ctx) {
    initializeDatabase(ctx.store);
    // All eggs or none: a pets table with some of them would never be seeded again.
    ctx.store.atomically([&] {
        // Tested inside the atomic block, so the check and the seeding belong to the same unit;
        // any existing pet stops it.
        if (!ctx.store.listPets().empty())
            return;
        const qint64 now = ctx.clock.nowMs();
        qint64 id = 1;
        for (const SpeciesInfo& s : starterSpecies())
            ctx.store.createPet(newEgg(s, id++, now, false));
    });
    return {QStringLiteral("unchanged"), std::nullopt};
}

// Works only while no pet is unlocked, so repeated calls after a successful claim change nothing.
PetClaimResult claimRandomPet(DomainContext& ctx) {
    initializeDatabase(ctx.store);
    std::vector<PetRecord> pets = ctx.store.listPets();
    const PetClaimResult unchanged{QStringLiteral("unchanged"), std::nullopt};
    if (std::any_of(pets.begin(), pets.end(), [](const PetRecord& p) { return p.is_unlocked; }))
        return unchanged;
    // Nothing is unlocked here, so every pet is a candidate, in id order.
    if (pets.empty())
        return unchanged;
    PetRecord chosen = pets[static_cast<size_t>(ctx.random.below(static_cast<int>(pets.size())))];
    PetPatch patch;
    patch.is_unlocked = true;
    // Unlocking and display go together, so the claimed pet is also the one that receives
    // experience.
    ctx.store.atomically([&] {
        ctx.store.updatePet(chosen.id, patch);
        ctx.store.setDisplayPet(chosen.id);
    });
    // The copy was read before the update and must be brought in line with the stored row.
    chosen.is_unlocked = true;
    return {QStringLiteral("selected-existing"), chosen};
}

// Spends the amount level by level. A pet at level 0 with 100 points that gets 90 has 190: 120 go
// to level 1, 60 of the remaining 70 to level 2, and it ends there with 10. Meeting a need exactly
// also raises the level, leaving 0 points. The loop ends because every need is above zero.
void applyExperience(DataStore& store, const PetRecord& pet, qint64 amount) {
    qint64 level = pet.level;
    qint64 exp = pet.exp;
    qint64 rest = amount;
    while (rest > 0) {
        const qint64 need = requiredExpForLevel(level);
        const qint64 total = exp + rest;
        if (total >= need) {
            rest = total - need;
            ++level;
            exp = 0;
        } else {
            exp = total;
            rest = 0;
        }
    }
    // Written even for an amount of 0, in which case level and points stay the same and the stage
    // is set afresh from the level.
    PetPatch patch;
    patch.level = level;
    patch.exp = exp;
    patch.stage = stageForLevel(level);
    store.updatePet(pet.id, patch);
}

std::optional<PetRecord> experienceTarget(const std::vector<PetRecord>& pets,
                                          const std::optional<QString>& displaySetting) {
    return displayPetOf(pets, displaySetting);
}

void awardExperience(DomainContext& ctx, const std::vector<PetRecord>& pets, qint64 amount) {
    if (pets.empty())
        return;
    if (const auto target = experienceTarget(pets, displaySetting(ctx.store)))
        applyExperience(ctx.store, *target, amount);
}

// Draws above 0.3 bring nothing, while exactly 0.3 still counts. The pets passed in must be the
// current list, since both the missing species and the new id are derived from it.
std::optional<PetRecord> rollReviewEgg(DomainContext& ctx, const std::vector<PetRecord>& pets) {
    if (ctx.random.next() > 0.3)
        return std::nullopt;
    std::vector<const SpeciesInfo*> candidates;
    // A species is ruled out by any pet with its key, locked or not, so this never brings a
    // duplicate of a listed one.
    for (const SpeciesInfo& s : starterSpecies())
        if (std::none_of(pets.begin(), pets.end(), [&](const PetRecord& p) { return p.key == s.key; }))
            candidates.push_back(&s);
    if (candidates.empty())
        return std::nullopt;
    const SpeciesInfo& species =
        *candidates[static_cast<size_t>(ctx.random.below(static_cast<int>(candidates.size())))];
    // One above the highest id, not the count plus one: ids 1, 2 and 5 lead to 6, and an empty
    // list to 1.
    qint64 maxId = 0;
    for (const PetRecord& p : pets)
        maxId = std::max(maxId, p.id);
    // Unlike the starter eggs, this one is unlocked from the beginning.
    PetRecord egg = newEgg(species, maxId + 1, ctx.clock.nowMs(), true);
    ctx.store.createPet(egg);
    return egg;
}

} // namespace rz
