#pragma once

#include "domain/DomainContext.h"
#include "persistence/Records.h"

#include <QString>
#include <optional>
#include <vector>

namespace rz {

// Experience a focus session earns before its multiplier, and what the first review of a day gives.
inline constexpr int sessionBaseExperience = 10;
inline constexpr int reviewExperience = 50;

// Experience needed to leave a level (the egg is level 0).
qint64 requiredExpForLevel(qint64 level);
// "egg", "stage1", "stage2" or "stage3".
QString stageForLevel(qint64 level);
// What the side panel shows for a stage: the egg has a name of its own, the rest as shownStage does.
QString stageLabel(const QString& stage);
// A stage where a line shows it beside the element: the stored key ("stage1") in Chinese, a word in
// English ("Stage 1", "Egg").
QString shownStage(const QString& stage);
// "/images/<folder>/<stage>.png"; unknown keys and stages fall back to the fire chicken and stage 1.
QString petImagePath(const QString& key, const QString& stage);
// "/images/silhouette/<file>" for the ten species of the pet index.
QString silhouetteImagePath(const QString& key);

struct SpeciesInfo {
    QString name;
    QString key;
    QString element;
    qint64 spawn_x = 11;
    qint64 spawn_y = 11;
    QString description;
};

// The species a user can own (the obtainable ones of the species catalogue), in catalogue order.
const std::vector<SpeciesInfo>& starterSpecies();

struct PetClaimResult {
    QString status; // "unchanged" or "selected-existing"
    std::optional<PetRecord> pet;
};

// Pet operations. Each runs the database initialisation first.
std::vector<PetRecord> listAllPets(DomainContext& ctx);
std::vector<PetRecord> listUnlockedPets(DomainContext& ctx);
std::optional<PetRecord> getDisplayPet(DomainContext& ctx);
void chooseDisplayPet(DomainContext& ctx, qint64 petId);
PetClaimResult ensureStarterPets(DomainContext& ctx);
PetClaimResult claimRandomPet(DomainContext& ctx);

// Adds experience with carry-over across levels and always writes level, exp and stage.
void applyExperience(DataStore& store, const PetRecord& pet, qint64 amount);

// The display pet as the "display_pet_id" setting names it among pets in id order: the named pet, else
// the first pet, else none.
std::optional<PetRecord> displayPetOf(const std::vector<PetRecord>& pets,
                                      const std::optional<QString>& setting);

// The pet that receives every award (sessions, interruptions, reviews). We award the display pet, the one
// the reward dialog shows as growing; in a database we filled from new it is also the first unlocked pet.
std::optional<PetRecord> experienceTarget(const std::vector<PetRecord>& pets,
                                          const std::optional<QString>& displaySetting);
// Awards the target among the pets as read (in id order), reading the display setting; no pets, no award.
void awardExperience(DomainContext& ctx, const std::vector<PetRecord>& pets, qint64 amount);

// The review's chance (30 %) of a new unlocked egg of a starter species no pet has yet.
std::optional<PetRecord> rollReviewEgg(DomainContext& ctx, const std::vector<PetRecord>& pets);

} // namespace rz
