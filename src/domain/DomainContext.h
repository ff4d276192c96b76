#pragma once

#include "core/Clock.h"
#include "core/Random.h"
#include "persistence/DataStore.h"

namespace rz {

// What a domain operation works with: this window's store, the clock and the source of random choices.
// Domain operations are plain functions of a context; they run on the SQL thread.
struct DomainContext {
    DataStore& store;
    const Clock& clock;
    Random& random;
};

} // namespace rz
