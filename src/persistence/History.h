#pragma once

#include "persistence/Records.h"

#include <vector>

namespace rz {

// Every record of a database, of one moment: what the history export writes.
struct History {
    std::vector<SessionRecord> sessions;           // by start, then id
    std::vector<InterruptionRecord> interruptions; // by time, then id
    std::vector<ThoughtRecord> thoughts;           // by time, then id
    std::vector<DailyReview> reviews;              // by date
    std::vector<PetRecord> pets;                   // by id

    qint64 size() const;
};

// Reads every table in one read transaction, so the tables agree even while the app writes. Throws
// SqlError.
History readHistory(Database& db);

} // namespace rz
