// The window placement file ".window-state.json".
#include "FuzzSupport.h"
#include "host/WindowPlacement.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rz;
    const WindowPlacements first = WindowPlacementFile::parse(rz::fuzz::bytes(data, size));
    // What we write, we read back the same.
    const WindowPlacements again = WindowPlacementFile::parse(WindowPlacementFile::serialize(first));
    if (again != first)
        std::abort();
    return 0;
}
