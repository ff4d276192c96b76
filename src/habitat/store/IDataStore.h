#pragma once

#include "habitat/HabitatJson.h"

#include <QString>
#include <QVariantList>
#include <vector>

namespace rz::habitat {

// The scene's pet store. Pets are JSON objects with the pet record's keys. The base implementation of
// every operation logs that it is not implemented and returns an empty or failing result.
class IDataStore {
public:
    virtual ~IDataStore() = default;

    virtual std::vector<Json> query_all_pets();
    virtual bool initialize_pets(const Json& pets);
    // The pet, or an empty object when there is none.
    virtual Json query_pet_by_id(qint64 id);
    // The new id, -1 on failure.
    virtual qint64 create_pet(const Json& pet);
    virtual bool update_pet(qint64 id, const Json& changes);
    virtual bool delete_pet(qint64 id);
    virtual std::vector<Json> execute_query(const QString& sql, const QVariantList& parameters = {});
    virtual bool execute_update(const QString& sql, const QVariantList& parameters = {});
    virtual bool initialize();
    virtual void close();

    // A short description of the store for the log.
    virtual QString describe() const { return QStringLiteral("IDataStore"); }
};

} // namespace rz::habitat
