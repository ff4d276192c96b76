/*
 * Makes and owns the process's one pet store. The settings and the instance share one
 * function-local static, built on first use: configure writes the settings, create reads them, and
 * get_instance keeps what create returns. Call configure before the first get_instance, or close
 * in between, since new settings reach only a store made afterwards.
 */
#include "habitat/store/DataStoreManager.h"

#include "habitat/HabitatSupport.h"
#include "habitat/store/SQLiteDataStore.h"

namespace rz::habitat {

namespace {

struct ManagerState {
    DataStoreManager::Mode mode = DataStoreManager::Mode::Web;
    WebDataStore::PayloadSource payload;
    QString databasePath = QStringLiteral("res://db/pet.db");
    std::unique_ptr<IDataStore> instance;
};

ManagerState& state() {
    static ManagerState s;
    return s;
}

} // namespace

void DataStoreManager::configure(Mode mode, WebDataStore::PayloadSource payload,
                                 const QString& database_path) {
    state().mode = mode;
    state().payload = std::move(payload);
    state().databasePath = database_path;
}

IDataStore* DataStoreManager::get_instance() {
    ManagerState& s = state();
    // The instance is kept whatever initialize returns, so callers get a non-null pointer even to
    // a store that did not open.
    if (!s.instance) {
        s.instance = create();
        s.instance->initialize();
    }
    return s.instance.get();
}

std::unique_ptr<IDataStore> DataStoreManager::create() {
    const ManagerState& s = state();
    if (s.mode == Mode::Web) {
        habitatInfo("DataStore", QStringLiteral("Using WebDataStore (Web mode)"));
        return std::make_unique<WebDataStore>(s.payload);
    }
    habitatInfo("DataStore", QStringLiteral("Using SQLiteDataStore (Local mode)"));
    return std::make_unique<SQLiteDataStore>(s.databasePath);
}

void DataStoreManager::close() {
    ManagerState& s = state();
    if (!s.instance)
        return;
    s.instance->close();
    s.instance.reset();
}

bool DataStoreManager::has_instance() {
    return state().instance != nullptr;
}

} // namespace rz::habitat
