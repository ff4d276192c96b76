#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace rz::art {

// The single Simplified Chinese face out of an OpenType collection (.ttc) as a standalone font file;
// a file that is already a single font is returned as it is.
QByteArray extractFace(const QByteArray& collection, const QString& familyName);

// Copies the named Remix Icon glyphs (and the set's licence) from the npm package into icons/remix/.
void copyGlyphs(const QString& packageDir, const QStringList& names, const QString& out);

} // namespace rz::art
