#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace rz::art {

struct Silhouette {
    QString file; // under images/silhouette/
    QImage picture;
};

// The ten shapes of the pet index, in its order: the three starters' first stages, then seven
// creatures of their own.
std::vector<Silhouette> silhouettes();

} // namespace rz::art
