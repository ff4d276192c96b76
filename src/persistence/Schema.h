#pragma once

#include <QString>
#include <vector>

namespace rz::schema {

// The final forms of the seven tables, in creation order.
extern const QString createMeta;
extern const QString createUserSettings;
extern const QString createPets;
extern const QString createPomodoroSessions;
extern const QString createInterruptions;
extern const QString createStrayThoughts;
extern const QString createReflections;

// Indexes of our own (named "rz_idx_…"), created by the store's initialisation rather than by a
// migration: they change no table and no schema version, so a copy of the program without them reads
// and writes the same file, and one with them adds them to a file an older copy made. The stored
// instants are UTC texts, so the reads of a day, a month or a range are index ranges: interruptions and
// thoughts by their time, completed sessions by their start (an index of only those rows, `completed`
// beside the start so that it answers the counts alone), and the running session by a partial index.
extern const std::vector<QString> createIndexes;

} // namespace rz::schema
