#pragma once

#include "domain/FocusSessions.h"
#include "persistence/DataStore.h"

#include <vector>

namespace rz {

// Inbox order: sortOrder, then the older first; stable for full ties.
void sortByInboxOrder(std::vector<ThoughtRecord>& thoughts);
// The open thoughts of a day's range in inbox order, without running the initialisation again.
std::vector<ThoughtRecord> inboxOf(DataStore& store, const InstantRange& day);

} // namespace rz
