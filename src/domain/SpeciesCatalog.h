#pragma once

#include <QPointF>
#include <QString>
#include <QStringView>
#include <optional>
#include <span>

namespace rz {

// How the habitat draws a species, per stage: egg, stage1, stage2, stage3.
struct HabitatLook {
    double spriteScale[4];
    QPointF shadowOffset[4];
    QPointF spriteOffset[4];
};

// One species' fixed data. The pet index lists every species; only the obtainable ones are seeded as
// eggs, claimed and hatched from reviews, the others show as silhouettes with their texts.
struct Species {
    const char16_t* key;
    // The Chinese texts new pets keep (UTF-8); the interface shows them through shownPet*().
    const char* name;
    const char* element;
    const char* description;
    bool obtainable;
    // The starting cell in the habitat.
    int spawnX = 11;
    int spawnY = 11;
    // "/images/<folder>/<stage>.png"; null: the fire chicken's pictures stand in.
    const char16_t* pictureFolder = nullptr;
    // "/images/silhouette/<file>".
    const char16_t* silhouette = nullptr;
    // None: the habitat's default scale and offsets.
    std::optional<HabitatLook> habitat;

    QString keyText() const { return QString::fromUtf16(key); }
    QString nameText() const { return QString::fromUtf8(name); }
    QString elementText() const { return QString::fromUtf8(element); }
    QString descriptionText() const { return QString::fromUtf8(description); }
};

// Every species in its fixed order: the obtainable ones first, in the order they are seeded.
std::span<const Species> speciesCatalog();
// The species of a key, or null.
const Species* findSpecies(QStringView key);

// What the interface shows of a pet's stored texts. A pet keeps its species' name, element and
// description as they were when it was made (Chinese); a text that is still its species' own is shown
// in the interface's language, anything else (another name, damaged data) as stored.
QString shownPetName(QStringView speciesKey, const QString& stored);
QString shownPetElement(QStringView speciesKey, const QString& stored);
QString shownPetDescription(QStringView speciesKey, const QString& stored);

} // namespace rz
