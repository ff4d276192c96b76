#pragma once

namespace rz {

// The overdue ring: plays the ring tone once from its start. Failures (no audio device, missing
// asset) are swallowed by the implementation.
class RingTone {
public:
    virtual ~RingTone() = default;
    virtual void play() = 0;
};

} // namespace rz
