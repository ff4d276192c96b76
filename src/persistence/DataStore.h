#pragma once

#include "persistence/Records.h"

#include <QString>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace rz {

// Every record of the application is read and written through a data store. Operations run on the SQL
// service's thread (domain operations call them there) and fail with the database's SqlError.
class DataStore {
public:
    virtual ~DataStore() = default;

    virtual QString mode() const = 0;

    virtual void ensureInitialized() = 0;
    virtual void dispose() = 0;
    virtual void resetPersistedState() = 0;

    // Runs the writes of one action as a whole: a failure (a full disk, a crash) keeps none of them.
    // Inside another such call they become part of it.
    virtual void atomically(const std::function<void()>& writes) = 0;

    virtual std::optional<QString> getSetting(const QString& key) = 0;
    virtual void setSetting(const QString& key, const QString& value) = 0;

    virtual std::vector<PetRecord> listPets() = 0;
    virtual qint64 createPet(const PetRecord& pet) = 0;
    virtual void updatePet(qint64 id, const PetPatch& patch) = 0;
    virtual void setDisplayPet(qint64 id) = 0;

    virtual qint64 createSession(const SessionRecord& session) = 0;
    virtual void updateSession(qint64 id, const SessionPatch& patch) = 0;
    virtual std::optional<SessionRecord> getActiveSession() = 0;
    virtual std::vector<SessionRecord> listSessions() = 0;

    virtual qint64 createInterruption(const InterruptionRecord& interruption) = 0;
    virtual std::vector<InterruptionRecord> listInterruptions() = 0;

    virtual qint64 createThought(const ThoughtRecord& thought) = 0;
    virtual std::vector<ThoughtRecord> listThoughts() = 0;
    virtual void updateThought(qint64 id, const ThoughtPatch& patch) = 0;

    virtual void saveDailyReview(const DailyReview& review) = 0;
    virtual std::optional<DailyReview> getDailyReview(const QString& day) = 0;

    // Range reads, so that day views and statistics read only their range through an index. Bounds are
    // instants; `from` inclusive, `to` exclusive. Results keep the order of the matching list operation.
    virtual std::vector<InterruptionRecord> listInterruptionsBetween(const QString& from,
                                                                     const QString& to) = 0;
    virtual std::vector<ThoughtRecord> listThoughtsBetween(const QString& from, const QString& to) = 0;
    // Start instants of the completed sessions in a range, ascending.
    virtual std::vector<QString> listCompletedSessionStartsBetween(const QString& from,
                                                                   const QString& to) = 0;

    // Aggregates in SQL, so that statistics stay cheap on years of history. Bounds as above; an absent
    // bound is open.
    virtual qint64 countCompletedSessions(const std::optional<QString>& from,
                                          const std::optional<QString>& to) = 0;
    // Hands the start instants of the completed sessions that started before `to` to `visit`, the latest
    // first, as stored, until it returns false: a walk back through the index that reads only as far
    // as its caller needs.
    virtual void visitCompletedSessionStartsBefore(const QString& to,
                                                   const std::function<bool(std::string_view)>& visit) = 0;
    // Start instants of the completed sessions that started in [from, to), as milliseconds since the
    // epoch, ascending (a range read on the start time, for views of one year); a start that is not in
    // the stored 24-character form is left out.
    virtual std::vector<qint64> listCompletedSessionStartMsBetween(const QString& from,
                                                                   const QString& to) = 0;
    // The start of the earliest completed session, if any (the first year with a record).
    virtual std::optional<QString> firstCompletedSessionStart() = 0;
};

// The six default settings, in their stored order.
struct SettingDefault {
    const char* key;
    const char* value;
};
inline constexpr SettingDefault settingDefaults[] = {
    {"pomodoro_duration", "25"},  {"break_duration", "5"}, {"long_break_duration", "15"},
    {"long_break_interval", "4"}, {"sound_enabled", "1"},  {"vibration_enabled", "1"},
};

inline constexpr const char* displayPetSettingKey = "display_pet_id";

} // namespace rz
