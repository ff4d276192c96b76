#pragma once

#include "habitat/store/IDataStore.h"

namespace rz::habitat {

// The main scene's way to the store: six operations forwarded to the one store of the scene process
// (DataStoreManager). The unit manager reads the pets through it.
class DBManager final : public IDataStore {
public:
    std::vector<Json> query_all_pets() override;
    bool initialize_pets(const Json& pets) override;
    Json query_pet_by_id(qint64 id) override;
    qint64 create_pet(const Json& pet) override;
    bool update_pet(qint64 id, const Json& changes) override;
    bool delete_pet(qint64 id) override;
    QString describe() const override { return QStringLiteral("DBManager"); }
};

} // namespace rz::habitat
