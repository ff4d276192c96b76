#pragma once

#include "ui/timer/OverdueAlert.h"

#include <QString>

namespace rz {

// Beyond the ring, a session that turns overdue is announced outside the windows (a desktop
// notification): once per session across windows and restarts, with its own mark beside the ring's,
// whatever the sound setting.
inline constexpr const char* overdueNoticeKey = "zizuzid-app:last-notified-overdue-session-id";

// The announcer the application installs once; without one (tests, tools) nothing is announced.
void setOverdueNotice(RingTone* notice);

// One view's follower of the notice, on the UI preference file at `preferencesPath`.
OverdueAlert makeOverdueNotice(const QString& preferencesPath);

} // namespace rz
