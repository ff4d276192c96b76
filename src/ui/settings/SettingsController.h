#pragma once

#include "updates/UpdateState.h"

#include <QObject>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <vector>

namespace rz {

class DataAccess;

// The settings page's state and rules: today's totals, the two settings the user can change, the
// duration field's editing rule and what the about card shows for the update flow's state. No widgets.
class SettingsController : public QObject {
    Q_OBJECT
public:
    explicit SettingsController(DataAccess& access, QObject* parent = nullptr);

    // Reads today's totals and the settings together; if either read fails the page shows zeros and the
    // defaults.
    void open();

    int completedCount() const { return m_completed; }
    int interruptionCount() const { return m_interruptions; }
    int durationMinutes() const { return m_duration; }
    bool soundEnabled() const { return m_sound; }
    bool soundSaving() const { return m_soundSaving; }
    // The zone in which the time of the last check is shown.
    QTimeZone timeZone() const;

    // Shows the opposite state at once and saves it; a failed save brings the previous state back.
    // Ignored while a save is under way.
    void toggleSound();
    // Takes the field's number when it is 1 to 120: shows it at once, saves it (a failure keeps it
    // shown) and returns true so the dialog closes. Otherwise nothing happens.
    bool confirmDuration(const QString& field);

    // The field after an edit from `previous` to `typed`: digits only, empty when none are left, the
    // previous text when the number is above 120, else the number without leading zeros.
    static QString editedDurationField(const QString& previous, const QString& typed);
    // The minutes a field holds when they can be confirmed.
    static std::optional<int> confirmableMinutes(const QString& field);

    // The about card for an update state.
    struct AboutLine {
        enum class Kind { Found, UpToDate, CheckedAt, Error };
        Kind kind;
        QString text;
    };
    struct AboutCard {
        QString checkText;
        bool checkEnabled = true;
        std::optional<QString> updateText; // the update button, when there is one
        bool updateEnabled = true;
        std::vector<AboutLine> lines;
    };
    static AboutCard aboutCard(const UpdateState& state, bool checking, bool installing,
                               const QTimeZone& zone);
    // "2026/5/13 09:30:00" ("May 13, 2026 09:30:00"): local time, date without leading zeros, 24-hour
    // clock.
    static QString checkTimeText(const QString& instant, const QTimeZone& zone);

Q_SIGNALS:
    void changed();

private:
    DataAccess& m_access;
    int m_completed = 0;
    int m_interruptions = 0;
    int m_duration = 25;
    bool m_sound = true;
    bool m_soundSaving = false;
};

} // namespace rz
