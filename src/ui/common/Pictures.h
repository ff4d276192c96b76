#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QString>

namespace rz {

// Pictures by the path the pages use ("/images/fireChicken/egg.png"), scaled to a square box and kept
// once loaded. A missing or unreadable file gives a neutral placeholder of the same size.
namespace Pictures {
QPixmap square(const QString& path, int size, qreal devicePixelRatio);

// A pet's picture filling a size × size tile: the artwork's transparent border is cut away first. The
// cut is one square per species (every stage picture in the file's folder), so an egg stays smaller than
// the grown creature and growth between stages shows. Every page that shows a pet uses this one (side
// panel, choice cards, dialogs, the pet index); the habitat places its frames by its own metrics.
QPixmap pet(const QString& path, int size, qreal devicePixelRatio);
// The part of the pictures in `folder` (0..1 of the picture's side) that pet() keeps: a square around
// what any of the folder's stage pictures paints. The whole picture when none can be read.
QRectF petCrop(const QString& folder);
// Starts working out the crop of `path`'s species on a thread of its own, for a picture about to be
// painted: the paint then finds it ready instead of reading the pictures itself.
void preparePet(const QString& path);
// The crop of the stage pictures in `directory` (a folder on disk), read and measured now. The asset
// build measures every species with it and ships the results ("images/trims.txt", one line per folder:
// "/images/<species> <left> <top> <side>"), so a start reads only the picture it shows.
QRectF measureCrop(const QString& directory);
// The crops of such a file by folder. A line that is not four fields, names no absolute folder or holds
// a square outside the picture is left out (that folder is then measured when first shown).
QHash<QString, QRectF> parseCrops(const QByteArray& text);
// One line of that file.
QByteArray formatCrop(const QString& folder, const QRectF& crop);

// The picture in `file`; a null image when it cannot be read. A PNG file goes straight to Qt's own PNG
// reader, without loading the image plugins to ask which of them reads it (a file that is not what its
// name says reads as a null image).
QImage read(const QString& file);
} // namespace Pictures

} // namespace rz
