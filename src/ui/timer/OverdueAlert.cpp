/*
 * Decides once per session whether an alert is played. evaluate() asks three memories, the cheap
 * ones first: the view's own flag, the set of ids shared between views, then the preference file.
 * The id is marked in the shared set before playing, so when several views see the same session
 * only the first to mark it goes on. follow() stands in front and drops calls whose inputs did not
 * change.
 */
#include "ui/timer/OverdueAlert.h"

#include "ui/timer/TimerModel.h"

#include <QSettings>
#include <cmath>

namespace rz {

// Built on the first call, which C++ makes thread-safe for a local static.
HandledOverdueSessions& HandledOverdueSessions::processWide() {
    static HandledOverdueSessions sessions;
    return sessions;
}

bool HandledOverdueSessions::markIfNew(qint64 sessionId) {
    std::lock_guard lock(m_mutex);
    return m_ids.insert(sessionId).second;
}

bool HandledOverdueSessions::contains(qint64 sessionId) const {
    std::lock_guard lock(m_mutex);
    return m_ids.count(sessionId) != 0;
}

OverdueAlert::OverdueAlert(QString preferencesPath, RingTone& ring, HandledOverdueSessions& handled,
                           QString key, bool followsSound)
    : m_path(std::move(preferencesPath)), m_ring(ring), m_handled(handled), m_key(std::move(key)),
      m_followsSound(followsSound) {}

std::optional<double> OverdueAlert::persistedSessionId() const {
    QSettings prefs(m_path, QSettings::IniFormat);
    if (prefs.status() != QSettings::NoError)
        return std::nullopt;
    const QVariant value = prefs.value(m_key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    // Surrounding blanks are tolerated: " 42 " reads as 42, while "abc" and "inf" count as no id.
    const double id = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(id))
        return std::nullopt;
    return id;
}

void OverdueAlert::persist(qint64 sessionId) const {
    // A failed write only means a later restart may ring this session again.
    QSettings prefs(m_path, QSettings::IniFormat);
    // The key holds a single id, so each session overwrites the one before; older ids are
    // remembered only in the shared set.
    prefs.setValue(m_key, QString::number(sessionId));
    prefs.sync();
}

bool OverdueAlert::evaluate(bool overdue, bool soundEnabled, std::optional<qint64> sessionId) {
    // Only the view's memory is cleared here. The shared set keeps its ids, so the same session
    // turning overdue again stays silent.
    if (!overdue || !sessionId) {
        m_viewHandled = false;
        m_lastSeen.reset();
        return false;
    }
    // Going straight from session 7 to session 8 must not carry over the flag set for 7.
    if (m_lastSeen != sessionId) {
        m_viewHandled = false;
        m_lastSeen = sessionId;
    }
    if (m_viewHandled || m_handled.contains(*sessionId))
        return false;
    const std::optional<double> persisted = persistedSessionId();
    if (persisted && *persisted == static_cast<double>(*sessionId)) {
        // Handled before a restart: remembered in memory too, so later evaluations skip the file.
        m_handled.markIfNew(*sessionId);
        return false;
    }
    // The session counts as handled whether or not it rings: switching sound on later must not ring.
    if (!m_handled.markIfNew(*sessionId))
        return false;
    m_viewHandled = true;
    persist(*sessionId);
    if (soundEnabled || !m_followsSound)
        m_ring.play();
    return true;
}

void OverdueAlert::follow(const TimerModel& model) {
    const auto inputs =
        std::make_tuple(model.phase() == TimerPhase::Overdue, model.soundEnabled(), model.overdueSessionId());
    // `m_followed` starts empty, so the first call is always evaluated.
    if (m_followed && *m_followed == inputs)
        return;
    m_followed = inputs;
    evaluate(std::get<0>(inputs), std::get<1>(inputs), std::get<2>(inputs));
}

} // namespace rz
