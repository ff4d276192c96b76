#pragma once

#include "domain/DomainContext.h"
#include "persistence/Records.h"

#include <QString>
#include <optional>

namespace rz {

struct ReviewResult {
    int xp = 0;                      // 50 for the first submission of the day, 0 for an update
    std::optional<PetRecord> newEgg; // the egg the first submission brought, if any
};

// Saves today's review. The first submission needs two completed sessions today and is rewarded;
// later ones only update the text.
ReviewResult submitDailyReview(DomainContext& ctx, const QString& content);

} // namespace rz
