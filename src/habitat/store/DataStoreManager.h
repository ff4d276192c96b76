#pragma once

#include "habitat/store/IDataStore.h"
#include "habitat/store/WebDataStore.h"

#include <memory>

namespace rz::habitat {

// Holds the one store of the scene process. Embedded in the application the scene runs in web mode
// (the pets handed over by the page); the standalone habitat runs in local mode with its own SQLite file.
class DataStoreManager {
public:
    DataStoreManager() = delete;

    enum class Mode { Web, Local };

    // Chooses what create() makes; does not touch an existing instance.
    static void configure(Mode mode, WebDataStore::PayloadSource payload = {},
                          const QString& database_path = QStringLiteral("res://db/pet.db"));

    // The store, created and initialised on the first call.
    static IDataStore* get_instance();
    static std::unique_ptr<IDataStore> create();
    // Closes and forgets the instance; the next get_instance makes a new one.
    static void close();
    static void reset() { close(); }
    static bool has_instance();
};

} // namespace rz::habitat
