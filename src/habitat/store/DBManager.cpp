/*
 * Hands each store operation to DataStoreManager's one instance and returns its answer unchanged,
 * keeping no pets of its own.
 */
#include "habitat/store/DBManager.h"

#include "habitat/store/DataStoreManager.h"

namespace rz::habitat {

// The instance is asked for again in every call, here and below, so no pointer to it is held
// between calls.
std::vector<Json> DBManager::query_all_pets() {
    return DataStoreManager::get_instance()->query_all_pets();
}

bool DBManager::initialize_pets(const Json& pets) {
    return DataStoreManager::get_instance()->initialize_pets(pets);
}

Json DBManager::query_pet_by_id(qint64 id) {
    return DataStoreManager::get_instance()->query_pet_by_id(id);
}

qint64 DBManager::create_pet(const Json& pet) {
    return DataStoreManager::get_instance()->create_pet(pet);
}

bool DBManager::update_pet(qint64 id, const Json& changes) {
    return DataStoreManager::get_instance()->update_pet(id, changes);
}

bool DBManager::delete_pet(qint64 id) {
    return DataStoreManager::get_instance()->delete_pet(id);
}

} // namespace rz::habitat
