#pragma once

#include "core/Clock.h"
#include "persistence/DataStore.h"

#include <optional>

namespace rz {

class SqlService;

// The data store over the SQL service. One per window; all stores of the process share the service's
// single connection. Must be used on the SQL thread.
class SqliteStore final : public DataStore {
public:
    // url: the database's address at the service ("sqlite:<file name>"), given by the host's configuration.
    SqliteStore(SqlService& service, const Clock& clock, QString url);

    QString mode() const override { return QStringLiteral("sqlite"); }

    void ensureInitialized() override;
    // The initialisation without creating the indexes: start-up runs it before any window, so that the
    // one-time index build of a long history made by an older copy happens in the first domain
    // operation on the SQL thread, while the window already paints.
    void ensureInitializedExceptIndexes();
    void dispose() override;
    void resetPersistedState() override;
    void atomically(const std::function<void()>& writes) override;

    std::optional<QString> getSetting(const QString& key) override;
    void setSetting(const QString& key, const QString& value) override;

    std::vector<PetRecord> listPets() override;
    qint64 createPet(const PetRecord& pet) override;
    void updatePet(qint64 id, const PetPatch& patch) override;
    void setDisplayPet(qint64 id) override;

    qint64 createSession(const SessionRecord& session) override;
    void updateSession(qint64 id, const SessionPatch& patch) override;
    std::optional<SessionRecord> getActiveSession() override;
    std::vector<SessionRecord> listSessions() override;

    qint64 createInterruption(const InterruptionRecord& interruption) override;
    std::vector<InterruptionRecord> listInterruptions() override;

    qint64 createThought(const ThoughtRecord& thought) override;
    std::vector<ThoughtRecord> listThoughts() override;
    void updateThought(qint64 id, const ThoughtPatch& patch) override;

    void saveDailyReview(const DailyReview& review) override;
    std::optional<DailyReview> getDailyReview(const QString& day) override;

    std::vector<InterruptionRecord> listInterruptionsBetween(const QString& from, const QString& to) override;
    std::vector<ThoughtRecord> listThoughtsBetween(const QString& from, const QString& to) override;
    std::vector<QString> listCompletedSessionStartsBetween(const QString& from, const QString& to) override;
    qint64 countCompletedSessions(const std::optional<QString>& from,
                                  const std::optional<QString>& to) override;
    void visitCompletedSessionStartsBefore(const QString& to,
                                           const std::function<bool(std::string_view)>& visit) override;
    std::vector<qint64> listCompletedSessionStartMsBetween(const QString& from, const QString& to) override;
    std::optional<QString> firstCompletedSessionStart() override;

    // The database, opened on first use. An open that failed keeps failing with the same error until
    // dispose(), without a new attempt.
    Database& database();

private:
    ExecResult execute(const QString& sql, const SqlValues& values = {});
    SqlRows select(const QString& sql, const SqlValues& values = {});
    void applyPatch(const QString& table, const std::vector<PatchField>& fields, qint64 id);
    bool hasColumn(const QString& table, const QString& column);
    // Start instants in ms of the completed sessions `sql` selects (one text column, `bounds` bound in
    // order), read straight over the C interface.
    std::vector<qint64> startMs(const char* sql, const std::vector<QByteArray>& bounds);

    SqlService& m_service;
    const Clock& m_clock;
    QString m_url;
    bool m_opened = false;
    std::optional<QString> m_openError;
};

} // namespace rz
