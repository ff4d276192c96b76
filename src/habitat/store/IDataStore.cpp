/*
 * Supplies fallback bodies for the store interface, so no operation is pure and a subclass may
 * override just those it supports. The habitat's SQLite and web stores override all of these, so a
 * warning from here means a call reached the base class. The results double as the ordinary
 * failure values: an empty list or object, false, and -1 for a new id.
 */
#include "habitat/store/IDataStore.h"

#include "habitat/HabitatSupport.h"

namespace rz::habitat {

namespace {
void notImplemented(const char* operation) {
    habitatWarning("IDataStore", QLatin1String(operation) + QStringLiteral(" not implemented"));
}
} // namespace

std::vector<Json> IDataStore::query_all_pets() {
    notImplemented("query_all_pets");
    return {};
}

bool IDataStore::initialize_pets(const Json&) {
    notImplemented("initialize_pets");
    return false;
}

Json IDataStore::query_pet_by_id(qint64) {
    notImplemented("query_pet_by_id");
    return Json::object();
}

qint64 IDataStore::create_pet(const Json&) {
    notImplemented("create_pet");
    return -1;
}

bool IDataStore::update_pet(qint64, const Json&) {
    notImplemented("update_pet");
    return false;
}

bool IDataStore::delete_pet(qint64) {
    notImplemented("delete_pet");
    return false;
}

std::vector<Json> IDataStore::execute_query(const QString&, const QVariantList&) {
    notImplemented("execute_query");
    return {};
}

bool IDataStore::execute_update(const QString&, const QVariantList&) {
    notImplemented("execute_update");
    return false;
}

bool IDataStore::initialize() {
    notImplemented("initialize");
    return false;
}

void IDataStore::close() {
    notImplemented("close");
}

} // namespace rz::habitat
