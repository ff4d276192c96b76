#pragma once

#include "habitat/store/IDataStore.h"

#include <functional>
#include <optional>

namespace rz::habitat {

// The store of the scene embedded in the application: the pets handed over by the page, kept in memory.
// Every pet handed out is a copy; nothing is written back to the application.
class WebDataStore : public IDataStore {
public:
    // Reads the page's pets: the list as the hand-off parsed it from the init-pets message, so the text
    // is parsed once on its way to the units; nullopt when there is none.
    using PayloadSource = std::function<std::optional<Json>()>;

    // Without a payload source the scene is not embedded and initialize refuses.
    explicit WebDataStore(PayloadSource source = {});

    std::vector<Json> query_all_pets() override;
    bool initialize_pets(const Json& pets) override;
    Json query_pet_by_id(qint64 id) override;
    qint64 create_pet(const Json& pet) override;
    bool update_pet(qint64 id, const Json& changes) override;
    bool delete_pet(qint64 id) override;
    std::vector<Json> execute_query(const QString& sql, const QVariantList& parameters = {}) override;
    bool execute_update(const QString& sql, const QVariantList& parameters = {}) override;
    bool initialize() override;
    void close() override;
    QString describe() const override;

    bool is_initialized() const { return m_initialized; }

private:
    void load_from_page();
    std::vector<Json>::iterator find(qint64 id);

    PayloadSource m_source;
    std::vector<Json> m_pets;
    bool m_initialized = false;
};

} // namespace rz::habitat
