// The release manifest "latest.json".
#include "FuzzSupport.h"
#include "updates/ReleaseManifest.h"

// Platform and running version stay fixed, so only the manifest varies; the verdict is dropped, as
// any is acceptable.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)rz::evaluateReleaseManifest(rz::fuzz::bytes(data, size), QStringLiteral("linux-x86_64"),
                                      QStringLiteral("0.1.64"));
    return 0;
}
