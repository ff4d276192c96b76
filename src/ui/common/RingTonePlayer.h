#pragma once

#include "media/RingTone.h"

#include <QObject>
#include <memory>

namespace rz {

// The overdue ring. The tone is played by the sound module (Qt Multimedia), which is loaded on first
// use or by prepare() (called once the window is up, so start-up loads no media backend); with no
// module, no tone file or no audio output play() does nothing.
class RingTonePlayer final : public QObject, public RingTone {
    Q_OBJECT
public:
    explicit RingTonePlayer(QObject* parent = nullptr);
    ~RingTonePlayer() override;

    // Loads the tone ahead so the first ring starts at once.
    void prepare();
    void play() override;

private:
    bool m_prepared = false;
    std::unique_ptr<RingTone> m_tone;
};

// The sound module and the function it exports that makes the tone for a file (owned by the caller;
// null where there is no audio output).
inline constexpr char soundModuleName[] = "rororoz-sound";
inline constexpr char soundModuleFactory[] = "rororoz_ring_tone_create";
using SoundModuleFactory = RingTone* (*)(const QString* file);

} // namespace rz
