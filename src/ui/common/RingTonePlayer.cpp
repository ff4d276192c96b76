#include "ui/common/RingTonePlayer.h"

#include "core/AppPaths.h"
#include "core/Log.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace rz {

RingTonePlayer::RingTonePlayer(QObject* parent) : QObject(parent) {}

RingTonePlayer::~RingTonePlayer() = default;

void RingTonePlayer::prepare() {
    if (m_prepared)
        return;
    m_prepared = true;
    const QString file = assetPath(QStringLiteral("/assets/MyRingtone.mp3"));
    if (!QFile::exists(file)) {
        qCWarning(lcUi) << "Ring tone missing:" << file;
        return;
    }
    if (QMediaDevices::audioOutputs().isEmpty()) {
        qCInfo(lcUi) << "No audio output; the ring tone stays silent.";
        return;
    }
    m_output = new QAudioOutput(this);
    m_player = new QMediaPlayer(this);
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [](QMediaPlayer::Error, const QString& text) { qCWarning(lcUi) << "Ring tone failed:" << text; });
    m_player->setSource(QUrl::fromLocalFile(file));
}

void RingTonePlayer::play() {
    prepare();
    if (!m_player)
        return;
    // Once from the beginning; a ring already sounding starts over.
    m_player->stop();
    m_player->setPosition(0);
    m_player->play();
}

} // namespace rz
