#include "persistence/DataStore.h"
