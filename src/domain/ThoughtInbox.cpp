/*
 * Keeps the list of open thoughts for the clock's current local day, with each position stored as
 * a thought's sortOrder. Adding shifts that day's thoughts down and writes the new one at 0;
 * reordering numbers the open ones again from 0. Both do their writes inside one atomically call,
 * so a failure cannot leave the order half changed.
 */
#include "domain/ThoughtInbox.h"

#include "core/Instant.h"
#include "domain/DomainError.h"
#include "domain/ThoughtInboxInternal.h"
#include "persistence/UserSettings.h"

#include <algorithm>

namespace rz {

void sortByInboxOrder(std::vector<ThoughtRecord>& thoughts) {
    // Timestamps are compared as stored, without parsing, so "older first" rests on their text
    // sorting in time order.
    std::stable_sort(thoughts.begin(), thoughts.end(), [](const ThoughtRecord& a, const ThoughtRecord& b) {
        if (a.sortOrder != b.sortOrder)
            return a.sortOrder < b.sortOrder;
        return a.timestamp < b.timestamp;
    });
}

std::vector<ThoughtRecord> inboxOf(DataStore& store, const InstantRange& day) {
    std::vector<ThoughtRecord> items = store.listThoughtsBetween(day.from, day.to);
    std::erase_if(items, [](const ThoughtRecord& t) { return t.completed; });
    sortByInboxOrder(items);
    return items;
}

namespace {

InstantRange todayRange(const Clock& clock) {
    const QTimeZone zone = clock.timeZone();
    return localDayRange(localDate(clock.nowMs(), zone), zone);
}

} // namespace

std::vector<ThoughtRecord> listInboxItems(DomainContext& ctx) {
    initializeDatabase(ctx.store);
    return inboxOf(ctx.store, todayRange(ctx.clock));
}

ThoughtRecord addInboxItem(DomainContext& ctx, const QString& content) {
    initializeDatabase(ctx.store);
    const std::optional<SessionRecord> running = ctx.store.getActiveSession();
    // A session with an end time or the completed flag does not count as running. This is tested
    // before the content, so blank text without a session reports the missing session.
    if (!running || running->endTime || running->completed)
        throw DomainError(QString::fromUtf8(messages::noRunningSession));
    // One clock reading gives both the timestamp and the day to shift, so a call around midnight
    // cannot stamp one day and move the thoughts of another.
    const qint64 now = ctx.clock.nowMs();
    const QString text = content.trimmed();
    if (text.isEmpty())
        throw DomainError(QString::fromUtf8(messages::inboxContentRequired));

    // The new thought takes the top; every thought of its day moves down one, ticked off or not.
    const QTimeZone zone = ctx.clock.timeZone();
    const InstantRange day = localDayRange(localDate(now, zone), zone);
    ThoughtRecord thought;
    thought.sessionId = running->id;
    thought.content = text;
    thought.timestamp = instantFromMs(now);
    thought.completed = false;
    thought.sortOrder = 0;
    ctx.store.atomically([&] {
        std::vector<ThoughtRecord> sameDay = ctx.store.listThoughtsBetween(day.from, day.to);
        sortByInboxOrder(sameDay);
        // Orders 0, 1, 2 become 1, 2, 3, which frees 0 for the new thought.
        for (const ThoughtRecord& t : sameDay) {
            ThoughtPatch patch;
            patch.sortOrder = t.sortOrder + 1;
            ctx.store.updateThought(t.id, patch);
        }
        thought.id = ctx.store.createThought(thought);
    });
    return thought;
}

void completeInboxItem(DomainContext& ctx, qint64 thoughtId) {
    initializeDatabase(ctx.store);
    ThoughtPatch patch;
    patch.completed = true;
    ctx.store.updateThought(thoughtId, patch);
}

void reorderInboxItems(DomainContext& ctx, const std::vector<qint64>& thoughtIds) {
    initializeDatabase(ctx.store);
    std::vector<ThoughtRecord> inbox = inboxOf(ctx.store, todayRange(ctx.clock));
    std::vector<bool> taken(inbox.size(), false);
    std::vector<const ThoughtRecord*> order;
    // Ids outside today's open thoughts and repeated ids are passed over: with an inbox of 4, 5,
    // 6, the request 6, 6, 99 gives 6, 4, 5. The pointers in order refer into inbox, which must
    // not change size from here on.
    for (qint64 id : thoughtIds)
        for (size_t i = 0; i < inbox.size(); ++i)
            if (inbox[i].id == id && !taken[i]) {
                taken[i] = true;
                order.push_back(&inbox[i]);
                break;
            }
    for (size_t i = 0; i < inbox.size(); ++i)
        if (!taken[i])
            order.push_back(&inbox[i]);
    ctx.store.atomically([&] {
        for (size_t position = 0; position < order.size(); ++position) {
            // Thoughts already in place are not written, so repeating the current order costs no
            // updates.
            if (order[position]->sortOrder == static_cast<qint64>(position))
                continue;
            ThoughtPatch patch;
            patch.sortOrder = static_cast<qint64>(position);
            ctx.store.updateThought(order[position]->id, patch);
        }
    });
}

} // namespace rz
