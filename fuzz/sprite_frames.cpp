// The habitat's frames resources (named animations of picture frames).
#include "FuzzSupport.h"
#include "habitat/SpriteFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rz::fuzz::ensureApplication();
    const QString path = rz::fuzz::writeScratch(QStringLiteral("frames.json"), data, size);
    if (path.isEmpty())
        return 0;
    // A file that does not load is a normal outcome and ends the run.
    if (const auto frames = rz::SpriteFrames::load_file(path)) {
        for (const rz::SpriteAnimation& animation : frames->animations) {
            // Each animation starts with a fresh cursor, so no position carries over from one with
            // more frames; four steps advance it by 1.48 in total.
            rz::AnimationCursor cursor;
            for (int i = 0; i < 4; ++i)
                rz::advance_animation(animation, cursor, 0.37);
        }
    }
    return 0;
}
