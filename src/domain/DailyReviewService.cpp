/*
 * Stores the text of today's review and pays for it once per local day, with experience and a
 * chance of a new egg. The stored row's isFirstSubmission flag picks the path: if it is set, only
 * the text is replaced; otherwise the session count is checked before anything is saved or paid.
 */
#include "domain/DailyReviewService.h"

#include "core/Instant.h"
#include "domain/DomainError.h"
#include "domain/FocusSessions.h"
#include "domain/PetGrowth.h"
#include "persistence/UserSettings.h"

#include <QCoreApplication>

namespace rz {

ReviewResult submitDailyReview(DomainContext& ctx, const QString& content) {
    initializeDatabase(ctx.store);
    // The clock is read once, so the date key and the timestamps agree even across midnight.
    const qint64 nowMs = ctx.clock.nowMs();
    const QTimeZone zone = ctx.clock.timeZone();
    const QDate today = localDate(nowMs, zone);
    const QString todayText = today.toString(QStringLiteral("yyyy-MM-dd"));
    const QString now = instantFromMs(nowMs);

    const std::optional<DailyReview> stored = ctx.store.getDailyReview(todayText);
    if (stored && stored->isFirstSubmission) {
        // The first submittedAt is carried over and the flag stays true, so later updates take
        // this path as well.
        ctx.store.saveDailyReview(
            {todayText, content, true, stored->submittedAt ? stored->submittedAt : now, now});
        return {0, std::nullopt};
    }

    const InstantRange range = localDayRange(today, zone);
    if (ctx.store.countCompletedSessions(range.from, range.to) < 2)
        throw DomainError(QCoreApplication::translate("rz::DomainError", messages::reviewNeedsTwoSessions));

    // The review and its reward are kept together: a saved first submission is never rewarded again.
    ReviewResult result{reviewExperience, std::nullopt};
    ctx.store.atomically([&] {
        ctx.store.saveDailyReview({todayText, content, true, now, now});
        // Listed once for both calls: the award changes neither ids nor keys, which are what the
        // egg roll reads.
        const std::vector<PetRecord> pets = ctx.store.listPets();
        awardExperience(ctx, pets, reviewExperience);
        result.newEgg = rollReviewEgg(ctx, pets);
    });
    return result;
}

} // namespace rz
