#include "persistence/Database.h"

#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace rz {

Database::~Database() {
    close();
}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_sawDamage = std::exchange(other.m_sawDamage, false);
        m_statements = std::exchange(other.m_statements, {});
        m_uses = other.m_uses;
    }
    return *this;
}

// A compiled statement lent out for one run. A kept one goes back to the connection reset, with its
// values cleared (a statement left mid-way would hold its read of the file open); any other is
// finalized.
class Database::Statement {
public:
    Statement(Database& db, sqlite3_stmt* stmt, QString keptAs)
        : m_db(db), m_stmt(stmt), m_keptAs(std::move(keptAs)) {}
    Statement(Statement&& other) noexcept
        : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)),
          m_keptAs(std::move(other.m_keptAs)) {}
    Statement& operator=(Statement&&) = delete;
    ~Statement() {
        if (!m_stmt)
            return;
        if (m_keptAs.isEmpty()) {
            sqlite3_finalize(m_stmt);
            return;
        }
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        if (auto it = m_db.m_statements.find(m_keptAs); it != m_db.m_statements.end())
            it->inUse = false;
    }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    Database& m_db;
    sqlite3_stmt* m_stmt;
    QString m_keptAs;
};

namespace {

Database configure(Database db) {
    // A second running instance waits for a lock instead of failing at once.
    sqlite3_busy_timeout(db.handle(), 5000);
    // Reading the schema first makes a file that is not a database fail here, before any write.
    db.select(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    db.select(QStringLiteral("PRAGMA journal_mode=WAL"));
    db.execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // A small page cache whose buffers are reused: the reads of a start (today's figures, read through
    // indexes) touch few pages, filling the usual 2 MB with memory touched for the first time would cost
    // more than they do, and the operating system caches the file anyway.
    db.execute(QStringLiteral("PRAGMA cache_size=-256"));
    return db;
}

// SQLite keeps its write-ahead log and shared-memory index beside the file, so a folder that cannot
// be written makes even the first read fail, with a message that speaks of the database only.
QString namingTheFolder(const QString& path, const QString& message) {
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isWritable())
        return message;
    return QStringLiteral("the folder %1 cannot be written, and the database needs to: %2")
        .arg(folder, message);
}

} // namespace

Database Database::open(const QString& path) {
    sqlite3* raw = nullptr;
    const QByteArray utf8 = path.toUtf8();
    const int rc = sqlite3_open_v2(
        utf8.constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
        const QString message =
            raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("out of memory");
        throw SqlError(
            namingTheFolder(path, QStringLiteral("unable to open database file %1: %2").arg(path, message)));
    }
    // SQLite quietly opens a file it may not write for reading only; every later write would then
    // fail. Refused before the first read, which would already create the log files beside it.
    if (sqlite3_db_readonly(raw, "main") == 1)
        throw SqlError(namingTheFolder(
            path,
            QStringLiteral("the database file %1 is read-only: nothing could be saved to it").arg(path)));
    try {
        return configure(std::move(db));
    } catch (const SqlError& e) {
        throw SqlError(namingTheFolder(path, e.message()));
    }
}

Database Database::openReadOnly(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw SqlError(QStringLiteral("no such file: %1").arg(path));
    if (!info.isFile())
        throw SqlError(QStringLiteral("not a file: %1").arg(path));
    const QString file = info.absoluteFilePath();
    const bool inUse = QFileInfo::exists(file + QStringLiteral("-wal")) ||
                       QFileInfo::exists(file + QStringLiteral("-journal"));
    QUrl uri = QUrl::fromLocalFile(file);
    uri.setQuery(inUse ? QStringLiteral("mode=ro") : QStringLiteral("mode=ro&immutable=1"));
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.toEncoded().constData(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
        const QString message =
            raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("out of memory");
        throw SqlError(QStringLiteral("unable to open database file %1: %2").arg(path, message));
    }
    // The last connection to close would otherwise checkpoint the log into the file.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, 5000);
    db.select(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    return db;
}

Database Database::openMemory() {
    sqlite3* raw = nullptr;
    if (sqlite3_open(":memory:", &raw) != SQLITE_OK) {
        sqlite3_close(raw);
        throw SqlError(QStringLiteral("unable to open an in-memory database"));
    }
    return Database(raw);
}

void Database::forgetStatements() {
    for (const Kept& kept : std::as_const(m_statements))
        sqlite3_finalize(kept.stmt);
    m_statements.clear();
}

void Database::close() {
    forgetStatements();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Database::fail(const QString& context) const {
    if (m_db) {
        const int code = sqlite3_errcode(m_db);
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            m_sawDamage = true;
    }
    const QString message =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("database is closed");
    throw SqlError(context.isEmpty() ? message : message + QStringLiteral(" (") + context + QLatin1Char(')'));
}

sqlite3_stmt* Database::compile(const QString& sql) {
    if (!m_db)
        throw SqlError(QStringLiteral("database is closed"));
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &stmt, nullptr) !=
        SQLITE_OK)
        fail(QStringLiteral("in \"%1\"").arg(sql.left(200)));
    if (!stmt)
        throw SqlError(QStringLiteral("empty statement"));
    return stmt;
}

namespace {

// A pragma's answer is worked out when it is compiled (a setting's value, a table's columns), so a
// pragma is compiled afresh each time.
bool keepable(const QString& sql) {
    return !QStringView(sql).trimmed().startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive);
}

} // namespace

Database::Statement Database::take(const QString& sql) {
    if (!keepable(sql))
        return Statement(*this, compile(sql), QString());
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        sqlite3_stmt* const stmt = compile(sql);
        if (m_statements.size() >= statementCacheSize)
            forgetOldestStatement();
        it = m_statements.insert(sql, Kept{stmt});
    } else if (it->inUse) {
        // The same statement is running already: a fresh one serves this run.
        return Statement(*this, compile(sql), QString());
    }
    it->inUse = true;
    it->lastUse = ++m_uses;
    return Statement(*this, it->stmt, sql);
}

// The statement used longest ago (and not running) makes room.
void Database::forgetOldestStatement() {
    auto oldest = m_statements.end();
    for (auto k = m_statements.begin(); k != m_statements.end(); ++k)
        if (!k->inUse && (oldest == m_statements.end() || k->lastUse < oldest->lastUse))
            oldest = k;
    if (oldest != m_statements.end()) {
        sqlite3_finalize(oldest->stmt);
        m_statements.erase(oldest);
    }
}

Database::Statement Database::prepare(const QString& sql, const SqlValues& values) {
    Statement statement = take(sql);
    sqlite3_stmt* const stmt = statement.get();
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray name = "$" + QByteArray::number(i + 1);
        const int index = sqlite3_bind_parameter_index(stmt, name.constData());
        if (index == 0)
            continue; // a value the statement does not use
        const QVariant& v = values.at(i);
        int rc = SQLITE_OK;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(stmt, index);
            break;
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(stmt, index, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            rc = sqlite3_bind_blob(stmt, index, bytes.constData(), static_cast<int>(bytes.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        default: {
            if (v.isNull()) {
                rc = sqlite3_bind_null(stmt, index);
                break;
            }
            const QByteArray s = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, index, s.constData(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            fail(QString());
    }
    return statement;
}

namespace {

QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return QVariant::fromValue<double>(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt, i));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return QByteArray(data, sqlite3_column_bytes(stmt, i));
    }
    default:
        return QVariant::fromValue(nullptr);
    }
}

} // namespace

ExecResult Database::execute(const QString& sql, const SqlValues& values) {
    const Statement statement = prepare(sql, values);
    sqlite3_stmt* const stmt = statement.get();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(QString());
    return {sqlite3_changes64(m_db), sqlite3_last_insert_rowid(m_db)};
}

SqlRows Database::select(const QString& sql, const SqlValues& values) {
    const Statement statement = prepare(sql, values);
    sqlite3_stmt* const stmt = statement.get();
    // The columns are read at the first row: a statement compiled before the schema changed is
    // compiled again by its first step, and "*" may then name more columns.
    int columns = -1;
    QStringList names;
    SqlRows rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (columns < 0) {
            columns = sqlite3_column_count(stmt);
            for (int i = 0; i < columns; ++i)
                names << QString::fromUtf8(sqlite3_column_name(stmt, i));
        }
        SqlRow row;
        for (int i = 0; i < columns; ++i)
            row.append(names.at(i), columnValue(stmt, i));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        fail(QString());
    return rows;
}

QVariant Database::scalar(const QString& sql, const SqlValues& values) {
    const Statement statement = prepare(sql, values);
    sqlite3_stmt* const stmt = statement.get();
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return sqlite3_column_count(stmt) > 0 ? columnValue(stmt, 0) : QVariant();
    if (rc != SQLITE_DONE)
        fail(QString());
    return {};
}

void Database::executeScript(const QString& sql) {
    if (!m_db)
        throw SqlError(QStringLiteral("database is closed"));
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw SqlError(message);
    }
}

} // namespace rz
