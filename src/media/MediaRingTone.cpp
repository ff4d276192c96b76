// The sound module's one entry: the ring tone through Qt Multimedia, loaded by the program once a
// window is up, so the media backend is not part of the start-up.
#include "core/Log.h"
#include "media/RingTone.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

namespace {

class MediaRingTone final : public QObject, public rz::RingTone {
public:
    explicit MediaRingTone(const QString& file)
        : m_output(new QAudioOutput(this)), m_player(new QMediaPlayer(this)) {
        m_player->setAudioOutput(m_output);
        connect(m_player, &QMediaPlayer::errorOccurred, this, [](QMediaPlayer::Error, const QString& text) {
            qCWarning(lcUi) << "Ring tone failed:" << text;
        });
        m_player->setSource(QUrl::fromLocalFile(file));
    }

    void play() override {
        // Once from the beginning; a ring already sounding starts over.
        m_player->stop();
        m_player->setPosition(0);
        m_player->play();
    }

private:
    QAudioOutput* m_output;
    QMediaPlayer* m_player;
};

} // namespace

// The tone in `file`, loaded ahead; null where there is no audio output (the ring then stays silent).
extern "C" __attribute__((visibility("default"))) rz::RingTone*
rororoz_ring_tone_create(const QString* file) {
    if (QMediaDevices::audioOutputs().isEmpty()) {
        qCInfo(lcUi) << "No audio output; the ring tone stays silent.";
        return nullptr;
    }
    return new MediaRingTone(*file);
}
