/*
 * Reads the unlocked pets in a background job, keeps them for the page, and turns them into the
 * scene's first message whenever its document loads.
 */
#include "ui/habitat/HabitatController.h"

#include "core/Log.h"
#include "domain/DataAccess.h"
#include "domain/PetGrowth.h"
#include "habitat/PetPayload.h"

#include <algorithm>

namespace rz {

HabitatController::HabitatController(DataAccess& access, QObject* parent)
    : QObject(parent), m_access(access) {}

void HabitatController::load() {
    // A second call during a read is ignored.
    if (m_loading)
        return;
    m_loading = true;
    m_access.run(
        this, [](DomainContext& ctx) { return listUnlockedPets(ctx); },
        [this](std::vector<PetRecord> pets) {
            m_pets = QList<PetRecord>(pets.begin(), pets.end());
            m_loading = false;
            Q_EMIT ready();
        },
        [this](const QString& error) {
            qCWarning(lcUi).noquote() << "Failed to load pets:" << error;
            m_pets.clear();
            m_loading = false;
            // ready() follows a failure too, otherwise the page would stay on its loading text.
            Q_EMIT ready();
        });
}

bool HabitatController::hasHatchedPet() const {
    return std::any_of(m_pets.begin(), m_pets.end(), [](const PetRecord& pet) {
        return pet.is_unlocked && pet.stage != QLatin1String("egg");
    });
}

QByteArray HabitatController::sceneLoaded() {
    // The message is built anew from the kept pets, so a reloaded document gets the same ones
    // without another read.
    ++m_sceneLoads;
    return init_pets_message(m_pets);
}

} // namespace rz
