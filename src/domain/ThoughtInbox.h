#pragma once

#include "domain/DomainContext.h"
#include "persistence/Records.h"

#include <QString>
#include <vector>

namespace rz {

// Today's open stray thoughts, top first (sortOrder, then older first).
std::vector<ThoughtRecord> listInboxItems(DomainContext& ctx);
// Adds a thought at the top of today's list while a session runs; returns it with its id.
ThoughtRecord addInboxItem(DomainContext& ctx, const QString& content);
void completeInboxItem(DomainContext& ctx, qint64 thoughtId);
// Puts the given ids first, in that order; the rest of the inbox follows in its current order.
void reorderInboxItems(DomainContext& ctx, const std::vector<qint64>& thoughtIds);

} // namespace rz
