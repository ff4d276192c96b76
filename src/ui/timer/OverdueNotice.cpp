#include "ui/timer/OverdueNotice.h"

namespace rz {

namespace {

RingTone* installed = nullptr;

// Forwards to whatever is installed when the session turns overdue, not when the view was made.
class InstalledNotice final : public RingTone {
public:
    void play() override {
        if (installed)
            installed->play();
    }
};

} // namespace

void setOverdueNotice(RingTone* notice) {
    installed = notice;
}

OverdueAlert makeOverdueNotice(const QString& preferencesPath) {
    static InstalledNotice forward;
    static HandledOverdueSessions noticed;
    return OverdueAlert(preferencesPath, forward, noticed, QString::fromLatin1(overdueNoticeKey), false);
}

} // namespace rz
