#pragma once

#include "habitat/store/IDataStore.h"
#include "persistence/Database.h"

#include <memory>

namespace rz::habitat {

// The store of the standalone habitat: its own SQLite file with one table of pets.
class SQLiteDataStore : public IDataStore {
public:
    static constexpr const char* DEFAULT_DATABASE_PATH = "res://db/pet.db";
    static constexpr const char* TABLE_NAME = "pets";
    static const QStringList& updatable_columns();

    explicit SQLiteDataStore(QString database_path = QString::fromLatin1(DEFAULT_DATABASE_PATH));
    ~SQLiteDataStore() override;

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

    bool is_open() const { return m_db != nullptr; }
    const QString& database_path() const { return m_database_path; }

    // The file behind a database path: absolute paths as they are; "res://…" and relative paths in the
    // habitat's folder of the per-user configuration directory (the bundled resources are read-only).
    static QString database_file(const QString& path);
    // Statements take "?" placeholders, each bound to the next value; they are numbered for our
    // database layer here ("?" inside quoted text or comments is left alone).
    static QString number_placeholders(const QString& sql);

private:
    QString m_database_path;
    std::unique_ptr<Database> m_db;
};

} // namespace rz::habitat
