#pragma once

#include "habitat/store/IDataStore.h"

namespace rz::habitat {

// The scene's entry to the store: started before any scene node, so that the store is chosen and
// initialised first.
class DataManager {
public:
    DataManager() = delete;
    static IDataStore* start();
    static void close();
};

} // namespace rz::habitat
