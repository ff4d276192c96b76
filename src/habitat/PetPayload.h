#pragma once

#include "habitat/HabitatJson.h"
#include "persistence/Records.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace rz {

// The pets handed from the application to the habitat scene, and their shape inside the scene.

inline constexpr const char* INIT_PETS_MESSAGE_TYPE = "zizuzid:init-pets";

// The current local time as "YYYY-MM-DD HH:MM:SS".
QString local_time_text();

// A copy of a pet dictionary with absent keys filled in (key from type, element "earth", stage
// "stage1", level 1, is_unlocked 0, description "", created_at now). Present keys are kept as they are.
// Anything that is not an object gives an empty object.
Json normalize_pet(const Json& pet, const QString& now = local_time_text());

// A record as a whole pet dictionary (all twelve fields).
Json pet_record_to_json(const PetRecord& pet);

// The init-pets message for the unlocked pets, in ascending id.
QByteArray init_pets_message(const QList<PetRecord>& pets);

// Receives init-pets messages the way the scene's loader does: the pets start as an empty list; an
// accepted message (type "zizuzid:init-pets") replaces them with its "pets", or with an empty list when
// "pets" is not a list, and makes the hand-off ready. Messages of another type, without data or not
// parsing are ignored. Once the scene has started (dispose) nothing changes any more.
class PetHandOff {
public:
    // True when the message was accepted.
    bool receive(const QByteArray& message);
    bool ready() const { return m_ready; }
    void dispose() { m_disposed = true; }
    // The pets as the scene reads them from its page, parsed once here.
    const Json& pets() const { return m_pets; }

private:
    Json m_pets = Json::array();
    bool m_ready = false;
    bool m_disposed = false;
};

} // namespace rz
