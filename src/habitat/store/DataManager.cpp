/*
 * Fetches the shared store and logs its description, and closes it again through DataStoreManager;
 * the pointer is handed on, not kept here.
 */
#include "habitat/store/DataManager.h"

#include "habitat/HabitatSupport.h"
#include "habitat/store/DataStoreManager.h"

namespace rz::habitat {

IDataStore* DataManager::start() {
    IDataStore* store = DataStoreManager::get_instance();
    habitatInfo("DataManager", QStringLiteral("DataStore initialized: %1").arg(store->describe()));
    return store;
}

void DataManager::close() {
    DataStoreManager::close();
    habitatInfo("DataManager", QStringLiteral("DataStore closed"));
}

} // namespace rz::habitat
