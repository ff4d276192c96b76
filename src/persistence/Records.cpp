/*
 * Converts between table rows, record structs and the values of partial updates. Rows are read by
 * column name into records, and fieldsOf turns a record back into named values that the same
 * readers accept. For changes, patchFields lists a patch's columns with a value or a gap, and
 * buildPartialUpdate makes one UPDATE from those that have a value. The conversions share no
 * state, and a NULL is kept apart from an absent field throughout.
 */
#include "persistence/Records.h"

namespace rz {

namespace {

// Keeps NULL distinct from empty text: an empty string comes back as a present value.
std::optional<QString> optText(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

// As with optText, a stored 0 stays a present value and is not mistaken for NULL.
std::optional<qint64> optInt(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

// "True exactly when the stored value is 1."
bool flag(const QVariant& v) {
    // Comparing as a number accepts an integer 1, a real 1.0 and a bool true alike, so the bools
    // that fieldsOf writes read back correctly. A 2 counts as false.
    return v.isValid() && !v.isNull() && v.toDouble() == 1.0;
}

// An absent value here means that the column stays out of the UPDATE. fromValue keeps a bool as a
// bool, which buildPartialUpdate tests for.
template <class T> std::optional<QVariant> present(const std::optional<T>& v) {
    if (!v)
        return std::nullopt;
    return QVariant::fromValue(*v);
}

// The outer optional says whether to write the column, the inner one what to write. An absent
// outer value leaves the column untouched; a present outer value with an absent inner one gives a
// null QVariant, so NULL is written.
template <class T> std::optional<QVariant> presentNullable(const std::optional<std::optional<T>>& v) {
    if (!v)
        return std::nullopt;
    return nullable(*v);
}

} // namespace

// Columns are looked up by name, so their order in the SELECT does not matter, but the names must
// match the table or any alias in the query.
PetRecord petFromRow(const SqlRow& row) {
    PetRecord p;
    p.id = row.value(u"id").toLongLong();
    p.name = row.value(u"name").toString();
    p.key = row.value(u"key").toString();
    p.element = row.value(u"element").toString();
    p.stage = row.value(u"stage").toString();
    p.exp = row.value(u"exp").toLongLong();
    p.level = row.value(u"level").toLongLong();
    p.created_at = row.value(u"created_at").toString();
    p.spawn_x = row.value(u"spawn_x").toLongLong();
    p.spawn_y = row.value(u"spawn_y").toLongLong();
    p.is_unlocked = flag(row.value(u"is_unlocked"));
    p.description = row.value(u"description").toString();
    return p;
}

SessionRecord sessionFromRow(const SqlRow& row) {
    SessionRecord s;
    s.id = row.value(u"id").toLongLong();
    s.startTime = row.value(u"start_time").toString();
    s.endTime = optText(row.value(u"end_time"));
    s.durationMinutes = row.value(u"duration_minutes").toLongLong();
    s.completed = flag(row.value(u"completed"));
    s.petXpGained = row.value(u"pet_xp_gained").toDouble();
    // A NULL here reads as zero overtime, whereas a NULL end_time stays absent in the record.
    s.overtimeSeconds = optInt(row.value(u"overtime_seconds")).value_or(0);
    return s;
}

InterruptionRecord interruptionFromRow(const SqlRow& row) {
    InterruptionRecord r;
    r.id = row.value(u"id").toLongLong();
    // An entry made without a session stays absent here rather than becoming session 0.
    r.sessionId = optInt(row.value(u"session_id"));
    r.type = row.value(u"type").toString();
    r.note = row.value(u"note").toString();
    r.timestamp = row.value(u"timestamp").toString();
    return r;
}

ThoughtRecord thoughtFromRow(const SqlRow& row) {
    ThoughtRecord t;
    t.id = row.value(u"id").toLongLong();
    t.sessionId = optInt(row.value(u"session_id"));
    t.content = row.value(u"content").toString();
    t.timestamp = row.value(u"timestamp").toString();
    t.completed = flag(row.value(u"completed"));
    t.sortOrder = row.value(u"sort_order").toLongLong();
    return t;
}

DailyReview reviewFromRow(const SqlRow& row) {
    DailyReview r;
    r.date = row.value(u"date").toString();
    r.content = row.value(u"content").toString();
    r.isFirstSubmission = flag(row.value(u"is_first_submission"));
    r.submittedAt = optText(row.value(u"submitted_at"));
    r.updatedAt = optText(row.value(u"updated_at"));
    return r;
}

// The order follows schema::createPets, which the header promises. A new column needs an entry
// here, in petFromRow and in patchFields, or it is lost on one of the ways.
Fields fieldsOf(const PetRecord& p) {
    return {{"id", p.id},
            {"name", p.name},
            {"key", p.key},
            {"element", p.element},
            {"stage", p.stage},
            {"exp", p.exp},
            {"level", p.level},
            {"created_at", p.created_at},
            {"spawn_x", p.spawn_x},
            {"spawn_y", p.spawn_y},
            {"is_unlocked", p.is_unlocked},
            {"description", p.description}};
}

Fields fieldsOf(const SessionRecord& s) {
    return {{"id", s.id},
            {"start_time", s.startTime},
            {"end_time", nullable(s.endTime)},
            {"duration_minutes", s.durationMinutes},
            {"completed", s.completed},
            {"pet_xp_gained", s.petXpGained},
            {"overtime_seconds", s.overtimeSeconds}};
}

Fields fieldsOf(const InterruptionRecord& r) {
    return {{"id", r.id},
            {"session_id", nullable(r.sessionId)},
            {"type", r.type},
            {"note", r.note},
            {"timestamp", r.timestamp}};
}

Fields fieldsOf(const ThoughtRecord& t) {
    return {{"id", t.id},
            {"session_id", nullable(t.sessionId)},
            {"content", t.content},
            {"timestamp", t.timestamp},
            {"completed", t.completed},
            {"sort_order", t.sortOrder}};
}

Fields fieldsOf(const DailyReview& r) {
    return {{"date", r.date},
            {"content", r.content},
            {"is_first_submission", r.isFirstSubmission},
            {"submitted_at", nullable(r.submittedAt)},
            {"updated_at", nullable(r.updatedAt)}};
}

// With table pets, a name of "Rex", no exp, is_unlocked true and id 7, the result is "UPDATE pets
// SET name = $1, is_unlocked = $2 WHERE id = $3" with the values "Rex", 1 and 7. Table and column
// names go into the SQL text itself, so they must be fixed names from the code; the values are
// bound.
std::optional<PartialUpdate> buildPartialUpdate(const QString& table, const std::vector<PatchField>& fields,
                                                qint64 id) {
    QStringList assignments;
    SqlValues values;
    for (const auto& [column, value] : fields) {
        if (!value)
            continue;
        const QVariant& v = *value;
        // Flags are INTEGER columns, so a bool is bound as 1 or 0. A null QVariant is not a bool
        // and passes through as NULL.
        values.append(v.typeId() == QMetaType::Bool ? QVariant(v.toBool() ? 1 : 0) : v);
        // The value is appended first, so size() is already its own 1-based placeholder number.
        // Skipped fields take no number and leave no gap.
        assignments << QStringLiteral("%1 = $%2").arg(column).arg(values.size());
    }
    // An UPDATE with an empty SET list is a syntax error, so a patch without fields yields no
    // statement and the caller has nothing to run.
    if (assignments.isEmpty())
        return std::nullopt;
    // Appended after the assignments, so the id's placeholder number is the final size.
    values.append(id);
    return PartialUpdate{QStringLiteral("UPDATE %1 SET %2 WHERE id = $%3")
                             .arg(table, assignments.join(QStringLiteral(", ")))
                             .arg(values.size()),
                         values};
}

// Lists each updatable column, with absent ones as gaps for buildPartialUpdate to skip. The id is
// not among them because it selects the row. The fixed order gives patches with the same fields
// the same SQL text.
std::vector<PatchField> patchFields(const PetPatch& p) {
    return {{QStringLiteral("name"), present(p.name)},
            {QStringLiteral("key"), present(p.key)},
            {QStringLiteral("element"), present(p.element)},
            {QStringLiteral("stage"), present(p.stage)},
            {QStringLiteral("exp"), present(p.exp)},
            {QStringLiteral("level"), present(p.level)},
            {QStringLiteral("created_at"), present(p.created_at)},
            {QStringLiteral("spawn_x"), present(p.spawn_x)},
            {QStringLiteral("spawn_y"), present(p.spawn_y)},
            {QStringLiteral("is_unlocked"), present(p.is_unlocked)},
            {QStringLiteral("description"), present(p.description)}};
}

std::vector<PatchField> patchFields(const SessionPatch& p) {
    return {{QStringLiteral("start_time"), present(p.startTime)},
            {QStringLiteral("end_time"), presentNullable(p.endTime)},
            {QStringLiteral("duration_minutes"), present(p.durationMinutes)},
            {QStringLiteral("completed"), present(p.completed)},
            {QStringLiteral("pet_xp_gained"), present(p.petXpGained)},
            {QStringLiteral("overtime_seconds"), present(p.overtimeSeconds)}};
}

std::vector<PatchField> patchFields(const ThoughtPatch& p) {
    // A present but empty sessionId detaches the thought from its session by writing NULL.
    return {{QStringLiteral("session_id"), presentNullable(p.sessionId)},
            {QStringLiteral("content"), present(p.content)},
            {QStringLiteral("timestamp"), present(p.timestamp)},
            {QStringLiteral("completed"), present(p.completed)},
            {QStringLiteral("sort_order"), present(p.sortOrder)}};
}

} // namespace rz
