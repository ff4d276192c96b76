#pragma once

#include <QByteArray>
#include <QString>

namespace rz::art {

// The overdue ring tone: a soft bell arpeggio, rung twice, about 5.4 s, as 16-bit mono WAV bytes.
QByteArray chimeWav();
// Encodes the chime to MP3 with the lame program and writes it to the path.
void writeChimeMp3(const QString& lame, const QString& mp3Path);

} // namespace rz::art
