#pragma once

#include <functional>
#include <utility>

namespace rz {

// The overdue ring: plays the ring tone once from its start. Failures (no audio device, missing
// asset) are swallowed by the implementation.
class RingTone {
public:
    virtual ~RingTone() = default;
    virtual void play() = 0;
};

// A ring that calls a function: how announcers that know nothing of the UI (the desktop notifier)
// become the timer views' overdue notice.
class RingToneFunction final : public RingTone {
public:
    explicit RingToneFunction(std::function<void()> play) : m_play(std::move(play)) {}
    void play() override {
        if (m_play)
            m_play();
    }

private:
    std::function<void()> m_play;
};

} // namespace rz
