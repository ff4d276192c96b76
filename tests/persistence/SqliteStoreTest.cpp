/*
 * These tests run SqliteStore on a real database and compare what it returns with what the tables
 * hold. Store calls run inside onSql, while the fixture's select, scalar and exec look at or
 * prepare the tables from outside the store. The first group covers ensureInitialized, which seeds
 * settings, stamps the time, numbers unordered thoughts and adds missing columns, and which can be
 * repeated. Later ones cover partial updates, record round trips, a remembered open failure,
 * reset, and the match between record fields, table columns and readHistory.
 */
#include "persistence/History.h"
#include "persistence/Migrations.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

// TEST_F needs a class derived from testing::Test. StoreFixture is mixed in separately and does
// not depend on it, so a plain TEST can also create one as a local object.
class SqliteStoreTest : public ::testing::Test, public test::StoreFixture {};

// Turns each row into its cells joined with "|", so a whole result compares as one string list.
// NULL is spelled out because toString would make it look like empty text.
QStringList dump(test::StoreFixture& f, const QString& sql) {
    QStringList out;
    for (const SqlRow& row : f.select(sql)) {
        QStringList cells;
        for (const auto& [name, v] : row.cells())
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

TEST_F(SqliteStoreTest, FirstInitialisationSeedsSettingsAndStampsTheTime) {
    onSql([&] { store->ensureInitialized(); });
    // Ordering by rowid checks the order in which the settings were inserted as well as their
    // values.
    EXPECT_EQ(dump(*this, QStringLiteral("SELECT key, value FROM user_settings ORDER BY rowid")),
              (QStringList{"pomodoro_duration|25", "break_duration|5", "long_break_duration|15",
                           "long_break_interval|4", "sound_enabled|1", "vibration_enabled|1"}));
    EXPECT_EQ(dump(*this, QStringLiteral("SELECT key, value FROM meta")),
              QStringList{"initialized_at|2024-05-01T08:30:00.000Z"});
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pets")).toLongLong(), 0);
}

TEST_F(SqliteStoreTest, ASecondInitialisationChangesNothingButTheTimeStamp) {
    onSql([&] {
        store->ensureInitialized();
        // A value other than the seeded 25 shows whether a second initialisation writes over what
        // the user chose.
        store->setSetting(QStringLiteral("pomodoro_duration"), QStringLiteral("45"));
    });
    const QString before = dump(*this, QStringLiteral("SELECT * FROM user_settings ORDER BY key")).join(',');
    // total_changes counts the rows changed through one connection since it was opened, so this
    // only works because the fixture's queries share the store's connection. Comparing two
    // readings leaves out the first initialisation.
    const auto changes = scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    // Sixty seconds move the stamp from 08:30 to 08:31, so a stamp that was not rewritten would
    // show.
    clock.advanceMs(60'000);
    onSql([&] { store->ensureInitialized(); });
    EXPECT_EQ(dump(*this, QStringLiteral("SELECT * FROM user_settings ORDER BY key")).join(','), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT value FROM meta WHERE key = 'initialized_at'")).toString(),
              QStringLiteral("2024-05-01T08:31:00.000Z"));
    // The meta row is the only write.
    EXPECT_EQ(scalar(QStringLiteral("SELECT total_changes()")).toLongLong() - changes, 1);
}

TEST_F(SqliteStoreTest, StrayThoughtsWithoutOrderAreNumberedByTime) {
    onSql([&] { store->ensureInitialized(); });
    exec(QStringLiteral(
        "INSERT INTO stray_thoughts (id, content, timestamp, sort_order) VALUES "
        "(5, 'later', '2024-05-01T10:00:00.000Z', 0), (3, 'earlier', '2024-05-01T09:00:00.000Z', 0)"));
    // Both rows hold 0, which the repair takes as an inbox without order. It counts up from 0 by
    // timestamp: the thought of 09:00 gets 0 and that of 10:00 gets 1.
    onSql([&] { store->ensureInitialized(); });
    EXPECT_EQ(dump(*this, QStringLiteral("SELECT id, sort_order FROM stray_thoughts ORDER BY id")),
              (QStringList{"3|0", "5|1"}));
}

TEST_F(SqliteStoreTest, AnInterruptedOrderRepairLeavesNoInboxHalfNumbered) {
    onSql([&] { store->ensureInitialized(); });
    exec(QStringLiteral("INSERT INTO stray_thoughts (id, content, timestamp, sort_order) VALUES "
                        "(1, 'a', '2024-05-01T07:00:00.000Z', 0), (2, 'b', '2024-05-01T08:00:00.000Z', 0), "
                        "(3, 'c', '2024-05-01T09:00:00.000Z', 0), (4, 'd', '2024-05-01T10:00:00.000Z', 0)"));
    // The repair stops midway, as a crash would stop it.
    exec(
        QStringLiteral("CREATE TEMP TRIGGER cut AFTER UPDATE OF sort_order ON stray_thoughts WHEN NEW.id = 3 "
                       "BEGIN SELECT RAISE(ABORT, 'cut'); END"));
    // ABORT undoes only the statement that hit the trigger, so updates made before it would
    // survive unless the whole repair runs in one transaction. A leftover such as 0, 1, 0, 0 would
    // count as ordered at the next start and never be completed.
    EXPECT_THROW(onSql([&] { store->ensureInitialized(); }), SqlError);
    EXPECT_EQ(dump(*this, QStringLiteral("SELECT sort_order FROM stray_thoughts ORDER BY id")),
              (QStringList{"0", "0", "0", "0"}));
    // So the next start still sees an inbox without order and numbers all of it.
    exec(QStringLiteral("DROP TRIGGER cut"));
    // The same store object can try again: a failure in the repair is not remembered the way a
    // failed open is.
    onSql([&] { store->ensureInitialized(); });
    EXPECT_EQ(dump(*this, QStringLiteral("SELECT sort_order FROM stray_thoughts ORDER BY id")),
              (QStringList{"0", "1", "2", "3"}));
}

TEST_F(SqliteStoreTest, StrayThoughtOrderIsLeftAloneWhenSingleOrAlreadyOrdered) {
    onSql([&] { store->ensureInitialized(); });
    exec(QStringLiteral("INSERT INTO stray_thoughts (id, content, timestamp, sort_order) VALUES "
                        "(1, 'only', '2024-05-01T10:00:00.000Z', 0)"));
    onSql([&] { store->ensureInitialized(); });
    EXPECT_EQ(dump(*this, QStringLiteral("SELECT id, sort_order FROM stray_thoughts")), QStringList{"1|0"});

    // One sort_order other than 0 marks the whole inbox as ordered. Rows 1 and 2 therefore keep
    // their equal 0, although their times differ.
    exec(QStringLiteral("INSERT INTO stray_thoughts (id, content, timestamp, sort_order) VALUES "
                        "(2, 'b', '2024-05-01T08:00:00.000Z', 0), (3, 'c', '2024-05-01T07:00:00.000Z', 4)"));
    onSql([&] { store->ensureInitialized(); });
    EXPECT_EQ(dump(*this, QStringLiteral("SELECT id, sort_order FROM stray_thoughts ORDER BY id")),
              (QStringList{"1|0", "2|0", "3|4"}));
}

TEST_F(SqliteStoreTest, MissingColumnsAreRepaired) {
    // A database whose tables were made by hand, without the later columns and without bookkeeping.
    service = std::make_unique<SqlService>(dir.path(), std::vector<Migration>{});
    store = std::make_unique<SqliteStore>(*service, clock, QString::fromLatin1(AppConfig::databaseUrl));
    exec(QStringLiteral(
        "CREATE TABLE pomodoro_sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, start_time TEXT NOT "
        "NULL, end_time TEXT, duration_minutes INTEGER NOT NULL DEFAULT 25, completed INTEGER NOT "
        "NULL DEFAULT 0, pet_xp_gained REAL NOT NULL DEFAULT 0)"));
    exec(QStringLiteral(
        "CREATE TABLE stray_thoughts (id INTEGER PRIMARY KEY AUTOINCREMENT, session_id INTEGER, "
        "content TEXT NOT NULL, timestamp TEXT NOT NULL, completed INTEGER NOT NULL DEFAULT 0)"));
    exec(QStringLiteral(
        "CREATE TABLE reflections (date TEXT PRIMARY KEY, content TEXT NOT NULL, submitted_at TEXT)"));
    onSql([&] { store->ensureInitialized(); });
    auto names = [&](const char* table) {
        QStringList out;
        for (const SqlRow& r : select(QStringLiteral("PRAGMA table_info('%1')").arg(QLatin1String(table))))
            out << r.value(u"name").toString();
        return out;
    };
    EXPECT_TRUE(names("pomodoro_sessions").contains(QStringLiteral("overtime_seconds")));
    EXPECT_TRUE(names("stray_thoughts").contains(QStringLiteral("sort_order")));
    // SQLite appends added columns at the end, so is_first_submission follows submitted_at here,
    // while in a migrated table it comes before it. Code that reads this table must go by column
    // name, not by position.
    EXPECT_EQ(names("reflections"),
              (QStringList{"date", "content", "submitted_at", "is_first_submission", "updated_at"}));
}

TEST(PartialUpdate, BuildsNumberedAssignmentsForPresentFieldsOnly) {
    SessionPatch patch;
    // The field is an optional inside an optional: the outer one says whether to write the column,
    // the inner one holds the value or stands for NULL.
    patch.endTime = std::optional<QString>(QStringLiteral("2024-05-01T09:00:00.000Z"));
    patch.completed = true;
    auto update = buildPartialUpdate(QStringLiteral("pomodoro_sessions"), patchFields(patch), 42);
    ASSERT_TRUE(update);
    // Numbers run over the present fields only and the id takes the next one, so two fields give
    // $1 and $2, and the id is $3.
    EXPECT_EQ(update->sql,
              QStringLiteral("UPDATE pomodoro_sessions SET end_time = $1, completed = $2 WHERE id = $3"));
    EXPECT_EQ(update->values, (SqlValues{QStringLiteral("2024-05-01T09:00:00.000Z"), 1, 42}));

    // An empty patch gives no update at all, because an UPDATE without assignments is not valid
    // SQL.
    EXPECT_FALSE(buildPartialUpdate(QStringLiteral("pomodoro_sessions"), patchFields(SessionPatch{}), 1));

    SessionPatch clear;
    // An explicit empty inner optional means "write NULL". Assigning std::nullopt would empty the
    // outer one instead and leave the column out.
    clear.endTime = std::optional<QString>();
    update = buildPartialUpdate(QStringLiteral("pomodoro_sessions"), patchFields(clear), 7);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->sql, QStringLiteral("UPDATE pomodoro_sessions SET end_time = $1 WHERE id = $2"));
    EXPECT_TRUE(update->values[0].isNull());
}

TEST_F(SqliteStoreTest, UpdatesWriteNullsAndSkipAbsentFields) {
    onSql([&] {
        store->ensureInitialized();
        // The leading 0 is only a placeholder; the row's real id is what createSession returns.
        const qint64 id = store->createSession({0, QStringLiteral("2024-05-01T08:00:00.000Z"),
                                                QStringLiteral("2024-05-01T08:25:00.000Z"), 25, true, 10, 3});
        SessionPatch patch;
        patch.endTime = std::optional<QString>();
        patch.completed = false;
        store->updateSession(id, patch);
        // An empty patch must be accepted and change nothing.
        store->updateSession(id, {});
        store->updateSession(999, patch); // no such row: nothing happens
        const auto sessions = store->listSessions();
        // An ASSERT macro returns from the lambda only, not from the test, and it compiles only
        // while the lambda returns void.
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_FALSE(sessions[0].endTime);
        EXPECT_FALSE(sessions[0].completed);
        // The patch did not name these two fields, so they keep the values given at creation.
        EXPECT_EQ(sessions[0].petXpGained, 10);
        EXPECT_EQ(sessions[0].overtimeSeconds, 3);
    });
}

TEST_F(SqliteStoreTest, DisplayPetIsSetOnlyForAnExistingPet) {
    onSql([&] {
        store->ensureInitialized();
        PetRecord pet;
        pet.id = 4;
        pet.name = QStringLiteral("小火鸡");
        pet.created_at = QStringLiteral("2024-05-01 08:30:00");
        // Unlike a session, a pet keeps the id its caller chose.
        EXPECT_EQ(store->createPet(pet), 4);
        // No pet 9 exists, so the call is ignored without an error. It is tried once with no
        // setting stored and again after 4 was set, to show that it neither creates the setting
        // nor clears or replaces it.
        store->setDisplayPet(9);
        EXPECT_FALSE(store->getSetting(QStringLiteral("display_pet_id")));
        store->setDisplayPet(4);
        EXPECT_EQ(store->getSetting(QStringLiteral("display_pet_id")), QStringLiteral("4"));
        store->setDisplayPet(9);
        EXPECT_EQ(store->getSetting(QStringLiteral("display_pet_id")), QStringLiteral("4"));
        EXPECT_EQ(store->listPets().front(), pet);
    });
}

TEST_F(SqliteStoreTest, ActiveSessionIsTheLatestOpenOne) {
    onSql([&] {
        store->ensureInitialized();
        store->createSession({0, QStringLiteral("2024-05-01T08:00:00.000Z"), std::nullopt, 25, false, 0, 0});
        const qint64 later = store->createSession(
            {0, QStringLiteral("2024-05-01T09:00:00.000Z"), std::nullopt, 25, false, 0, 0});
        store->createSession({0, QStringLiteral("2024-05-01T10:00:00.000Z"),
                              QStringLiteral("2024-05-01T10:25:00.000Z"), 25, false, 5, 0});
        // This session is the latest and has no end time, but it is marked completed, so it is not
        // open. The one of 10:00 is out because it has ended, which leaves the 09:00 one as the
        // later of two candidates.
        store->createSession({0, QStringLiteral("2024-05-01T11:00:00.000Z"), std::nullopt, 25, true, 0, 0});
        auto active = store->getActiveSession();
        ASSERT_TRUE(active);
        EXPECT_EQ(active->id, later);
    });
}

TEST_F(SqliteStoreTest, RecordsRoundTrip) {
    onSql([&] {
        store->ensureInitialized();
        // Session 3 does not exist here; the interruption is stored all the same, so the link is
        // not enforced.
        InterruptionRecord i{0, 3, QStringLiteral("external"), QStringLiteral("phone"),
                             QStringLiteral("2024-05-01T08:10:00.000Z")};
        i.id = store->createInterruption(i);
        EXPECT_EQ(store->listInterruptions(), std::vector<InterruptionRecord>{i});

        ThoughtRecord t{
            0, std::nullopt, QStringLiteral("buy milk"), QStringLiteral("2024-05-01T08:11:00.000Z"), false,
            0};
        t.id = store->createThought(t);
        ThoughtPatch done;
        done.completed = true;
        store->updateThought(t.id, done);
        t.completed = true;
        EXPECT_EQ(store->listThoughts(), std::vector<ThoughtRecord>{t});

        DailyReview r{QStringLiteral("2024-05-01"), QStringLiteral("good"), true,
                      QStringLiteral("2024-05-01T20:00:00.000Z"), QStringLiteral("2024-05-01T20:00:00.000Z")};
        store->saveDailyReview(r);
        r.content = QStringLiteral("better");
        r.updatedAt = QStringLiteral("2024-05-01T21:00:00.000Z");
        // The date is the key, so the second save has to replace the first row instead of failing
        // as a duplicate.
        store->saveDailyReview(r);
        EXPECT_EQ(store->getDailyReview(QStringLiteral("2024-05-01")), r);
        EXPECT_FALSE(store->getDailyReview(QStringLiteral("2024-05-02")));
    });
}

TEST_F(SqliteStoreTest, TheDatabaseRefusesAnUnknownInterruptionType) {
    onSql([&] {
        store->ensureInitialized();
        // The types "external" and "internal", used by other tests here, are accepted.
        EXPECT_THROW(store->createInterruption({0, std::nullopt, QStringLiteral("other"), QString(),
                                                QStringLiteral("2024-05-01T08:10:00.000Z")}),
                     SqlError);
    });
}

TEST_F(SqliteStoreTest, AFailedOpenKeepsFailingWithTheSameErrorUntilDisposed) {
    // The only migration cannot be parsed, so opening the database fails on the first store call.
    service = std::make_unique<SqlService>(
        dir.path(), std::vector<Migration>{{1, QStringLiteral("broken"), QStringLiteral("NOT SQL"), {}}});
    store = std::make_unique<SqliteStore>(*service, clock, QString::fromLatin1(AppConfig::databaseUrl));
    QString first;
    onSql([&] {
        try {
            store->ensureInitialized();
        } catch (const SqlError& e) {
            first = e.message();
        }
    });
    // Makes sure an error was caught at all; otherwise the comparison below could pass on two
    // empty strings.
    ASSERT_FALSE(first.isEmpty());
    // Make the migration list good again: the store still fails without a new attempt.
    onSql([&] {
        try {
            // A different store method is called on purpose: the remembered failure belongs to the
            // store, not to ensureInitialized.
            store->listPets();
            // Without this line the test would pass silently if listPets did not throw.
            ADD_FAILURE() << "expected the cached failure";
        } catch (const SqlError& e) {
            EXPECT_EQ(e.message(), first);
        }
    });
}

TEST_F(SqliteStoreTest, ResetDropsEverythingAndTheNextInitialisationRecreates) {
    onSql([&] {
        store->ensureInitialized();
        // The seeded value is "1", so reading "1" at the end proves that the old row is gone and
        // the seeding ran again, on the same store object.
        store->setSetting(QStringLiteral("sound_enabled"), QStringLiteral("0"));
        store->resetPersistedState();
        store->ensureInitialized();
        EXPECT_EQ(store->getSetting(QStringLiteral("sound_enabled")), QStringLiteral("1"));
    });
}

namespace {

// Takes the names from a default-constructed record, so fieldsOf must list a column even when its
// value is empty.
template <class Record> QStringList columnsOf() {
    QStringList names;
    for (const Field& f : fieldsOf(Record{}))
        names << QString::fromLatin1(f.column);
    return names;
}

QStringList tableColumns(test::StoreFixture& f, const char* table) {
    QStringList names;
    for (const SqlRow& row : f.select(QStringLiteral("SELECT name FROM pragma_table_info($1)"), {table}))
        names << row.value(u"name").toString();
    return names;
}

} // namespace

// The export writes records as their fields: each record must name its table's columns, in order, and
// read back from them as itself.
TEST_F(SqliteStoreTest, RecordsAreTheirTablesColumnsAndTheHistoryReadsThemBack) {
    onSql([&] { store->ensureInitialized(); });
    // These lists compare in order, so a column added by a migration must be added to the record's
    // fields at the same place.
    EXPECT_EQ(columnsOf<SessionRecord>(), tableColumns(*this, "pomodoro_sessions"));
    EXPECT_EQ(columnsOf<InterruptionRecord>(), tableColumns(*this, "interruptions"));
    EXPECT_EQ(columnsOf<ThoughtRecord>(), tableColumns(*this, "stray_thoughts"));
    EXPECT_EQ(columnsOf<DailyReview>(), tableColumns(*this, "reflections"));
    EXPECT_EQ(columnsOf<PetRecord>(), tableColumns(*this, "pets"));

    onSql([&] {
        // The missing end time and the fraction in 12.5 check that NULL and REAL values survive
        // the trip.
        SessionRecord s{0, QStringLiteral("2024-05-01T08:00:00.000Z"), std::nullopt, 25, true, 12.5, 30};
        s.id = store->createSession(s);
        InterruptionRecord i{0, s.id, QStringLiteral("internal"), QStringLiteral("tea"),
                             QStringLiteral("2024-05-01T08:10:00.000Z")};
        i.id = store->createInterruption(i);
        ThoughtRecord t{
            0, std::nullopt, QStringLiteral("回信"), QStringLiteral("2024-05-01T08:11:00.000Z"), true, 2};
        t.id = store->createThought(t);
        const DailyReview r{QStringLiteral("2024-05-01"), QStringLiteral("good"), true, std::nullopt,
                            QStringLiteral("2024-05-01T20:00:00.000Z")};
        store->saveDailyReview(r);
        PetRecord p;
        p.id = 7;
        p.name = QStringLiteral("小火鸡");
        p.key = QStringLiteral("fireChicken");
        p.is_unlocked = true;
        store->createPet(p);

        const History h = readHistory(store->database());
        EXPECT_EQ(h.sessions, std::vector<SessionRecord>{s});
        EXPECT_EQ(h.interruptions, std::vector<InterruptionRecord>{i});
        EXPECT_EQ(h.thoughts, std::vector<ThoughtRecord>{t});
        EXPECT_EQ(h.reviews, std::vector<DailyReview>{r});
        // The pets are compared with the store's own list, not with p, so this checks that both
        // ways of reading agree. The count below rules out that both are empty.
        EXPECT_EQ(h.pets, store->listPets());
        EXPECT_EQ(h.pets.size(), 1u);

        // Builds a row straight from a record's fields, without the database, so the checks below
        // test only that each reading function undoes fieldsOf.
        const auto rowOf = [](const Fields& fields) {
            SqlRow row;
            for (const Field& f : fields)
                row.append(QString::fromLatin1(f.column), f.value);
            return row;
        };
        EXPECT_EQ(sessionFromRow(rowOf(fieldsOf(s))), s);
        EXPECT_EQ(interruptionFromRow(rowOf(fieldsOf(i))), i);
        EXPECT_EQ(thoughtFromRow(rowOf(fieldsOf(t))), t);
        EXPECT_EQ(reviewFromRow(rowOf(fieldsOf(r))), r);
        EXPECT_EQ(petFromRow(rowOf(fieldsOf(p))), p);
    });
}
