#pragma once

#include "persistence/Database.h"

#include <QString>
#include <optional>
#include <vector>

namespace rz {

// The records the data store hands out. PetRecord keeps the column names; the others use lower camel case.
struct PetRecord {
    qint64 id = 0;
    QString name;
    QString key;
    QString element;
    QString stage = QStringLiteral("egg");
    qint64 exp = 0;
    qint64 level = 1;
    QString created_at;
    qint64 spawn_x = 11;
    qint64 spawn_y = 11;
    bool is_unlocked = false;
    QString description;

    bool operator==(const PetRecord&) const = default;
};

// A partial pet: absent fields are left as they are.
struct PetPatch {
    std::optional<QString> name, key, element, stage;
    std::optional<qint64> exp, level;
    std::optional<QString> created_at;
    std::optional<qint64> spawn_x, spawn_y;
    std::optional<bool> is_unlocked;
    std::optional<QString> description;
};

struct SessionRecord {
    qint64 id = 0;
    QString startTime;
    std::optional<QString> endTime;
    qint64 durationMinutes = 25;
    bool completed = false;
    double petXpGained = 0;
    qint64 overtimeSeconds = 0;

    bool operator==(const SessionRecord&) const = default;
};

// A partial session; a present endTime of nullopt writes NULL.
struct SessionPatch {
    std::optional<QString> startTime;
    std::optional<std::optional<QString>> endTime;
    std::optional<qint64> durationMinutes;
    std::optional<bool> completed;
    std::optional<double> petXpGained;
    std::optional<qint64> overtimeSeconds;
};

struct InterruptionRecord {
    qint64 id = 0;
    std::optional<qint64> sessionId;
    QString type; // "internal" or "external"
    QString note;
    QString timestamp;

    bool operator==(const InterruptionRecord&) const = default;
};

struct ThoughtRecord {
    qint64 id = 0;
    std::optional<qint64> sessionId;
    QString content;
    QString timestamp;
    bool completed = false;
    qint64 sortOrder = 0;

    bool operator==(const ThoughtRecord&) const = default;
};

struct ThoughtPatch {
    std::optional<std::optional<qint64>> sessionId;
    std::optional<QString> content, timestamp;
    std::optional<bool> completed;
    std::optional<qint64> sortOrder;
};

struct DailyReview {
    QString date;
    QString content;
    bool isFirstSubmission = false;
    std::optional<QString> submittedAt;
    std::optional<QString> updatedAt;

    bool operator==(const DailyReview&) const = default;
};

// Read mappings from table rows.
PetRecord petFromRow(const SqlRow& row);
SessionRecord sessionFromRow(const SqlRow& row);
InterruptionRecord interruptionFromRow(const SqlRow& row);
ThoughtRecord thoughtFromRow(const SqlRow& row);
DailyReview reviewFromRow(const SqlRow& row);

// A record as its table's columns, in the table's order: flags as bool, absent values as NULL. The
// export writes these; reading them back with the matching ...FromRow gives the record again.
struct Field {
    const char* column;
    QVariant value;
};
using Fields = std::vector<Field>;
Fields fieldsOf(const PetRecord& p);
Fields fieldsOf(const SessionRecord& s);
Fields fieldsOf(const InterruptionRecord& r);
Fields fieldsOf(const ThoughtRecord& t);
Fields fieldsOf(const DailyReview& r);

// One partial UPDATE: the present fields, in the table's fixed order, as column = $n; the id last.
struct PartialUpdate {
    QString sql;
    SqlValues values;
};
using PatchField =
    std::pair<QString, std::optional<QVariant>>; // column, value if present (null QVariant = NULL)
std::optional<PartialUpdate> buildPartialUpdate(const QString& table, const std::vector<PatchField>& fields,
                                                qint64 id);
std::vector<PatchField> patchFields(const PetPatch& patch);
std::vector<PatchField> patchFields(const SessionPatch& patch);
std::vector<PatchField> patchFields(const ThoughtPatch& patch);

// A nullable value as a QVariant: std::nullopt becomes NULL.
template <class T> QVariant nullable(const std::optional<T>& v) {
    return v ? QVariant::fromValue(*v) : QVariant::fromValue(nullptr);
}

} // namespace rz
