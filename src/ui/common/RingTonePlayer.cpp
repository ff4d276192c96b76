/*
 * Fetches a tone object from a sound module at run time and forwards play() to it. Since play()
 * calls prepare() itself, preparing ahead is optional.
 */
#include "ui/common/RingTonePlayer.h"

#include "core/AppPaths.h"
#include "core/Log.h"
#include "core/Modules.h"

#include <QFile>

namespace rz {

RingTonePlayer::RingTonePlayer(QObject* parent) : QObject(parent) {}

RingTonePlayer::~RingTonePlayer() = default;

void RingTonePlayer::prepare() {
    if (m_prepared)
        return;
    // Set before the attempt, so a missing file or module is logged once and not retried at every
    // ring.
    m_prepared = true;
    const QString file = assetPath(QStringLiteral("/assets/MyRingtone.mp3"));
    if (!QFile::exists(file)) {
        qCWarning(lcUi) << "Ring tone missing:" << file;
        return;
    }
    QString error;
    auto create =
        reinterpret_cast<SoundModuleFactory>(moduleFunction(soundModuleName, soundModuleFactory, &error));
    if (!create) {
        qCWarning(lcUi).noquote() << "Sound module unavailable; the ring tone stays silent:" << error;
        return;
    }
    m_tone.reset(create(&file));
}

void RingTonePlayer::play() {
    prepare();
    if (m_tone)
        m_tone->play();
}

} // namespace rz
