/*
 * Drives adding, ticking off and reordering of inbox thoughts through the domain functions and
 * checks the rows they leave in the database. A trigger copies each update of a sort order into a
 * side table. A test empties that table, performs one action and compares what was logged, so it
 * sees which rows were rewritten as well as the final order. The fixture's clock moves only when a
 * test moves it, which fixes both the time order of thoughts and the day they belong to.
 */
#include "domain/ThoughtInbox.h"
#include "DomainFixture.h"
#include "domain/DomainError.h"
#include "domain/FocusSessions.h"
#include "persistence/SqlError.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

class ThoughtInboxTest : public ::testing::Test, public test::DomainFixture {
protected:
    ThoughtInboxTest() {
        // addInboxItem throws when no focus session is running, so each test starts with one.
        run([](DomainContext& c) { startFocusSession(c, 25); });
        // Records every write of a sort order, so tests see which statements ran.
        exec(QStringLiteral("CREATE TABLE order_writes (thought_id INTEGER, sort_order INTEGER)"));
        // The trigger fires whenever an UPDATE sets sort_order, even to the value it already had,
        // so a needless rewrite shows up too. Inserts do not fire it: a new thought's own row is
        // never in the log.
        exec(QStringLiteral("CREATE TRIGGER log_order AFTER UPDATE OF sort_order ON stray_thoughts BEGIN "
                            "INSERT INTO order_writes VALUES (NEW.id, NEW.sort_order); END"));
    }
    // Moves the clock one second first, so that no two thoughts share a timestamp and a later add
    // is always the newer one.
    qint64 add(const char* text) {
        clock.advanceMs(1000);
        return run([&](DomainContext& c) { return addInboxItem(c, QString::fromUtf8(text)); }).id;
    }
    std::vector<qint64> inboxIds() {
        std::vector<qint64> ids;
        for (const ThoughtRecord& t : run(listInboxItems))
            ids.push_back(t.id);
        return ids;
    }
    // Returns the logged writes as "id:order" and empties the log. Tests also call it for the
    // emptying alone, just before the action they measure.
    QStringList writesSinceClear() {
        QStringList out;
        for (const SqlRow& row : select(QStringLiteral("SELECT thought_id, sort_order FROM order_writes")))
            out << row.value(u"thought_id").toString() + u':' + row.value(u"sort_order").toString();
        exec(QStringLiteral("DELETE FROM order_writes"));
        return out;
    }
    void reorder(std::vector<qint64> ids) {
        run([&](DomainContext& c) { reorderInboxItems(c, ids); });
    }
    // Gives the message of the DomainError, or an empty string if the add went through. Exceptions
    // of other types pass on and fail the test.
    QString addFailure(const QString& text) {
        try {
            run([&](DomainContext& c) { addInboxItem(c, text); });
        } catch (const DomainError& e) {
            return e.message();
        }
        return {};
    }
};

} // namespace

TEST_F(ThoughtInboxTest, ANewThoughtGoesOnTopAndTicksAreKept) {
    const qint64 a = add("A");
    const qint64 b = add("B");
    EXPECT_EQ(inboxIds(), (std::vector<qint64>{b, a}));
    const auto items = run(listInboxItems);
    EXPECT_EQ(items[0].sortOrder, 0);
    EXPECT_EQ(items[1].sortOrder, 1);

    run([&](DomainContext& c) { completeInboxItem(c, b); });
    EXPECT_EQ(inboxIds(), std::vector<qint64>{a});
    run([&](DomainContext& c) { completeInboxItem(c, 999); }); // unknown id: nothing happens
    writesSinceClear();

    const qint64 c = add("C"); // the ticked-off thought of today is pushed down too
    // B moves from 0 to 1 and A from 1 to 2, which frees 0 for C.
    EXPECT_EQ(writesSinceClear(), (QStringList{QString::number(b) + ":1", QString::number(a) + ":2"}));
    EXPECT_EQ(inboxIds(), (std::vector<qint64>{c, a}));
}

TEST_F(ThoughtInboxTest, YesterdaysThoughtsAreNeverPushedDown) {
    const qint64 old = add("yesterday");
    // The session started the day before is still running, so the next add is accepted.
    clock.advanceMs(24 * 3600000);
    writesSinceClear();
    add("today");
    EXPECT_TRUE(writesSinceClear().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT sort_order FROM stray_thoughts WHERE id = $1"), {old}).toInt(),
              0);
}

TEST_F(ThoughtInboxTest, ContentIsTrimmedAndRequired) {
    const qint64 id = add("  tea  ");
    EXPECT_EQ(scalar(QStringLiteral("SELECT content FROM stray_thoughts WHERE id = $1"), {id}).toString(),
              QStringLiteral("tea"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT session_id FROM stray_thoughts WHERE id = $1"), {id}).toLongLong(),
        run(getRunningSession)->id);
    // A refused add must neither push other thoughts down nor leave a row, hence the empty log and
    // the count of 1.
    writesSinceClear();
    EXPECT_EQ(addFailure(QStringLiteral(" \t ")), QStringLiteral("Inbox item content is required."));
    EXPECT_TRUE(writesSinceClear().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM stray_thoughts")), 1);

    run([](DomainContext& c) { interruptFocusSession(c, QStringLiteral("internal"), {}); });
    // The session check comes first, so even blank text reports the missing session.
    EXPECT_EQ(addFailure(QStringLiteral(" ")), QStringLiteral("No focus session is currently running."));
}

TEST_F(ThoughtInboxTest, ReorderWritesOnlyWhatMoved) {
    // Inbox 1, 2, 3 at orders 0, 1, 2 (added in reverse, newest on top).
    const qint64 t3 = add("3"), t2 = add("2"), t1 = add("1");
    ASSERT_EQ(inboxIds(), (std::vector<qint64>{t1, t2, t3}));
    writesSinceClear();

    // Swapping the first two leaves t3 at 2, so two writes are enough.
    reorder({t2, t1, t3});
    EXPECT_EQ(writesSinceClear(), (QStringList{QString::number(t2) + ":0", QString::number(t1) + ":1"}));
    EXPECT_EQ(inboxIds(), (std::vector<qint64>{t2, t1, t3}));

    reorder({t2, t1, t3}); // already in place
    EXPECT_TRUE(writesSinceClear().isEmpty());

    reorder({t1, t2, t3});
    writesSinceClear();
    // Thoughts missing from the list follow the named ones in their present order: t1, t2, t3
    // becomes t3, t1, t2, and all three change place.
    reorder({t3});
    EXPECT_EQ(writesSinceClear().size(), 3);
    EXPECT_EQ(inboxIds(), (std::vector<qint64>{t3, t1, t2}));
}

TEST_F(ThoughtInboxTest, ReorderIgnoresIdsOutsideTodaysInbox) {
    const qint64 yesterday = add("old");
    clock.advanceMs(24 * 3600000);
    const qint64 b = add("b"), a = add("a");
    const qint64 done = add("done");
    run([&](DomainContext& c) { completeInboxItem(c, done); });
    ASSERT_EQ(inboxIds(), (std::vector<qint64>{a, b}));
    writesSinceClear();

    // Yesterday's thought, the ticked-off one, the second b and the unknown id are all skipped.
    // What remains is b, followed by the unnamed a.
    reorder({yesterday, done, b, b, 12345});
    EXPECT_EQ(inboxIds(), (std::vector<qint64>{b, a}));
    // "done" took the top before it was ticked off, so a already sits at 1.
    EXPECT_EQ(writesSinceClear(), QStringList{QString::number(b) + ":0"});
}

TEST_F(ThoughtInboxTest, EqualOrdersFromConcurrentAddsResolveByTime) {
    const qint64 a = add("a"), b = add("b"), c = add("c");
    // The adds leave c, b, a at 0, 1, 2. With a and b both at 1, the older a now reads before b.
    exec(QStringLiteral("UPDATE stray_thoughts SET sort_order = 1 WHERE id IN ($1, $2)"), {a, b});
    EXPECT_EQ(inboxIds(), (std::vector<qint64>{c, a, b}));
}

// Adding and reordering write a row per thought that moves. When one of those writes fails, a full disk
// say, none is kept: the inbox keeps its order and the action can be tried again.
TEST_F(ThoughtInboxTest, AnAddOrReorderWhoseWriteFailsKeepsTheOrder) {
    const qint64 a = add("a");
    const qint64 b = add("b");
    const qint64 c = add("c"); // the inbox reads c, b, a
    const struct {
        const char* name;
        QString failingWrite;
        std::function<void()> action;
    } cases[] = {
        {"add", QStringLiteral("INSERT ON stray_thoughts"), [&] { add("d"); }},
        {"reorder", QStringLiteral("UPDATE ON stray_thoughts WHEN OLD.id = %1").arg(b),
         [&] {
             reorder({a, c, b});
         }},
    };
    for (const auto& k : cases) {
        // RAISE(ABORT) undoes only the statement that failed. In the reorder case a and c have
        // already been written to 0 and 1 when b's write fails, so only a rollback of the whole
        // action brings the old order back.
        exec(QStringLiteral("CREATE TEMP TRIGGER no_room BEFORE %1 BEGIN SELECT RAISE(ABORT, 'database or "
                            "disk is full'); END")
                 .arg(k.failingWrite));
        EXPECT_THROW(k.action(), SqlError) << k.name;
        // The next case creates a trigger of the same name, so this one has to go first.
        exec(QStringLiteral("DROP TRIGGER no_room"));
        EXPECT_EQ(inboxIds(), (std::vector<qint64>{c, b, a})) << k.name;
        // Reads the stored numbers as well, since a half-finished push could leave gaps or ties
        // while the list still reads in the right order.
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(sort_order, ' ') FROM (SELECT sort_order FROM "
                                        "stray_thoughts ORDER BY sort_order)"))
                      .toString()
                      .toStdString(),
                  "0 1 2")
            << k.name;
    }
}
