#pragma once

#include "media/RingTone.h"

#include <QString>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

namespace rz {

class TimerModel;

// Sessions already handled in this process, shared by every view (the main and the mini window).
class HandledOverdueSessions {
public:
    static HandledOverdueSessions& processWide();
    // The set given, or the process's own where none is (tests give each window world a fresh one).
    static HandledOverdueSessions& givenOrProcessWide(HandledOverdueSessions* given) {
        return given ? *given : processWide();
    }
    // Marks the id and tells whether it was new; the check and the mark are one step.
    bool markIfNew(qint64 sessionId);
    bool contains(qint64 sessionId) const;

private:
    mutable std::mutex m_mutex;
    std::set<qint64> m_ids;
};

// Rings once per session when it becomes overdue, across views, windows and restarts. One per view.
// The last handled id also lives in the UI preference file, so a restart does not ring again.
class OverdueAlert {
public:
    static constexpr const char* preferenceKey = "zizuzid-app:last-handled-overdue-session-id";

    // `key` names the persistent mark; an alert that does not follow the sound setting (the desktop
    // notice) acts whatever the sound switch says.
    OverdueAlert(QString preferencesPath, RingTone& ring,
                 HandledOverdueSessions& handled = HandledOverdueSessions::processWide(),
                 QString key = QString::fromLatin1(preferenceKey), bool followsSound = true);

    // Call whenever one of the inputs changes. sessionId is the view's session while overdue.
    // Returns true when this evaluation handled the session (and rang if sound was on).
    bool evaluate(bool overdue, bool soundEnabled, std::optional<qint64> sessionId);

    // Evaluates the view's model, but only when the phase, the sound flag or the session id changed
    // since the last call.
    void follow(const TimerModel& model);

    // The stored last handled id; none when missing, empty, not a finite number or unreadable.
    std::optional<double> persistedSessionId() const;

private:
    void persist(qint64 sessionId) const;

    QString m_path;
    RingTone& m_ring;
    HandledOverdueSessions& m_handled;
    QString m_key;
    bool m_followsSound;
    bool m_viewHandled = false;
    std::optional<qint64> m_lastSeen;
    std::optional<std::tuple<bool, bool, std::optional<qint64>>> m_followed;
};

} // namespace rz
