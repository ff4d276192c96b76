/*
 * Keeps the page's pets in a vector of JSON objects and answers the pet operations from it.
 * initialize calls load_from_page, which reads m_source and hands an array to initialize_pets;
 * that replaces the vector with normalised copies. Changes and lookups by id go through find.
 * close empties the vector but keeps m_source, so a later initialize reads the page again. The SQL
 * operations are refused, as there is no database behind the list.
 */
#include "habitat/store/WebDataStore.h"

#include "habitat/HabitatSupport.h"
#include "habitat/PetPayload.h"

#include <algorithm>

namespace rz::habitat {

namespace {
constexpr const char* kClass = "WebDataStore";

qint64 petId(const Json& pet) {
    return jsonMemberInt(pet, "id", -1);
}
} // namespace

WebDataStore::WebDataStore(PayloadSource source) : m_source(std::move(source)) {}

QString WebDataStore::describe() const {
    return QStringLiteral("WebDataStore (%1 pets)").arg(m_pets.size());
}

bool WebDataStore::initialize() {
    if (!m_source) {
        habitatError(kClass, QStringLiteral("WebDataStore should only be used in Web export"));
        return false;
    }
    load_from_page();
    m_initialized = true;
    habitatInfo(kClass, QStringLiteral("Initialized in Web mode with %1 pets").arg(m_pets.size()));
    return true;
}

void WebDataStore::load_from_page() {
    const std::optional<Json> data = m_source();
    // No payload is an ordinary empty start, while one that is not an array is logged as an error;
    // both leave the store without pets.
    if (!data) {
        m_pets.clear();
        return;
    }
    if (!data->is_array()) {
        habitatError(kClass, QStringLiteral("window.__ZIZUZID_INITIAL_PETS__ must be an array"));
        m_pets.clear();
        return;
    }
    initialize_pets(*data);
}

bool WebDataStore::initialize_pets(const Json& pets) {
    m_pets.clear();
    if (pets.is_array()) {
        const QString now = local_time_text();
        for (const Json& pet : pets)
            if (pet.is_object())
                m_pets.push_back(normalize_pet(pet, now));
    }
    m_initialized = true;
    habitatInfo(kClass, QStringLiteral("Loaded %1 pets from JSON payload").arg(m_pets.size()));
    return true;
}

std::vector<Json> WebDataStore::query_all_pets() {
    return m_pets; // a deep copy: callers never reach the store's own dictionaries
}

// Gives the first match or end(). The iterator may go stale once m_pets grows or loses an element,
// so use it at once.
std::vector<Json>::iterator WebDataStore::find(qint64 id) {
    return std::find_if(m_pets.begin(), m_pets.end(), [id](const Json& pet) { return petId(pet) == id; });
}

Json WebDataStore::query_pet_by_id(qint64 id) {
    const auto it = find(id);
    return it == m_pets.end() ? Json::object() : *it;
}

qint64 WebDataStore::create_pet(const Json& pet) {
    Json copy = normalize_pet(pet);
    qint64 id = jsonMemberInt(copy, "id", 0);
    // A positive id is kept; otherwise the new one is the largest plus one: ids 2 and 5 give 6,
    // and an empty store gives 1.
    if (!copy.contains("id") || id <= 0) {
        qint64 largest = 0;
        for (const Json& existing : m_pets)
            largest = std::max(largest, jsonMemberInt(existing, "id", 0));
        id = largest + 1;
        copy["id"] = id;
    }
    m_pets.push_back(std::move(copy));
    return id;
}

bool WebDataStore::update_pet(qint64 id, const Json& changes) {
    const auto it = find(id);
    if (it == m_pets.end())
        return false;
    // Changes go into a copy, and the stored pet is replaced only by the normalised result. An id
    // among the changes is skipped, so an update cannot renumber the pet.
    Json copy = *it;
    if (changes.is_object())
        for (const auto& [key, value] : changes.items())
            if (key != "id")
                copy[key] = value;
    *it = normalize_pet(copy);
    return true;
}

bool WebDataStore::delete_pet(qint64 id) {
    const auto it = find(id);
    if (it == m_pets.end())
        return false;
    m_pets.erase(it);
    return true;
}

std::vector<Json> WebDataStore::execute_query(const QString&, const QVariantList&) {
    habitatError(kClass, QStringLiteral("execute_query is not available in web JSON mode"));
    return {};
}

bool WebDataStore::execute_update(const QString&, const QVariantList&) {
    habitatError(kClass, QStringLiteral("execute_update is not available in web JSON mode"));
    return false;
}

void WebDataStore::close() {
    m_pets.clear();
    m_initialized = false;
    habitatInfo(kClass, QStringLiteral("Closed"));
}

} // namespace rz::habitat
