// The updater module's one entry: the program loads this library when its first update check runs.
#include "updates/UpdaterBackend.h"
#include "updates/UpdaterService.h"

extern "C" __attribute__((visibility("default"))) rz::UpdaterBackend* rororoz_updater_create() {
    return new rz::UpdaterService();
}
