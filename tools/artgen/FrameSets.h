#pragma once

#include "PetPainter.h"

#include <QString>
#include <array>
#include <vector>

namespace rz::art {

// One species-stage pair of the habitat: the walk and sleep frame counts per direction, in the order
// left-down, left-up, right-down, right-up, and the walk frames' relative duration.
struct FrameSet {
    Species species;
    int stage;
    std::array<int, 4> walkFrames;
    double walkDuration;
    std::array<int, 4> sleepFrames;
};

const std::vector<FrameSet>& frameSets();

// Writes the frame pictures, the frames resource "animations/<species>-stage<n>-frames.json" and a
// contact sheet with one strip per animation.
void writeFrameSet(const QString& out, const FrameSet& set);

} // namespace rz::art
