/*
 * Packs pet records into a JSON message and unpacks it on the receiving side. Records are sorted,
 * turned into objects and wrapped with the message type; receive checks that type before it stores
 * the list. Filling in absent keys is a separate step that receive does not perform, so pets()
 * returns the entries as they were sent.
 */
#include "habitat/PetPayload.h"

#include <QDateTime>
#include <algorithm>

namespace rz {

QString local_time_text() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

Json normalize_pet(const Json& pet, const QString& now) {
    // Input that is not an object comes back with just the defaults, and without "key", which has
    // none.
    Json copy = pet.is_object() ? pet : Json::object();
    if (!copy.contains("key") && copy.contains("type"))
        copy["key"] = copy["type"];
    const auto fill = [&copy](const char* key, Json value) {
        // A key holding null counts as present and keeps its null.
        if (!copy.contains(key))
            copy[key] = std::move(value);
    };
    fill("element", "earth");
    fill("stage", "stage1");
    fill("level", 1);
    fill("is_unlocked", 0);
    fill("description", "");
    fill("created_at", jsonText(now));
    return copy;
}

Json pet_record_to_json(const PetRecord& pet) {
    Json json = Json::object();
    json["id"] = pet.id;
    json["name"] = jsonText(pet.name);
    json["key"] = jsonText(pet.key);
    json["element"] = jsonText(pet.element);
    json["stage"] = jsonText(pet.stage);
    json["exp"] = pet.exp;
    json["level"] = pet.level;
    json["created_at"] = jsonText(pet.created_at);
    json["spawn_x"] = pet.spawn_x;
    json["spawn_y"] = pet.spawn_y;
    json["is_unlocked"] = pet.is_unlocked;
    json["description"] = jsonText(pet.description);
    return json;
}

// is_unlocked is not looked at here: each record passed in is sent.
QByteArray init_pets_message(const QList<PetRecord>& pets) {
    QList<PetRecord> sorted = pets;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PetRecord& a, const PetRecord& b) { return a.id < b.id; });
    Json list = Json::array();
    for (const PetRecord& pet : sorted)
        list.push_back(pet_record_to_json(pet));
    Json message = Json::object();
    message["type"] = INIT_PETS_MESSAGE_TYPE;
    message["pets"] = std::move(list);
    return QByteArray::fromStdString(message.dump());
}

bool PetHandOff::receive(const QByteArray& message) {
    if (m_disposed)
        return false;
    const std::optional<Json> data = parseJson(message);
    if (!data || !data->is_object())
        return false;
    const auto type = data->find("type");
    // The string test has to come before get, which throws on another type.
    if (type == data->end() || !type->is_string() || type->get<std::string>() != INIT_PETS_MESSAGE_TYPE)
        return false;
    const auto pets = data->find("pets");
    m_pets = pets != data->end() && pets->is_array() ? *pets : Json::array();
    m_ready = true;
    return true;
}

} // namespace rz
