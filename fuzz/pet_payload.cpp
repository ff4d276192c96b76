// The habitat's pet hand-off message ("zizuzid:init-pets").
#include "FuzzSupport.h"
#include "habitat/PetPayload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rz::PetHandOff handOff;
    if (handOff.receive(rz::fuzz::bytes(data, size))) {
        // What the scene then reads must be readable again.
        rz::PetHandOff again;
        const QByteArray payload = QByteArray::fromStdString(handOff.pets().dump());
        (void)again.receive("{\"type\":\"zizuzid:init-pets\",\"data\":{\"pets\":" + payload + "}}");
        for (const rz::Json& pet : handOff.pets())
            (void)rz::normalize_pet(pet, QStringLiteral("2026-01-01 00:00:00"));
    }
    return 0;
}
