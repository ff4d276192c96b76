/*
 * Keeps pets as rows of one SQLite table and trades them as JSON objects. database_file resolves
 * the path and initialize opens it; until then, and after close, m_db is null and the pet and SQL
 * operations report failure. Whole pets pass through normalize_pet and petColumnValues on the way
 * in, partial changes are checked against updatable_columns, and rows come back through rowToJson.
 * Operations catch SqlError themselves and turn it into an empty or failing result.
 */
#include "habitat/store/SQLiteDataStore.h"

#include "core/AppPaths.h"
#include "habitat/HabitatSupport.h"
#include "habitat/PetPayload.h"
#include "persistence/SqlError.h"

#include <QDir>
#include <QFileInfo>

namespace rz::habitat {

namespace {

constexpr const char* kClass = "SQLiteDataStore";

// The text ends at the table name so that callers can append WHERE or ORDER BY, with a leading
// space of their own.
const QString kSelectPets = QStringLiteral("SELECT id, name, key, element, stage, exp, level, created_at, "
                                           "spawn_x, spawn_y, is_unlocked, description "
                                           "FROM pets");

Json rowToJson(const SqlRow& row) {
    Json object = Json::object();
    for (const auto& [column, value] : row.cells())
        object[column.toStdString()] = sqlValueToJson(value);
    return object;
}

std::vector<Json> rowsToJson(const SqlRows& rows) {
    std::vector<Json> result;
    result.reserve(rows.size());
    for (const SqlRow& row : rows)
        result.push_back(rowToJson(row));
    return result;
}

// A pet's value for a column, or the fallback when the key is absent.
QVariant member(const Json& pet, const char* key, const QVariant& fallback) {
    const auto it = pet.find(key);
    return it == pet.end() ? fallback : jsonToSqlValue(*it);
}

// The ten updatable columns of a normalised pet, with the defaults of a new row.
QVariantList petColumnValues(const Json& pet) {
    // A pet without a key takes its type instead, so a type of leafSprite is stored as the key
    // leafSprite; with neither, the key is an empty string. The list below has the order of
    // updatable_columns and of the INSERT in create_pet, so the three must change together.
    const QVariant keyFallback = pet.contains("type") ? jsonToSqlValue(pet["type"]) : QVariant(QString());
    return {member(pet, "name", QString()),
            member(pet, "key", keyFallback),
            member(pet, "element", QStringLiteral("earth")),
            member(pet, "stage", QStringLiteral("stage1")),
            member(pet, "exp", qint64(0)),
            member(pet, "level", qint64(1)),
            member(pet, "spawn_x", qint64(11)),
            member(pet, "spawn_y", qint64(11)),
            member(pet, "is_unlocked", qint64(0)),
            member(pet, "description", QString())};
}

} // namespace

// The columns update_pet accepts. created_at is absent, so a change naming it is refused; id is
// absent too, but update_pet skips it beforehand.
const QStringList& SQLiteDataStore::updatable_columns() {
    static const QStringList columns = {QStringLiteral("name"),        QStringLiteral("key"),
                                        QStringLiteral("element"),     QStringLiteral("stage"),
                                        QStringLiteral("exp"),         QStringLiteral("level"),
                                        QStringLiteral("spawn_x"),     QStringLiteral("spawn_y"),
                                        QStringLiteral("is_unlocked"), QStringLiteral("description")};
    return columns;
}

SQLiteDataStore::SQLiteDataStore(QString database_path) : m_database_path(std::move(database_path)) {}

SQLiteDataStore::~SQLiteDataStore() {
    if (m_db)
        m_db->close();
}

QString SQLiteDataStore::describe() const {
    return QStringLiteral("SQLiteDataStore (%1)").arg(m_database_path);
}

QString SQLiteDataStore::database_file(const QString& path) {
    if (path.isEmpty())
        return QString();
    if (!path.startsWith(QStringLiteral("res://")) && QDir::isAbsolutePath(path))
        return path;
    QString rel = path.startsWith(QStringLiteral("res://")) ? path.mid(6) : path;
    // Whole segments are compared, so db/../../x.db is refused because it would step out of the
    // folder, while db/a..b.db passes.
    if (rel.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QString();
    while (rel.startsWith(QLatin1Char('/')))
        rel = rel.mid(1);
    return configDirectory() + QStringLiteral("/habitat/") + rel;
}

// Copies the text character by character while tracking whether it is inside a quote or a comment.
// For example, level > ? AND name <> '?' OR exp = ? becomes level > $1 AND name <> '?' OR exp =
// $2.
QString SQLiteDataStore::number_placeholders(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 8);
    int next = 1;
    // The character that ends the current quoted text, null outside one. A doubled quote, as in
    // 'it''s', closes and reopens at once, so the text after it still counts as quoted.
    QChar quote;
    bool lineComment = false;
    bool blockComment = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        const QChar after = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        out += ch;
        if (lineComment) {
            lineComment = ch != QLatin1Char('\n');
        } else if (blockComment) {
            if (ch == QLatin1Char('*') && after == QLatin1Char('/')) {
                out += after;
                ++i;
                blockComment = false;
            }
        } else if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
            quote = ch;
        } else if (ch == QLatin1Char('[')) {
            quote = QLatin1Char(']');
        } else if (ch == QLatin1Char('-') && after == QLatin1Char('-')) {
            lineComment = true;
        } else if (ch == QLatin1Char('/') && after == QLatin1Char('*')) {
            out += after;
            ++i;
            blockComment = true;
        } else if (ch == QLatin1Char('?') && !after.isDigit()) {
            // The ? was already copied above, so it is taken back first. One followed by a digit,
            // such as ?2, carries its own number and is left as it is.
            out.chop(1);
            out += QLatin1Char('$') + QString::number(next++);
        }
    }
    return out;
}

bool SQLiteDataStore::initialize() {
    const QString file = database_file(m_database_path);
    try {
        if (file.isEmpty())
            throw SqlError(QStringLiteral("invalid database path %1").arg(m_database_path));
        QDir().mkpath(QFileInfo(file).absolutePath());
        m_db = std::make_unique<Database>(Database::open(file));
    } catch (const SqlError& e) {
        // is_open reads m_db, so a connection from an earlier initialize must not outlast a failed
        // one.
        m_db.reset();
        habitatError(kClass, QStringLiteral("Failed to open database: %1").arg(e.message()));
        return false;
    }
    habitatInfo(kClass, QStringLiteral("Database opened: %1").arg(m_database_path));
    return true;
}

void SQLiteDataStore::close() {
    if (!m_db)
        return;
    m_db->close();
    m_db.reset();
    habitatInfo(kClass, QStringLiteral("Database closed"));
}

bool SQLiteDataStore::initialize_pets(const Json& pets) {
    if (!m_db) {
        habitatError(kClass, QStringLiteral("initialize_pets failed: database is not open"));
        return false;
    }
    try {
        // The new list replaces the table's contents, so anything but an array leaves the table
        // empty and still succeeds.
        m_db->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(TABLE_NAME)));
    } catch (const SqlError& e) {
        habitatError(kClass,
                     QStringLiteral("initialize_pets failed while clearing table: %1").arg(e.message()));
        return false;
    }
    if (!pets.is_array())
        return true;
    const QString now = local_time_text();
    for (const Json& element : pets) {
        if (!element.is_object())
            continue;
        const Json pet = normalize_pet(element, now);
        const QVariantList columns = petColumnValues(pet);
        // A pet without an id binds NULL here, for which SQLite assigns an id itself.
        QVariantList values{member(pet, "id", QVariant::fromValue(nullptr))};
        // Puts created_at in its place after level: the six values from name to level, then the
        // time, then the remaining four, which with the id make the statement's twelve.
        values << columns.mid(0, 6) << member(pet, "created_at", now) << columns.mid(6);
        try {
            m_db->execute(
                QStringLiteral("INSERT INTO pets (id, name, key, element, stage, exp, level, created_at, "
                               "spawn_x, spawn_y, is_unlocked, description) "
                               "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)"),
                values);
        } catch (const SqlError& e) {
            habitatError(kClass, QStringLiteral("initialize_pets failed: %1").arg(e.message()));
            return false;
        }
    }
    return true;
}

std::vector<Json> SQLiteDataStore::query_all_pets() {
    try {
        if (!m_db)
            throw SqlError(QStringLiteral("database is not open"));
        return rowsToJson(m_db->select(kSelectPets + QStringLiteral(" ORDER BY id")));
    } catch (const SqlError& e) {
        habitatError(kClass, QStringLiteral("query_all_pets failed: %1").arg(e.message()));
        return {};
    }
}

Json SQLiteDataStore::query_pet_by_id(qint64 id) {
    try {
        if (!m_db)
            throw SqlError(QStringLiteral("database is not open"));
        const SqlRows rows = m_db->select(kSelectPets + QStringLiteral(" WHERE id = $1"), {id});
        return rows.empty() ? Json::object() : rowToJson(rows.front());
    } catch (const SqlError& e) {
        habitatError(kClass, QStringLiteral("query_pet_by_id failed: %1").arg(e.message()));
        return Json::object();
    }
}

qint64 SQLiteDataStore::create_pet(const Json& pet) {
    try {
        if (!m_db)
            throw SqlError(QStringLiteral("database is not open"));
        // id and created_at are not in the statement, so values given for them in pet are ignored
        // and the table fills them.
        m_db->execute(
            QStringLiteral("INSERT INTO pets (name, key, element, stage, exp, level, spawn_x, spawn_y, "
                           "is_unlocked, description) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)"),
            petColumnValues(normalize_pet(pet)));
    } catch (const SqlError& e) {
        habitatError(kClass, QStringLiteral("create_pet failed: %1").arg(e.message()));
        return -1;
    }
    try {
        // last_insert_rowid belongs to the connection, so it must be read on the same m_db before
        // another insert runs.
        const SqlRows rows = m_db->select(QStringLiteral("SELECT last_insert_rowid() as id"));
        return rows.empty() ? -1 : rows.front().value(u"id").toLongLong();
    } catch (const SqlError&) {
        habitatError(kClass, QStringLiteral("Failed to get last insert rowid"));
        return -1;
    }
}

// Builds the SET list from the keys present: level 3 and name A give level = $1, name = $2, with
// the id bound as $3. One unknown key refuses the whole update before any SQL runs. Success means
// the statement ran; the number of rows changed is not looked at.
bool SQLiteDataStore::update_pet(qint64 id, const Json& changes) {
    if (!changes.is_object())
        return false;
    QStringList assignments;
    QVariantList values;
    for (const auto& [key, value] : changes.items()) {
        if (key == "id")
            continue;
        const QString column = QString::fromStdString(key);
        // Only the fixed column names ever reach the statement's text.
        if (!updatable_columns().contains(column)) {
            habitatError(kClass, QStringLiteral("Invalid column name: %1").arg(column));
            return false;
        }
        // Appended before the text is built, since the new size is this value's placeholder
        // number.
        values << jsonToSqlValue(value);
        assignments << QStringLiteral("%1 = $%2").arg(column).arg(values.size());
    }
    if (assignments.isEmpty())
        return false;
    values << id;
    try {
        if (!m_db)
            throw SqlError(QStringLiteral("database is not open"));
        m_db->execute(QStringLiteral("UPDATE pets SET %1 WHERE id = $%2")
                          .arg(assignments.join(QStringLiteral(", ")))
                          .arg(values.size()),
                      values);
    } catch (const SqlError& e) {
        habitatError(kClass, QStringLiteral("update_pet failed: %1").arg(e.message()));
        return false;
    }
    return true;
}

bool SQLiteDataStore::delete_pet(qint64 id) {
    try {
        if (!m_db)
            throw SqlError(QStringLiteral("database is not open"));
        // As in update_pet, success says that the statement ran, not that a row had this id.
        m_db->execute(QStringLiteral("DELETE FROM pets WHERE id = $1"), {id});
    } catch (const SqlError& e) {
        habitatError(kClass, QStringLiteral("delete_pet failed: %1").arg(e.message()));
        return false;
    }
    return true;
}

std::vector<Json> SQLiteDataStore::execute_query(const QString& sql, const QVariantList& parameters) {
    try {
        if (!m_db)
            throw SqlError(QStringLiteral("database is not open"));
        // Without parameters the text goes through as written; placeholders are renumbered only
        // when there are values to bind. A failure gives the same empty list as a query without
        // rows, and only the log tells them apart.
        return rowsToJson(parameters.isEmpty() ? m_db->select(sql)
                                               : m_db->select(number_placeholders(sql), parameters));
    } catch (const SqlError& e) {
        habitatError(kClass, QStringLiteral("execute_query failed: %1").arg(e.message()));
        return {};
    }
}

bool SQLiteDataStore::execute_update(const QString& sql, const QVariantList& parameters) {
    try {
        if (!m_db)
            throw SqlError(QStringLiteral("database is not open"));
        if (parameters.isEmpty())
            m_db->execute(sql);
        else
            m_db->execute(number_placeholders(sql), parameters);
    } catch (const SqlError& e) {
        habitatError(kClass, QStringLiteral("execute_update failed: %1").arg(e.message()));
        return false;
    }
    return true;
}

} // namespace rz::habitat
