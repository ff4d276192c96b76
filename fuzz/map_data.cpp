// The habitat's map data file ("rows", "cols", "blocked_cells").
#include "FuzzSupport.h"
#include "habitat/GridMapData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rz::fuzz::ensureApplication();
    const QString path = rz::fuzz::writeScratch(QStringLiteral("map.json"), data, size);
    if (path.isEmpty())
        return 0;
    rz::GridMapData grid;
    grid.map_data_path = path;
    grid.start();
    // The grid must stay usable whatever the file said.
    (void)grid.find_path({0, 0}, {19, 19});
    return 0;
}
