/*
 * Exercises the pet stores and the helpers around them by comparing return values, stored records
 * and captured log lines. Pet data takes two routes: JSON text goes through a payload source into
 * the in-memory web store, while InitDB prepares a database file that a SQLite store then opens.
 * The SQLite tests share a fixture with a temporary directory and file path. Their order of calls
 * matters, because opening a store does not create the pets table; InitDB has to run first. The
 * manager test changes a mode kept in static state, so it sets a known mode again before it ends.
 */
#include "HabitatTestSupport.h"
#include "habitat/PetPayload.h"
#include "habitat/store/DataManager.h"
#include "habitat/store/DataStoreManager.h"
#include "habitat/store/InitDB.h"
#include "habitat/store/SQLiteDataStore.h"
#include "habitat/store/WebDataStore.h"
#include "persistence/Database.h"
#include "support/TestSupport.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace rz;
using namespace rz::habitat;
using rz::test::LogCapture;

namespace {

// The text must be valid JSON, because the optional is dereferenced without a check.
Json petJson(const char* text) {
    return *parseJson(QByteArray(text));
}

// The page's pets as the hand-off parsed them; none for text that does not parse.
WebDataStore::PayloadSource payload(const char* text) {
    // The lambda captures the pointer and not the characters, so the text must live as long as the
    // source does; string literals do. A null pointer stands for a page that handed over nothing.
    return [text]() -> std::optional<Json> {
        if (!text)
            return std::nullopt;
        return parseJson(QByteArray(text));
    };
}

// The base class is a usable object whose operations fail in the way their return type allows: an
// empty list, an empty object, false or -1.
TEST(IDataStore, BaseOperationsLogAndFail) {
    IDataStore store;
    LogCapture log;
    EXPECT_TRUE(store.query_all_pets().empty());
    EXPECT_FALSE(store.initialize_pets(Json::array()));
    EXPECT_EQ(store.query_pet_by_id(1), Json::object());
    EXPECT_EQ(store.create_pet(Json::object()), -1);
    EXPECT_FALSE(store.update_pet(1, Json::object()));
    EXPECT_FALSE(store.delete_pet(1));
    EXPECT_TRUE(store.execute_query(QStringLiteral("SELECT 1")).empty());
    EXPECT_FALSE(store.execute_update(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(store.initialize());
    store.close();
    // The expected lines follow the order of the calls above, and the whole list is compared, so a
    // missing, extra or reordered log line fails the test.
    QStringList expected;
    for (const char* op : {"query_all_pets", "initialize_pets", "query_pet_by_id", "create_pet", "update_pet",
                           "delete_pet", "execute_query", "execute_update", "initialize", "close"})
        expected << QStringLiteral("[IDataStore] %1 not implemented").arg(QLatin1String(op));
    EXPECT_EQ(log.lines, expected);
}

TEST(PetPayload, NormalisationFillsOnlyAbsentKeys) {
    const Json input = petJson(R"({"id": 3.0, "type": "leafSprite", "description": "", "stage": ""})");
    // Passing the time in makes created_at predictable, so the whole record can be compared at
    // once.
    const Json pet = normalize_pet(input, QStringLiteral("2026-12-15 10:00:00"));
    // Empty strings count as present: description and stage stay "" although stage has a default
    // of "stage1". The missing key is taken from type, here "leafSprite".
    EXPECT_EQ(
        pet, petJson(R"({"id": 3.0, "type": "leafSprite", "description": "", "stage": "", "key": "leafSprite",
                              "element": "earth", "level": 1, "is_unlocked": 0,
                              "created_at": "2026-12-15 10:00:00"})"));
    EXPECT_FALSE(input.contains("key")); // the input is not changed
    // With no type to copy from, key stays absent rather than becoming an empty string.
    EXPECT_FALSE(normalize_pet(Json::object()).contains("key"));
    EXPECT_EQ(normalize_pet(Json::object())["stage"], "stage1");
    // A time such as "2026-12-15 10:00:00" has 10 characters for the date, one space and 8 for the
    // time, which makes 19.
    EXPECT_EQ(local_time_text().size(), 19);
}

TEST(PetPayload, InitPetsMessagesOpenTheHandOffOnce) {
    PetRecord b;
    b.id = 2;
    b.name = QStringLiteral("叶草精灵");
    b.key = QStringLiteral("leafSprite");
    b.is_unlocked = true;
    PetRecord a = b;
    a.id = 1;
    // The records go in as ids 2 and 1 on purpose; the checks on the received pets expect them
    // ordered by id.
    const QByteArray message = init_pets_message({b, a});

    PetHandOff handOff;
    // Another message type, text that is not JSON and a bare JSON null are all refused, and none
    // of them may mark the hand-off as ready.
    EXPECT_FALSE(handOff.receive(R"({"type": "zizuzid:other", "pets": [{"id": 1}]})"));
    EXPECT_FALSE(handOff.receive("not json"));
    EXPECT_FALSE(handOff.receive("null"));
    EXPECT_FALSE(handOff.ready());
    EXPECT_EQ(handOff.pets(), Json::array());

    // The type alone decides whether the message is accepted. A pets value that is not a list
    // still opens the hand-off, with an empty list in place of the bad value.
    EXPECT_TRUE(handOff.receive(R"({"type": "zizuzid:init-pets", "pets": "oops"})"));
    EXPECT_TRUE(handOff.ready());
    EXPECT_EQ(handOff.pets(), Json::array());

    EXPECT_TRUE(handOff.receive(message)); // a second message replaces the pets
    // This is an ASSERT because the lines after it index into the list.
    ASSERT_EQ(handOff.pets().size(), 2u);
    EXPECT_EQ(handOff.pets()[0]["id"], 1);
    EXPECT_EQ(handOff.pets()[1].size(), 12u); // whole records
    EXPECT_EQ(handOff.pets()[1]["is_unlocked"], true);

    handOff.dispose(); // the scene has started: later messages change nothing
    EXPECT_FALSE(handOff.receive(R"({"type": "zizuzid:init-pets", "pets": []})"));
    EXPECT_EQ(handOff.pets().size(), 2u);

    // The lambda holds its own copy of the pets, so the store does not depend on the hand-off
    // object. Reading the name back shows that non-ASCII text survives the whole route from record
    // to message to store.
    WebDataStore store([pets = handOff.pets()] { return std::optional<Json>(pets); });
    ASSERT_TRUE(store.initialize());
    EXPECT_EQ(jsonToText(store.query_pet_by_id(2)["name"]), QStringLiteral("叶草精灵"));
}

TEST(WebDataStore, PayloadsThatAreNotListsGiveNoPets) {
    struct Case {
        const char* text;
        size_t pets;
        const char* error;
    };
    // Missing or blank text counts as no payload and gives no pets without an error. Text that
    // parses to something other than a list is an error, yet the store still initializes empty. In
    // the last case the number, the string and the nested list are dropped, which leaves 2 of 5
    // entries.
    const Case cases[] = {
        {nullptr, 0, nullptr},
        {"  \n", 0, nullptr},
        {R"({"id": 1})", 0, "[WebDataStore] window.__ZIZUZID_INITIAL_PETS__ must be an array"},
        {R"("x")", 0, "[WebDataStore] window.__ZIZUZID_INITIAL_PETS__ must be an array"},
        {R"([1, "x", {"id": 1, "name": "a"}, [2], {"id": 2}])", 2, nullptr},
    };
    for (const auto& c : cases) {
        // The store is built before the capture starts, so the checked lines come from initialize
        // and what follows.
        WebDataStore store(payload(c.text));
        LogCapture log;
        EXPECT_TRUE(store.initialize());
        EXPECT_EQ(store.query_all_pets().size(), c.pets) << (c.text ? c.text : "none");
        EXPECT_EQ(log.contains(QStringLiteral("must be an array")), c.error != nullptr);
        EXPECT_TRUE(
            log.contains(QStringLiteral("[WebDataStore] Initialized in Web mode with %1 pets").arg(c.pets)));
    }
    // A store built without a payload source refuses to initialize, unlike one whose source
    // returns nothing.
    WebDataStore outside;
    LogCapture log;
    EXPECT_FALSE(outside.initialize());
    EXPECT_TRUE(log.contains(QStringLiteral("only be used in Web export")));
}

TEST(WebDataStore, CreateUpdateDeleteWorkOnCopies) {
    WebDataStore store(payload(R"([{"id": 2.0, "name": "a", "stage": "egg"}, {"id": 5, "name": "b"}])"));
    ASSERT_TRUE(store.initialize());

    // The returned list is a copy, so changing a name in it must not reach the record inside the
    // store.
    std::vector<Json> all = store.query_all_pets();
    all[0]["name"] = "changed outside";
    EXPECT_EQ(store.query_pet_by_id(2)["name"], "a");
    EXPECT_EQ(store.query_pet_by_id(9), Json::object());

    // An id of 0 is treated like a missing one: the new pet gets the highest id plus one. With 2
    // and 5 present that gives 6, and the next pet gets 7. A positive id such as 40 is kept.
    EXPECT_EQ(store.create_pet(petJson(R"({"id": 0, "name": "c"})")), 6);
    EXPECT_EQ(store.create_pet(petJson(R"({"name": "d"})")), 7);
    EXPECT_EQ(store.create_pet(petJson(R"({"id": 40, "name": "e"})")), 40);
    // The input had no element, so create_pet fills in defaults as normalization does.
    EXPECT_EQ(store.query_pet_by_id(6)["element"], "earth");

    // The id inside the fields is ignored, so record 2 keeps its identity and no pet 99 appears.
    // Fields that the record lacked, such as exp, are added.
    EXPECT_TRUE(store.update_pet(2, petJson(R"({"id": 99, "stage": "stage2", "exp": 120})")));
    const Json updated = store.query_pet_by_id(2);
    EXPECT_EQ(updated["stage"], "stage2");
    EXPECT_EQ(updated["exp"], 120);
    EXPECT_EQ(jsonMemberInt(updated, "id", -1), 2);
    EXPECT_FALSE(store.update_pet(99, Json::object()));

    EXPECT_TRUE(store.delete_pet(5));
    EXPECT_FALSE(store.delete_pet(5));
    // Two pets at the start, three created and one deleted leave four.
    EXPECT_EQ(store.query_all_pets().size(), 4u);

    LogCapture log;
    EXPECT_TRUE(store.execute_query(QStringLiteral("SELECT 1")).empty());
    EXPECT_FALSE(store.execute_update(QStringLiteral("DELETE FROM pets")));
    EXPECT_EQ(log.lines, (QStringList{"[WebDataStore] execute_query is not available in web JSON mode",
                                      "[WebDataStore] execute_update is not available in web JSON mode"}));
    store.close();
    EXPECT_TRUE(store.query_all_pets().empty());
    EXPECT_FALSE(store.is_initialized());
}

// Members are initialized in the order of declaration, so dir has to stand before path, whose
// initializer uses it. Stores created inside a test body are destroyed before the fixture, while
// the directory object still exists.
struct LocalDatabase : ::testing::Test {
    test::TempDir dir;
    QString path = dir.file(QStringLiteral("pet.db"));
};

TEST_F(LocalDatabase, InitDBCreatesTheTableAndThreeSamplePetsOnce) {
    {
        LogCapture log;
        ASSERT_TRUE(InitDB::run(path));
        EXPECT_EQ(log.lines, (QStringList{"[InitDB] Inserted 3 initial pets",
                                          "[InitDB] Database initialized successfully"}));
    }
    LogCapture log;
    ASSERT_TRUE(InitDB::run(path));
    EXPECT_TRUE(log.contains(QStringLiteral("[InitDB] Pets table already has data, skipping insert")));

    SQLiteDataStore store(path);
    ASSERT_TRUE(store.initialize());
    const std::vector<Json> pets = store.query_all_pets();
    // Still three pets after two runs: the second run found rows and inserted nothing.
    ASSERT_EQ(pets.size(), 3u);
    EXPECT_EQ(jsonToText(pets[0]["name"]), QStringLiteral("小火鸡"));
    EXPECT_EQ(pets[0]["stage"], "egg");
    EXPECT_EQ(pets[1]["key"], "leafSprite");
    EXPECT_EQ(pets[1]["spawn_y"], 10);
    EXPECT_EQ(pets[2]["exp"], 250);
    EXPECT_EQ(jsonToText(pets[2]["description"]), QStringLiteral("火系蛋形宠物，正在孵化。"));
    EXPECT_EQ(pets[2]["created_at"].get<std::string>().size(), 19u);
}

TEST_F(LocalDatabase, InitDBRepairsMissingColumns) {
    {
        // The table made here lacks columns that the store works with, such as key, level and
        // is_unlocked. The scope closes this connection before InitDB opens the same file.
        Database db = Database::open(path);
        db.execute(
            QStringLiteral("CREATE TABLE pets (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
                           "stage TEXT NOT NULL DEFAULT 'stage1', exp INTEGER NOT NULL DEFAULT 0, "
                           "created_at TEXT, spawn_x INTEGER NOT NULL DEFAULT 11, "
                           "spawn_y INTEGER NOT NULL DEFAULT 11)"));
        db.execute(QStringLiteral("INSERT INTO pets (name) VALUES ('old')"));
    }
    ASSERT_TRUE(InitDB::run(path));
    SQLiteDataStore store(path);
    ASSERT_TRUE(store.initialize());
    const std::vector<Json> pets = store.query_all_pets();
    ASSERT_EQ(pets.size(), 1u); // rows present: no samples
    // The columns were added with defaults, so the row that existed before reads as level 1,
    // locked and with an empty key.
    EXPECT_EQ(pets[0]["level"], 1);
    EXPECT_EQ(pets[0]["is_unlocked"], 0);
    EXPECT_EQ(pets[0]["key"], "");
}

TEST_F(LocalDatabase, UpdatePetAcceptsOnlyTheUpdatableColumns) {
    ASSERT_TRUE(InitDB::run(path));
    SQLiteDataStore store(path);
    ASSERT_TRUE(store.initialize());
    const Json before = store.query_pet_by_id(2);

    LogCapture log;
    // An id alone leaves nothing to update, so the call fails without a log line; that is why
    // three failing calls produce two lines.
    EXPECT_FALSE(store.update_pet(2, petJson(R"({"id": 7})")));
    // One unknown column rejects the whole update. The valid name beside it must not be written
    // either, which the comparison with the earlier record confirms.
    EXPECT_FALSE(store.update_pet(2, petJson(R"({"name": "new", "bogus; DROP TABLE pets": 1})")));
    // created_at is a real column of the table but is not open to updates.
    EXPECT_FALSE(store.update_pet(2, petJson(R"({"created_at": "2020-01-01 00:00:00"})")));
    EXPECT_EQ(log.lines, (QStringList{"[SQLiteDataStore] Invalid column name: bogus; DROP TABLE pets",
                                      "[SQLiteDataStore] Invalid column name: created_at"}));
    EXPECT_EQ(store.query_pet_by_id(2), before);

    // The id is ignored again, the apostrophe is stored as plain text, and the JSON false comes
    // back as the number 0.
    EXPECT_TRUE(
        store.update_pet(2, petJson(R"({"id": 9, "name": "O'Brien", "level": 4.0, "is_unlocked": false})")));
    const Json after = store.query_pet_by_id(2);
    EXPECT_EQ(after["name"], "O'Brien");
    EXPECT_EQ(after["level"], 4);
    EXPECT_EQ(after["is_unlocked"], 0);
    EXPECT_EQ(after["id"], 2);
}

TEST_F(LocalDatabase, CreateQueryDeleteAndReplaceAll) {
    ASSERT_TRUE(InitDB::run(path));
    SQLiteDataStore store(path);
    ASSERT_TRUE(store.initialize());
    const qint64 id = store.create_pet(petJson(R"({"name": "新", "type": "leafSprite"})"));
    // The three sample pets hold ids 1 to 3, so the new one gets 4.
    EXPECT_EQ(id, 4);
    const Json created = store.query_pet_by_id(id);
    EXPECT_EQ(created["key"], "leafSprite");
    EXPECT_EQ(created["element"], "earth");
    EXPECT_EQ(created["spawn_x"], 11);
    EXPECT_TRUE(store.delete_pet(id));
    EXPECT_EQ(store.query_pet_by_id(id), Json::object());

    // The new list replaces the whole table. The string entry is skipped, the first pet keeps its
    // id 10, and the pet without an id gets the next one, 11.
    ASSERT_TRUE(store.initialize_pets(
        petJson(R"([{"id": 10, "name": "a"}, "skip", {"name": "b", "stage": "egg"}])")));
    const std::vector<Json> pets = store.query_all_pets();
    ASSERT_EQ(pets.size(), 2u);
    EXPECT_EQ(pets[0]["id"], 10);
    EXPECT_EQ(pets[1]["id"], 11);
    EXPECT_EQ(pets[1]["stage"], "egg");

    // Free statements bind "?" in order; a "?" inside quotes is text.
    const std::vector<Json> rows =
        store.execute_query(QStringLiteral("SELECT name, '?' AS mark FROM pets WHERE id = ? OR name = ?"),
                            {10, QStringLiteral("b")});
    // The value 10 goes to the id and "b" to the name, so the query finds pet 10 by id and pet 11
    // by name. Had the quoted mark taken a value, both would have shifted by one place.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["mark"], "?");
    EXPECT_TRUE(store.execute_update(QStringLiteral("UPDATE pets SET exp = ? WHERE id = ?"), {55, 10}));
    EXPECT_EQ(store.query_pet_by_id(10)["exp"], 55);

    LogCapture log;
    EXPECT_TRUE(store.execute_query(QStringLiteral("SELECT * FROM nowhere")).empty());
    EXPECT_FALSE(store.execute_update(QStringLiteral("NOT SQL")));
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("[SQLiteDataStore] execute_query failed: ")));
    EXPECT_TRUE(log.lines[1].startsWith(QStringLiteral("[SQLiteDataStore] execute_update failed: ")));

    store.close();
    EXPECT_FALSE(store.is_open());
}

TEST_F(LocalDatabase, FailuresAreReported) {
    LogCapture log;
    // This store is never initialized, so its operations run without an open database and must
    // report that instead of crashing.
    SQLiteDataStore closed(path);
    EXPECT_FALSE(closed.initialize_pets(Json::array()));
    EXPECT_TRUE(closed.query_all_pets().empty());
    EXPECT_EQ(closed.create_pet(Json::object()), -1);
    // value() gives an empty string when the list is too short, so a missing line fails the check
    // and does not read past the end.
    EXPECT_EQ(log.lines.value(0),
              QStringLiteral("[SQLiteDataStore] initialize_pets failed: database is not open"));
    EXPECT_TRUE(log.lines.value(1).startsWith(QStringLiteral("[SQLiteDataStore] query_all_pets failed: ")));
    EXPECT_TRUE(log.lines.value(2).startsWith(QStringLiteral("[SQLiteDataStore] create_pet failed: ")));

    // A directory where the file should be; a file that is not a database.
    SQLiteDataStore onDirectory(dir.path());
    EXPECT_FALSE(onDirectory.initialize());
    EXPECT_TRUE(log.lines.last().startsWith(QStringLiteral("[SQLiteDataStore] Failed to open database: ")));
    const QString junk = dir.file(QStringLiteral("junk.db"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_FALSE(InitDB::run(junk));
    EXPECT_TRUE(log.lines.last().startsWith(QStringLiteral("[InitDB] Failed to open database: ")));
    // A failed run must leave a foreign file exactly as it was.
    EXPECT_EQ(test::readFile(junk), QByteArray(4096, 'x'));

    // No table: every statement fails with its own text.
    SQLiteDataStore empty(path);
    // InitDB has not run on this path. Opening succeeds and gives a database without a pets table.
    ASSERT_TRUE(empty.initialize());
    log.lines.clear();
    EXPECT_FALSE(empty.initialize_pets(Json::array()));
    EXPECT_FALSE(empty.update_pet(1, petJson(R"({"name": "x"})")));
    EXPECT_FALSE(empty.delete_pet(1));
    EXPECT_EQ(empty.query_pet_by_id(1), Json::object());
    // Four failing calls give one line each, in the order of the calls. The checks compare the
    // start of each line and leave the error text after it open.
    ASSERT_EQ(log.lines.size(), 4);
    EXPECT_TRUE(log.lines[0].startsWith(
        QStringLiteral("[SQLiteDataStore] initialize_pets failed while clearing table: ")));
    EXPECT_TRUE(log.lines[1].startsWith(QStringLiteral("[SQLiteDataStore] update_pet failed: ")));
    EXPECT_TRUE(log.lines[2].startsWith(QStringLiteral("[SQLiteDataStore] delete_pet failed: ")));
    EXPECT_TRUE(log.lines[3].startsWith(QStringLiteral("[SQLiteDataStore] query_pet_by_id failed: ")));
}

TEST(SQLiteDataStore, PlaceholdersAndDatabasePaths) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Placeholders become $1, $2 and so on from left to right. Question marks inside quotes,
    // brackets, backticks or comments are copied and use up no number, and a doubled quote does
    // not end a string. An already numbered ?2 stays as it is, so the plain mark after it still
    // becomes $1.
    const Case cases[] = {
        {"SELECT ? , ?", "SELECT $1 , $2"},
        {"SELECT '?', \"?\", [a?], `b?` WHERE x = ?", "SELECT '?', \"?\", [a?], `b?` WHERE x = $1"},
        {"SELECT 1 -- why?\n, ? /* ? */ , ?", "SELECT 1 -- why?\n, $1 /* ? */ , $2"},
        {"SELECT 'it''s ?', ?", "SELECT 'it''s ?', $1"},
        {"SELECT ?2, ?", "SELECT ?2, $1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SQLiteDataStore::number_placeholders(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
    EXPECT_EQ(SQLiteDataStore::database_file(QStringLiteral("/tmp/x.db")), QStringLiteral("/tmp/x.db"));
    EXPECT_TRUE(SQLiteDataStore::database_file(QStringLiteral("res://db/pet.db"))
                    .endsWith(QStringLiteral("/habitat/db/pet.db")));
    EXPECT_TRUE(SQLiteDataStore::database_file(QStringLiteral("res://../../pet.db")).isEmpty());
}

TEST(DataStoreManager, KeepsOneStoreChosenByMode) {
    test::TempDir dir;
    LogCapture log;
    DataStoreManager::configure(DataStoreManager::Mode::Web, payload(R"([{"id": 1, "name": "a"}])"));
    IDataStore* store = DataManager::start();
    ASSERT_NE(dynamic_cast<WebDataStore*>(store), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("[DataManager] DataStore initialized: WebDataStore (1 pets)")));
    // start has already created the store, so asking the manager again must return the same object
    // and not a second one.
    EXPECT_EQ(DataStoreManager::get_instance(), store);
    EXPECT_EQ(store->query_all_pets().size(), 1u);
    EXPECT_EQ(log.lines.value(0), QStringLiteral("[DataStore] Using WebDataStore (Web mode)"));
    DataManager::close();
    EXPECT_EQ(log.lines.last(), QStringLiteral("[DataManager] DataStore closed"));

    // The earlier store has been closed, so the next request builds one for the new mode.
    DataStoreManager::configure(DataStoreManager::Mode::Local, {}, dir.file(QStringLiteral("pet.db")));
    IDataStore* local = DataStoreManager::get_instance();
    ASSERT_NE(dynamic_cast<SQLiteDataStore*>(local), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("[DataStore] Using SQLiteDataStore (Local mode)")));
    // Resetting here closes the database while the temporary directory still exists.
    DataStoreManager::reset();
    EXPECT_TRUE(log.lines.last().contains(QStringLiteral("[SQLiteDataStore] Database closed")));
    // The configuration is static and would carry over into later tests in the same process, so
    // the mode goes back to Web.
    DataStoreManager::configure(DataStoreManager::Mode::Web);
}

} // namespace
