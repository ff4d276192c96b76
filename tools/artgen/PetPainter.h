#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

namespace rz::art {

enum class Species { FireChicken, LeafSprite, LumewingBeast };
inline constexpr Species kSpecies[] = {Species::FireChicken, Species::LeafSprite, Species::LumewingBeast};

// The habitat's species key ("fireChicken", "leafSprite", "lumewingBeast") and the user interface's
// picture folder ("LumewingBeast" is capitalised there).
QString speciesKey(Species s);
QString speciesFolder(Species s);

// How a grown pet stands in one picture. Walk phases run over [0, 1) and every movement is periodic
// in it, so a cycle sampled at i / n loops without a jump.
struct Pose {
    bool back = false;     // seen from behind ("up" directions)
    bool portrait = false; // facing the viewer, for the user interface's pictures
    double walk = -1;      // walk phase, negative when standing still
    bool sleep = false;
    double breath = 0;   // sleep breathing phase
    bool effects = true; // sparkles around the pet
};

// Draws a grown pet (stage 1 to 3) with its feet centred on the origin, facing left; callers mirror
// the painter for right-facing frames.
void paintPet(QPainter& p, Species s, int stage, const Pose& pose);
void paintEgg(QPainter& p, Species s);

// A 256 x 256 transparent picture with the pet's feet centred near the bottom.
QImage petPicture(Species s, int stage, const Pose& pose, bool mirrored = false);
QImage eggPicture(Species s);

} // namespace rz::art
