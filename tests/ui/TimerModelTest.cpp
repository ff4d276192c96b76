/*
 * Checks the clock logic behind the focus timer with no window: the two text formats, the phases
 * from restoring through idle and running to overdue, and the arithmetic of one running session.
 * Times are handed in as milliseconds through applyLoad and tick, so nothing here has to wait. The
 * model tests feed in snapshots or session rows and read display(), phase() and overdueSessionId()
 * back. The last test leaves the model out and steps a RunningSessionView through its whole
 * length.
 */
#include "ui/timer/TimerModel.h"
#include "support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// The start stays text, as in a stored row, so turning it into an instant is left to the model;
// that is how "yesterday" can reach it below.
SessionRecord sessionRow(qint64 id, const char* start, qint64 minutes) {
    SessionRecord s;
    s.id = id;
    s.startTime = QString::fromLatin1(start);
    s.durationMinutes = minutes;
    return s;
}

TodaySnapshot withRunning(const SessionRecord& s) {
    TodaySnapshot snap;
    snap.runningSession = s;
    return snap;
}

// Whole pixels of the ring at a device pixel ratio of 1.
constexpr double RING_STEPS_AT_1X = timer::RING_CIRCUMFERENCE;

} // namespace

TEST(TimerFormat, RemainingRoundsUpOvertimeRoundsDown) {
    // A countdown rounds a part second up: 59001 ms reads 01:00 and 1 ms still reads 00:01, so
    // 00:00 means that nothing is left. Minutes do not fold into hours, and a negative rest shows
    // as zero.
    const std::pair<qint64, const char*> remaining[] = {{1500000, "25:00"}, {59001, "01:00"},
                                                        {1, "00:01"},       {0, "00:00"},
                                                        {-5000, "00:00"},   {7200000, "120:00"}};
    for (auto [ms, text] : remaining)
        EXPECT_EQ(formatRemaining(ms), QString::fromLatin1(text)) << ms;
    // Overtime drops the part second instead: 59999 ms is still 00:59, as a second counts once it
    // has fully passed.
    const std::pair<qint64, const char*> overtime[] = {
        {999, "00:00"}, {61000, "01:01"}, {7200000, "120:00"}, {-1, "00:00"}, {59999, "00:59"}};
    for (auto [ms, text] : overtime)
        EXPECT_EQ(formatOvertime(ms), QString::fromLatin1(text)) << ms;
}

TEST(TimerModel, PhasesTextsAndRing) {
    TimerModel model;
    // Until the first applyLoad the model is restoring: it shows dashes instead of a planned time
    // and asks for no frames.
    EXPECT_EQ(model.display().mainText, QStringLiteral("--:--"));
    EXPECT_TRUE(model.display().restoring);
    EXPECT_FALSE(model.wantsFrames());

    const qint64 start = test::ms("2024-05-01T09:00:00.000Z");
    UserSettings settings;
    settings.pomodoroDurationMinutes = 120;
    model.applyLoad({}, settings, start);
    EXPECT_FALSE(model.isRestoring());
    EXPECT_EQ(model.phase(), TimerPhase::Idle);
    EXPECT_EQ(model.display().mainText, QStringLiteral("120:00"));
    EXPECT_EQ(model.display().progress, 0);
    EXPECT_EQ(model.plannedMinutes(), 120);

    // From here the row's own 25 minutes count, not the 120 of the settings.
    model.sessionStarted(sessionRow(7, "2024-05-01T09:00:00.000Z", 25));
    EXPECT_EQ(model.nowMs(), start); // the first frame shows the whole planned time
    EXPECT_EQ(model.display().mainText, QStringLiteral("25:00"));
    EXPECT_TRUE(model.wantsFrames());

    // 15 of 25 minutes are gone: progress is 15 / 25 = 0.6, and the dash offset is the other 0.4
    // of the circumference, 552.92 × 0.4 ≈ 221.17.
    model.tick(start + 15 * 60000);
    TimerDisplay d = model.display();
    EXPECT_EQ(timerPhaseName(d.phase), QStringLiteral("running"));
    EXPECT_EQ(d.mainText, QStringLiteral("10:00"));
    EXPECT_DOUBLE_EQ(d.progress, 0.6);
    EXPECT_NEAR(d.ringDashOffset(), 552.92 * 0.4, 0.01);
    EXPECT_FALSE(d.overtimeText);
    EXPECT_FALSE(model.overdueSessionId());

    model.tick(start + 25 * 60000); // exactly at the end: already overdue
    d = model.display();
    EXPECT_EQ(timerPhaseName(d.phase), QStringLiteral("overdue"));
    EXPECT_EQ(d.mainText, QStringLiteral("00:00"));
    EXPECT_EQ(d.overtimeText, QStringLiteral("00:00"));
    EXPECT_EQ(d.progress, 1.0);
    EXPECT_EQ(model.overdueSessionId(), 7);

    // 61500 ms past the end; the half second is dropped, which gives 01:01.
    model.tick(start + 25 * 60000 + 61500);
    EXPECT_EQ(model.display().overtimeText, QStringLiteral("01:01"));

    model.clearSession();
    EXPECT_EQ(model.phase(), TimerPhase::Idle);
    EXPECT_FALSE(model.wantsFrames());
}

TEST(TimerModel, AStartInTheFutureKeepsProgressAtZero) {
    // The start lies an hour ahead of now. Progress is held at 0, but the remaining time is not
    // cut to the planned length: the end, 10:25, is 85 minutes away.
    const RunningSessionView v{1, test::ms("2024-05-01T10:00:00.000Z"), 25 * 60000};
    const qint64 now = test::ms("2024-05-01T09:00:00.000Z");
    EXPECT_EQ(v.progress(now), 0.0);
    EXPECT_GT(v.remainingMs(now), v.durationMs);
    EXPECT_EQ(timerPhaseOf(v, now), TimerPhase::Running);
}

TEST(TimerModel, ReconciliationKeepsTheSameSessionAndTakesSettingsWithIt) {
    TimerModel model;
    const qint64 now = test::ms("2024-05-01T09:10:00.000Z");
    model.applyLoad(withRunning(sessionRow(3, "2024-05-01T09:00:00.000Z", 25)), std::nullopt, now);
    // A copy, not a reference, so that it still holds the first record after the next load.
    const RunningSessionView held = *model.session();
    EXPECT_TRUE(model.soundEnabled()); // until the settings are read

    // The same id with a changed row keeps the held record.
    UserSettings quiet;
    quiet.soundEnabled = false;
    // Session 3 comes back with a later start and 50 minutes. The id decides, so the held record
    // stays, while the time and the settings of this load are taken.
    model.applyLoad(withRunning(sessionRow(3, "2024-05-01T09:05:00.000Z", 50)), quiet, now + 1000);
    EXPECT_EQ(model.session(), held);
    EXPECT_EQ(model.nowMs(), now + 1000);
    EXPECT_FALSE(model.soundEnabled());

    model.applyLoad(withRunning(sessionRow(4, "2024-05-01T09:09:00.000Z", 25)), std::nullopt, now);
    EXPECT_EQ(model.session()->sessionId, 4);

    model.applyLoad({}, std::nullopt, now);
    EXPECT_FALSE(model.session());

    // A session left running before a restart is at once overdue on the first load.
    TimerModel restarted;
    // 08:00 plus 25 minutes ended at 08:25, 45 minutes before now.
    restarted.applyLoad(withRunning(sessionRow(5, "2024-05-01T08:00:00.000Z", 25)), std::nullopt, now);
    EXPECT_EQ(restarted.phase(), TimerPhase::Overdue);
    EXPECT_EQ(restarted.overdueSessionId(), 5);

    // Damaged rows: an absurd length stays a long running session; a start that is no instant gives
    // no record rather than a broken clock.
    restarted.applyLoad(withRunning(sessionRow(7, "2024-05-01T09:00:00.000Z", INT64_MAX)), std::nullopt, now);
    // INT64_MAX minutes do not fit into 64-bit milliseconds: wrapped, the product would be -60000
    // and the session would read as overdue.
    EXPECT_EQ(restarted.phase(), TimerPhase::Running);
    restarted.applyLoad(withRunning(sessionRow(8, "2024-05-01T09:00:00.000Z", -5)), std::nullopt, now);
    EXPECT_EQ(restarted.phase(), TimerPhase::Overdue);
    restarted.applyLoad(withRunning(sessionRow(6, "yesterday", 25)), std::nullopt, now);
    EXPECT_FALSE(restarted.session());
}

// A running face wakes only when what it shows changes: the second shown or the drawn arc step. At the
// planned wait nothing has changed one millisecond earlier and something has changed at it.
TEST(TimerModel, TheNextWakeIsTheNextVisibleChange) {
    for (const qint64 minutes : {25, 1, 90}) {
        const RunningSessionView v{1, 1'000'000, minutes * 60000};
        for (const double steps : {RING_STEPS_AT_1X, RING_STEPS_AT_1X * 2, 0.0}) {
            // What a user can see at a moment: the countdown text and the rounded arc step. With 0
            // steps the arc part is constant, so the text alone decides.
            auto shown = [&](qint64 now) {
                const long arc = steps > 0 ? std::lround(v.progress(now) * steps) : 0;
                return std::pair{formatRemaining(v.remainingMs(now)), arc};
            };
            // Starting 1500 ms before the session covers the stretch where progress is held at 0.
            // The stride of 7919 ms shares no factor with 1000, so the samples fall on varying
            // parts of a second.
            for (qint64 now = v.startedAtMs - 1500; now < v.endMs(); now += 7919) {
                const qint64 second = v.msToNextSecond(now);
                const qint64 arc = v.msToNextArcStep(now, steps);
                // An arc wait of 0 means that there is no arc step to wait for, so it must not win
                // the minimum.
                const qint64 wait = arc > 0 ? std::min(second, arc) : second;
                ASSERT_GT(wait, 0) << now;
                EXPECT_EQ(shown(now + wait - 1), shown(now))
                    << minutes << " min, " << steps << " steps, " << now;
                EXPECT_NE(shown(now + wait), shown(now)) << minutes << " min, " << steps << " steps, " << now;
            }
        }
        EXPECT_EQ(v.msToNextSecond(v.endMs()), 0) << "overdue animates every frame";
        EXPECT_EQ(v.msToNextArcStep(v.endMs() + 5, RING_STEPS_AT_1X), 0);
    }
}
