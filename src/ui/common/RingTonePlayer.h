#pragma once

#include "ui/common/RingTone.h"

#include <QObject>

class QAudioOutput;
class QMediaPlayer;

namespace rz {

// The overdue ring through Qt Multimedia. The player is made on first use or by prepare() (called after
// the window's first paint, so start-up does not wait for the media backend); with no audio output
// nothing is made and play() does nothing.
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
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
};

} // namespace rz
