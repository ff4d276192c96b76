// The day, month, range and streak figures read only their range through an index, and give exactly
// what a straightforward read of every row gives.

#include "DomainFixture.h"
#include "core/Instant.h"
#include "domain/FocusSessions.h"
#include "domain/Statistics.h"
#include "domain/ThoughtInbox.h"
#include "domain/ThoughtInboxInternal.h"
#include "domain/YearRecords.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>

using namespace rz;

namespace {

// Every distinct statement text a connection runs while tracing is on.
class StatementTrace {
public:
    // SQLite keeps this object's address, so it must not be copied or moved while tracing. A
    // connection holds one trace callback at a time: a second trace on it would replace this one.
    explicit StatementTrace(sqlite3* db) : m_db(db) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementTrace::onStatement, this);
    }
    // An empty mask and a null callback end the tracing; otherwise the next statement would call
    // into a destroyed object.
    ~StatementTrace() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    // Hands over the texts gathered so far and starts again with an empty set.
    std::set<std::string> take() { return std::exchange(m_statements, {}); }

private:
    static int onStatement(unsigned, void* self, void* statement, void*) {
        // This text still has its placeholders rather than the bound values, so runs that differ
        // only in their values make one entry, and the text can be prepared again for its plan.
        if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
            static_cast<StatementTrace*>(self)->m_statements.insert(sql);
        return 0;
    }
    sqlite3* m_db;
    std::set<std::string> m_statements;
};

// The detail lines of a statement's query plan.
std::vector<std::string> queryPlan(sqlite3* db, const std::string& sql) {
    std::vector<std::string> lines;
    sqlite3_stmt* stmt = nullptr;
    // The parameters can stay unbound, because EXPLAIN QUERY PLAN describes the statement without
    // running it. After a failed prepare there is no statement to finalize, so the early return
    // leaks nothing.
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot explain: " << sql << ": " << sqlite3_errmsg(db);
        return lines;
    }
    // Column 3 holds the plan's readable detail. It is copied at once, since SQLite may release
    // the text at the next step.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        lines.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return lines;
}

class IndexedReadsTest : public ::testing::Test, public test::DomainFixture {
protected:
    // The connection the SQL thread works on. The test uses it between calls of run(), each of
    // which has finished its work when it returns.
    sqlite3* handle() { return db().handle(); }
};

} // namespace

TEST_F(IndexedReadsTest, EveryFigureReadsItsRangeThroughAnIndex) {
    // Adelaide is at UTC+9:30 on this date, so a local day begins at 14:30 UTC and not on a full
    // hour.
    setLocal("2024-05-01 10:00:00.000", QTimeZone("Australia/Adelaide"));
    run([](DomainContext& c) { return startFocusSession(c, 25); });
    sqlite3* db = handle();

    // What the initialisation before every figure runs is its own business (it stops at the first rows
    // it needs); every other statement of a figure is checked.
    std::set<std::string> initialisation;
    {
        // The inner block ends this trace before the loop below puts its own on the same
        // connection.
        StatementTrace trace(db);
        run([](DomainContext& c) { c.store.ensureInitialized(); });
        initialisation = trace.take();
    }

    // Both texts are compared whole, so rewording the query or renaming the index means changing
    // them here too.
    const std::string totalCountSql = "SELECT COUNT(*) FROM pomodoro_sessions WHERE completed = 1";
    const std::string totalCountPlan =
        "SCAN pomodoro_sessions USING COVERING INDEX rz_idx_sessions_completed_start";
    // The results are dropped, since only the statements each figure runs matter here. A new
    // figure that reads these tables needs an entry to be covered.
    const std::vector<std::pair<const char*, std::function<void(DomainContext&)>>> figures = {
        {"loadTodaySnapshot", [](DomainContext& c) { loadTodaySnapshot(c); }},
        {"getRunningSession", [](DomainContext& c) { getRunningSession(c); }},
        {"listInboxItems", [](DomainContext& c) { listInboxItems(c); }},
        {"countMonthPomodoros", [](DomainContext& c) { countMonthPomodoros(c); }},
        {"computeStreakDays", [](DomainContext& c) { computeStreakDays(c); }},
        {"listDailyRecords", [](DomainContext& c) { listDailyRecords(c, 7); }},
        {"loadDataCenterStats", [](DomainContext& c) { loadDataCenterStats(c, 7); }},
        {"countTotalPomodoros", [](DomainContext& c) { countTotalPomodoros(c); }},
        {"loadYearCounts", [](DomainContext& c) { loadYearCounts(c, 0); }},
    };
    for (const auto& [name, figure] : figures) {
        StatementTrace trace(db);
        run(figure);
        int checked = 0;
        // The set is taken out before the loop begins. The EXPLAIN statements run inside it are
        // traced as well, but they land in the trace's new set and are not checked themselves.
        for (const std::string& sql : trace.take()) {
            if (initialisation.contains(sql))
                continue;
            ++checked;
            for (const std::string& line : queryPlan(db, sql)) {
                // A search reads a range of a key or an index; a scan reads all of a table or an index.
                // Only these scans are allowed: of the index of running sessions (normally one entry or
                // none), and of the index of completed sessions for the total count and for the earliest
                // completed start.
                if (!line.starts_with("SCAN ") || line == "SCAN CONSTANT ROW" ||
                    line == "SCAN pomodoro_sessions USING INDEX rz_idx_sessions_running")
                    continue;
                // The year page's first year: the completed index read in start order, stopping at its
                // first readable entry.
                const bool earliestStart = sql.ends_with("ORDER BY start_time ASC LIMIT 1") &&
                                           line == "SCAN pomodoro_sessions USING COVERING INDEX "
                                                   "rz_idx_sessions_completed_start";
                // The scan for the total is accepted for that one statement only; another query
                // that scans the same index still fails.
                EXPECT_TRUE((sql == totalCountSql && line == totalCountPlan) || earliestStart)
                    << name << " reads a whole table or index: " << sql << "\n  plan: " << line;
            }
        }
        // Without this a figure whose statements were not caught would pass with nothing examined.
        EXPECT_GT(checked, 0) << name;
    }
    // The total count reads only the index of completed sessions, never the table.
    EXPECT_EQ(queryPlan(db, totalCountSql), std::vector<std::string>{totalCountPlan});
}

TEST_F(IndexedReadsTest, IndexesAreAddedToAFileWithoutThemAndChangeNoSchemaVersion) {
    // Sorted by name, so two lists can be compared whatever order the indexes were created in.
    auto indexes = [this] {
        std::vector<QString> names;
        for (const SqlRow& row :
             select(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND "
                                   "name LIKE 'rz_idx_%' ORDER BY name")))
            names.push_back(row.value(u"name").toString());
        return names;
    };
    const QVariant version = scalar(QStringLiteral("SELECT MAX(version) FROM _sqlx_migrations"));
    onSql([&] { store->ensureInitializedExceptIndexes(); });
    EXPECT_TRUE(indexes().empty()); // as an older copy leaves the file
    // The tables are already there at this point, so initialising must still add the indexes to an
    // existing file.
    onSql([&] { store->ensureInitialized(); });
    const std::vector<QString> created = indexes();
    EXPECT_EQ(created.size(), 4u);
    // With two of the four gone, initialising has to restore exactly the missing ones and accept
    // those that are left.
    for (const char* dropped : {"rz_idx_sessions_running", "rz_idx_thoughts_timestamp"})
        exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(dropped)));
    onSql([&] { store->ensureInitialized(); });
    EXPECT_EQ(indexes(), created);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(version) FROM _sqlx_migrations")), version);
}

namespace {

// A random history around "now" and every figure computed from whole tables, the straightforward way.
class RandomHistory {
public:
    RandomHistory(test::DomainFixture& f, const QTimeZone& zone, quint64 seed)
        : m_f(f), m_zone(zone), m_random(seed) {}

    // Sets "now" first, because every instant below is placed relative to it and to m_today. The
    // draws come from one generator in sequence, so adding, removing or moving a pick() or
    // chance() changes the history that a given seed produces.
    void build() {
        // "Now" near a change of daylight saving time (in the zones that have one) or of month.
        const char* anchors[] = {"2024-03-10", "2024-04-07", "2024-10-06",
                                 "2024-11-03", "2024-03-01", "2024-12-31"};
        const QDate anchor = QDate::fromString(QString::fromLatin1(anchors[pick(0, 5)]), Qt::ISODate);
        // On a day of 23 hours this offset can pass the next midnight, which is why m_today is
        // taken from the instant and not from the anchor.
        const qint64 now = startOfLocalDayMs(anchor.addDays(pick(-2, 2)), m_zone) + pick(0, 86'400'000 - 1);
        m_f.clock.setTimeZone(m_zone);
        m_f.clock.setMs(now);
        m_today = localDate(now, m_zone);

        // Between 0.55 and 1, drawn once per history: low values leave gaps that break streaks,
        // and high values give long unbroken ones.
        const double dayChance = 0.55 + 0.45 * chance();
        m_f.onSql([&] {
            m_f.store->atomically([&] {
                // Forty days back is more than the 30 days listed below, so there are also older
                // rows that the range must leave out but the total must count.
                for (int daysAgo = 40; daysAgo >= 0; --daysAgo) {
                    if (chance() > dayChance)
                        continue;
                    for (int n = pick(1, 4); n > 0; --n)
                        addSession(instantOn(daysAgo, now),
                                   chance() < 0.7 ? Ended::completed : Ended::interrupted);
                }
                // Running sessions: today's, or one long overdue; now and then two of them.
                for (int n = pick(0, 2); n > 0; --n)
                    addSession(instantOn(pick(0, 3), now), Ended::running);
                for (int n = pick(0, 30); n > 0; --n) {
                    InterruptionRecord r;
                    // Drawn without looking at the sessions, so it may name none; the expected
                    // figures sort interruptions by timestamp and type alone.
                    r.sessionId = pick(1, 50);
                    r.type = chance() < 0.5 ? QStringLiteral("internal") : QStringLiteral("external");
                    r.note = QStringLiteral("n");
                    r.timestamp = instantOn(pick(0, 3), now);
                    m_f.store->createInterruption(r);
                }
                for (int n = pick(0, 30); n > 0; --n) {
                    ThoughtRecord t;
                    t.sessionId = pick(1, 50);
                    t.content = QStringLiteral("t");
                    t.timestamp = instantOn(pick(0, 3), now);
                    t.completed = chance() < 0.3;
                    // Just five values for up to 30 thoughts, so equal positions are common and
                    // the order among them is tested too.
                    t.sortOrder = pick(0, 4);
                    m_f.store->createThought(t);
                }
                if (chance() < 0.5)
                    m_f.store->saveDailyReview({m_today.toString(QStringLiteral("yyyy-MM-dd")),
                                                QStringLiteral("r"), chance() < 0.5, std::nullopt,
                                                std::nullopt});
            });
        });
    }

    // Every figure from whole tables.
    void expectFiguresMatch() {
        // Computes each figure again from complete lists and day keys, without any range query,
        // then compares it with what the domain functions return. Both sides use the same clock
        // and zone.
        const QString today = m_today.toString(QStringLiteral("yyyy-MM-dd"));
        auto [sessions, interruptions, thoughts] = m_f.onSql([&] {
            return std::tuple(m_f.store->listSessions(), m_f.store->listInterruptions(),
                              m_f.store->listThoughts());
        });
        auto dayOf = [&](const QString& instant) { return localDateKey(instant, m_zone); };

        std::map<QString, int> completedByDay;
        qint64 total = 0, month = 0;
        // Points into the sessions list, which must stay unchanged until the comparisons are done.
        // When two sessions are running, the one with the later start is expected.
        const SessionRecord* running = nullptr;
        for (const SessionRecord& s : sessions) {
            if (s.completed) {
                ++completedByDay[dayOf(s.startTime)];
                ++total;
                // The first seven characters are year and month, such as "2024-03".
                month += dayOf(s.startTime).left(7) == today.left(7) ? 1 : 0;
            } else if (!s.endTime && (!running || s.startTime > running->startTime)) {
                running = &s;
            }
        }
        int streak = 0;
        // A day without sessions gets a zero from the map, which ends the loop. Counting begins
        // today, so with nothing completed today the streak is 0 even if yesterday had sessions.
        while (completedByDay[m_today.addDays(-streak).toString(QStringLiteral("yyyy-MM-dd"))] > 0)
            ++streak;
        // Newest day first, with a zero entry for a day without sessions. Its first seven entries
        // also serve as the expected week below.
        std::vector<DailyRecord> month30;
        for (int i = 0; i < 30; ++i) {
            const QString key = m_today.addDays(-i).toString(QStringLiteral("yyyy-MM-dd"));
            month30.push_back({key, completedByDay[key]});
        }
        // The ids keep the order of the full list, so the snapshot has to return the same order
        // and not just the same entries.
        std::vector<qint64> internal, external;
        for (const InterruptionRecord& r : interruptions)
            if (dayOf(r.timestamp) == today)
                (r.type == u"internal" ? internal : external).push_back(r.id);
        std::vector<ThoughtRecord> inbox;
        for (const ThoughtRecord& t : thoughts)
            if (!t.completed && dayOf(t.timestamp) == today)
                inbox.push_back(t);
        // The order comes from the domain's own sort, so the comparisons below turn on which
        // thoughts are chosen.
        sortByInboxOrder(inbox);

        const TodaySnapshot snapshot = m_f.onSql([&] { return loadTodaySnapshot(m_f.ctx); });
        EXPECT_EQ(snapshot.completedPomodoroCount, completedByDay[today]);
        // Zero stands for no running session on both sides.
        EXPECT_EQ(snapshot.runningSession ? snapshot.runningSession->id : 0, running ? running->id : 0);
        EXPECT_EQ(ids(snapshot.internalInterruptions), internal);
        EXPECT_EQ(ids(snapshot.externalInterruptions), external);
        EXPECT_EQ(ids(snapshot.inboxItems), ids(inbox));
        EXPECT_EQ(ids(m_f.onSql([&] { return listInboxItems(m_f.ctx); })), ids(inbox));
        const auto active = m_f.onSql([&] { return getRunningSession(m_f.ctx); });
        EXPECT_EQ(active ? active->id : 0, running ? running->id : 0);

        const DataCenterStats stats = m_f.onSql([&] { return loadDataCenterStats(m_f.ctx, 30); });
        EXPECT_EQ(stats.totalPomodoros, total);
        EXPECT_EQ(stats.monthPomodoros, month);
        EXPECT_EQ(stats.streakDays, streak);
        EXPECT_EQ(stats.dailyRecords, month30);
        EXPECT_EQ(m_f.onSql([&] { return computeStreakDays(m_f.ctx); }), streak);
        EXPECT_EQ(m_f.onSql([&] { return listDailyRecords(m_f.ctx, 7); }),
                  std::vector<DailyRecord>(month30.begin(), month30.begin() + 7));
    }

private:
    // Completed and interrupted sessions both have an end; a running one has none.
    enum class Ended { completed, interrupted, running };

    // Both bounds are included. The standard leaves the distributions' method to the library, so a
    // seed repeats a history only with the same standard library.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    double chance() { return std::uniform_real_distribution<double>(0, 1)(m_random); }

    // A distinct instant on a local day, no later than now: often a few minutes either side of one of
    // its midnights, sometimes exactly on it.
    QString instantOn(int daysAgo, qint64 now) {
        // Kind 0 lies within three minutes of the day's first midnight and may fall on the day
        // before. Kind 1 lies in the day's last three minutes, where the extra millisecond keeps
        // it short of the next midnight. Kind 2 is midnight itself and kind 3 is spread over 24
        // hours. The next midnight is looked up rather than reckoned as 24 hours later, because a
        // day with a clock change has 23 or 25.
        const QDate day = m_today.addDays(-daysAgo);
        for (;;) {
            qint64 ms;
            const int kind = pick(0, 3);
            if (kind == 0)
                ms = startOfLocalDayMs(day, m_zone) + pick(-180'000, 180'000);
            else if (kind == 1)
                ms = startOfLocalDayMs(day.addDays(1), m_zone) + pick(-180'000, 0) - 1;
            else if (kind == 2)
                ms = startOfLocalDayMs(day, m_zone);
            else
                ms = startOfLocalDayMs(day, m_zone) + pick(0, 86'399'999);
            // Cutting to now can give the same instant repeatedly, as kind 2 does for one day. A
            // used instant is drawn again, so no two sessions tie for the latest start and no two
            // rows share a time.
            ms = std::min(ms, now);
            if (m_used.insert(ms).second)
                return instantFromMs(ms);
        }
    }

    void addSession(const QString& start, Ended ended) {
        SessionRecord s;
        s.startTime = start;
        s.durationMinutes = 25;
        s.completed = ended == Ended::completed;
        // The start must be readable, as it is when it comes from instantOn(). The end may even
        // lie after now, which does not matter to the figures because they count by the start.
        if (ended != Ended::running)
            s.endTime = instantFromMs(*msFromInstant(start) + pick(1, 90) * 60'000); // may cross midnight
        m_f.store->createSession(s);
    }

    // Keeps the order, so comparing two id lists checks the sequence as well as the members.
    template <class Record> static std::vector<qint64> ids(const std::vector<Record>& records) {
        std::vector<qint64> out;
        for (const Record& r : records)
            out.push_back(r.id);
        return out;
    }

    // Held by reference, so the fixture must outlive the history.
    test::DomainFixture& m_f;
    QTimeZone m_zone;
    std::mt19937_64 m_random;
    QDate m_today;
    // Shared by sessions, interruptions and thoughts, so instants are distinct across all three.
    std::set<qint64> m_used;
};

class IndexedFiguresEqualTest : public IndexedReadsTest, public ::testing::WithParamInterface<const char*> {};

// Fixed seeds under CI; elsewhere a new base seed each run, printed, and taken from
// ROROROZ_TEST_SEED when set to repeat a run.
quint64 baseSeed() {
    // Worked out once per process, so all zones use and print the same base. A variable that is
    // unset or not a number leaves ok false and falls through to the CI seed or a random one.
    static const quint64 seed = [] {
        bool ok = false;
        const quint64 given = qEnvironmentVariable("ROROROZ_TEST_SEED").toULongLong(&ok);
        if (ok)
            return given;
        if (qEnvironmentVariableIsSet("CI"))
            return quint64(20240501);
        return quint64(std::random_device{}());
    }();
    return seed;
}

} // namespace

TEST_P(IndexedFiguresEqualTest, MatchTheFullReadOverRandomHistories) {
    const QTimeZone zone(GetParam());
    // A zone unknown to the system's time zone data stops the test here instead of giving
    // meaningless days.
    ASSERT_TRUE(zone.isValid()) << GetParam();
    const quint64 base = baseSeed();
    std::cout << "[ seed     ] ROROROZ_TEST_SEED=" << base << " (" << GetParam() << ")\n";
    constexpr int histories = 25;
    for (int i = 0; i < histories; ++i) {
        // A failing history can be run first by giving its own seed as the base: with base 100,
        // history 7 has seed 107, and with ROROROZ_TEST_SEED=107 it becomes history 0.
        const quint64 seed = base + quint64(i);
        SCOPED_TRACE(testing::Message() << "zone " << GetParam() << ", history seed " << seed << " (base "
                                        << base << ", history " << i << ")");
        // All histories share one database, so rows of the previous round would otherwise be
        // counted again. Tables and indexes stay in place.
        for (const char* table : {"pomodoro_sessions", "interruptions", "stray_thoughts", "reflections"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        RandomHistory history(*this, zone, seed);
        history.build();
        history.expectFiguresMatch();
        // Stops at the first history that differs, so the output describes one case and not up to
        // 25.
        if (HasFailure())
            return;
    }
}

// Los Angeles and Sydney change their clocks in opposite seasons, Adelaide adds a half-hour offset
// to that, Kathmandu is at UTC+5:45 without summer time, and UTC is the plain case.
INSTANTIATE_TEST_SUITE_P(Zones, IndexedFiguresEqualTest,
                         ::testing::Values("America/Los_Angeles", "Australia/Sydney", "Australia/Adelaide",
                                           "Asia/Kathmandu", "UTC"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Test names may hold only letters, digits and underscores, so
                             // "Asia/Kathmandu" becomes "Asia_Kathmandu".
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });
