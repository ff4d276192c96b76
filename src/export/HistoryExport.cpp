/*
 * Exports the whole history as one CSV file per kind of record or as a single JSON file.
 * exportHistory checks the output folder, opens the database read-only, loads everything into
 * memory and closes it, then describes each table as a Kind. Both writers draw their rows through
 * that description, so they share columns, order and the added local date. The complete outputs
 * are built in memory before writeAll touches the folder, and failures it detects along the way
 * are raised as ExportError.
 */
#include "export/HistoryExport.h"

#include "core/Instant.h"
#include "persistence/Database.h"
#include "persistence/History.h"
#include "persistence/Migrations.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace rz {

namespace {

// One kind of record as it is written: the file it goes to (and the JSON member), the table's columns,
// each record as those columns (made as it is written, so the history is not held twice), and the
// instant whose local date is written after it (none for reviews, which are dated already, and pets).
struct Kind {
    const char* key;
    const char* datedBy;
    std::vector<const char*> columns; // the table's, from the persistence layer's records
    std::size_t count = 0;
    // Calls back into the record list that kindOf was given, so that list must outlive the Kind.
    std::function<Fields(std::size_t)> fieldsAt;
};

// The lambda captures the records by reference, which is why exportHistory keeps its History alive
// until the last row is written. A temporary list must not be passed here.
template <class Record>
Kind kindOf(const char* key, const char* datedBy, const std::vector<Record>& records) {
    Kind kind{key, datedBy, {}, records.size(), [&records](std::size_t i) { return fieldsOf(records[i]); }};
    // Columns come from a default-constructed record, so an empty table still gets its full
    // header.
    for (const Field& f : fieldsOf(Record{}))
        kind.columns.push_back(f.column);
    return kind;
}

// The order here is the order of the CSV files and of the JSON members. The second argument has to
// match a column name of the table exactly, or no local date is added.
std::vector<Kind> kindsOf(const History& h) {
    std::vector<Kind> kinds;
    kinds.push_back(kindOf("sessions", "start_time", h.sessions));
    kinds.push_back(kindOf("interruptions", "timestamp", h.interruptions));
    kinds.push_back(kindOf("stray_thoughts", "timestamp", h.thoughts));
    kinds.push_back(kindOf("reviews", nullptr, h.reviews));
    kinds.push_back(kindOf("pets", nullptr, h.pets));
    return kinds;
}

constexpr const char* localDateColumn = "local_date";

bool isDatedBy(const Kind& k, const char* column) {
    return k.datedBy && qstrcmp(column, k.datedBy) == 0;
}

// The output columns of a kind: its table's, with the local date right after the instant it comes from.
std::vector<const char*> headerOf(const Kind& k) {
    // outputRow adds the date by the same isDatedBy test. The two must stay in step, since the
    // writers pair names and values by position: sessions get "local_date" right after
    // "start_time" in both.
    std::vector<const char*> names;
    for (const char* column : k.columns) {
        names.push_back(column);
        if (isDatedBy(k, column))
            names.push_back(localDateColumn);
    }
    return names;
}

// The local dates of stored instants. Records come in time order, so most instants fall on the day of
// the one before: the day's bounds are kept and the zone is asked only when an instant leaves them.
class LocalDates {
public:
    explicit LocalDates(const QTimeZone& zone) : m_zone(zone) {}

    // The local date of a stored instant, or nothing when the text is not one.
    QVariant of(const QVariant& instant) {
        // A value that is not text, such as the null of an instant that was never set, gives a
        // null date, so the row keeps its number of columns.
        if (instant.typeId() != QMetaType::QString)
            return QVariant::fromValue(nullptr);
        const auto ms = msFromInstant(instant.toString());
        if (!ms)
            return QVariant::fromValue(nullptr);
        // The bounds are half-open: the next midnight already belongs to the next day. With the
        // starting bounds 1 and 0 every instant counts as outside, so the first one always works
        // out its day.
        if (*ms < m_dayStart || *ms >= m_dayEnd) {
            const QDate day = QDateTime::fromMSecsSinceEpoch(*ms, m_zone).date();
            m_key = day.toString(QStringLiteral("yyyy-MM-dd"));
            m_dayStart = startOfLocalDayMs(day, m_zone);
            m_dayEnd = startOfLocalDayMs(day.addDays(1), m_zone);
            // A day the zone cannot bound (far outside its rules) is not kept.
            if (m_dayStart > *ms || m_dayEnd <= *ms) {
                // Back to the empty range, so the next instant is worked out afresh; the date just
                // found is still returned for this one.
                m_dayStart = 1;
                m_dayEnd = 0;
            }
        }
        return m_key;
    }

private:
    QTimeZone m_zone;
    qint64 m_dayStart = 1, m_dayEnd = 0; // empty until the first instant
    QString m_key;
};

// A row in output order: each value, plus the local date.
void outputRow(const Kind& k, const Fields& row, LocalDates& dates, std::vector<QVariant>& values) {
    // The caller passes the same vector for each row, so its storage is reused.
    values.clear();
    for (const Field& f : row) {
        values.push_back(f.value);
        if (isDatedBy(k, f.column))
            values.push_back(dates.of(f.value));
    }
}

// Covers the forms a missing value can take: an empty variant, a null one, and one holding nullptr
// as LocalDates::of returns.
bool isNull(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.typeId() == QMetaType::Nullptr;
}

// Gives the bare text of a value; quoting is left to csvField. A null and an empty text both
// become an empty field here, whereas the JSON output keeps null and "" apart.
QByteArray csvText(const QVariant& v) {
    if (isNull(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? "1" : "0";
    case QMetaType::LongLong:
        return QByteArray::number(v.toLongLong());
    case QMetaType::Double:
        // The shortest digits that read back as the same number, so 0.1 stays "0.1".
        return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QByteArray:
        // Raw bytes may not be valid text, so they are written as Base64.
        return v.toByteArray().toBase64();
    default:
        return v.toString().toUtf8();
    }
}

// A JSON string: quotes, backslashes and control characters escaped, everything else as UTF-8.
void appendJsonString(QByteArray& out, const QString& text) {
    out += '"';
    for (const char c : text.toUtf8()) {
        // Plain char can be signed, which would make the bytes of non-ASCII UTF-8 negative and
        // send them into the control character branch below.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Types without a case of their own are written as strings, so integers must arrive as LongLong to
// appear as JSON numbers.
void appendJsonValue(QByteArray& out, const QVariant& v) {
    if (isNull(v)) {
        out += "null";
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        out += v.toBool() ? "true" : "false";
        return;
    case QMetaType::LongLong:
        out += QByteArray::number(v.toLongLong());
        return;
    case QMetaType::Double:
        // The JSON library's shortest form, which keeps a whole number a number with a fraction ("5.0").
        out += QByteArray::fromStdString(nlohmann::json(v.toDouble()).dump());
        return;
    default:
        appendJsonString(out, v.toString());
    }
}

void appendCsv(QByteArray& out, const Kind& k, const QTimeZone& zone) {
    const auto header = headerOf(k);
    for (std::size_t i = 0; i < header.size(); ++i)
        out += (i ? "," : "") + QByteArray(header[i]);
    out += "\r\n";
    // Each table starts with its own date cache. The cache only saves work: records out of time
    // order would still get the right date, at the cost of asking the zone more often.
    LocalDates dates(zone);
    std::vector<QVariant> values;
    for (std::size_t r = 0; r < k.count; ++r) {
        outputRow(k, k.fieldsAt(r), dates, values);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i)
                out += ',';
            out += csvField(csvText(values[i]));
        }
        out += "\r\n";
    }
}

void appendJson(QByteArray& out, const Kind& k, const QTimeZone& zone) {
    const auto header = headerOf(k);
    // The names are quoted once, colon included, and reused for each row. They are not escaped,
    // which plain column names do not need.
    std::vector<QByteArray> names;
    for (const char* name : header)
        names.push_back('"' + QByteArray(name) + "\":");
    out += "  \"" + QByteArray(k.key) + "\": [";
    bool first = true;
    LocalDates dates(zone);
    std::vector<QVariant> values;
    for (std::size_t r = 0; r < k.count; ++r) {
        outputRow(k, k.fieldsAt(r), dates, values);
        // The separator goes before each record except the first, so there is no trailing comma,
        // which JSON does not allow.
        out += first ? "\n    {" : ",\n    {";
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i)
                out += ',';
            out += names[i];
            appendJsonValue(out, values[i]);
        }
        out += '}';
        first = false;
    }
    // A table without records closes on the same line as "[]".
    out += first ? "]" : "\n  ]";
}

// Gives the highest migration version that was applied successfully. Failed migrations do not
// count, and a database with no successful one gives 0.
qint64 schemaVersion(Database& db) {
    const bool hasBookkeeping =
        db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = $1"),
                  {QString::fromLatin1(migrationTable)})
            .toLongLong() > 0;
    // Querying the migration table when it does not exist would raise an SQL error, so its absence
    // is reported as version 0, which openDatabase can compare like any other.
    if (!hasBookkeeping)
        return 0;
    return db
        .scalar(QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM %1 WHERE success = 1")
                    .arg(QLatin1String(migrationTable)))
        .toLongLong();
}

Database openDatabase(const QString& path) {
    Database db;
    try {
        db = Database::openReadOnly(path);
    } catch (const SqlError& e) {
        // Whether the file exists is asked only after opening has failed, to choose the clearer
        // message.
        if (!QFileInfo::exists(path))
            throw ExportError(QStringLiteral("no database at %1").arg(path));
        throw ExportError(QStringLiteral("cannot read %1 as a Rororoz database: %2").arg(path, e.message()));
    }
    const qint64 version = schemaVersion(db);
    // Only an older schema is refused; an equal or newer one is read. The database is open
    // read-only here, so it cannot be migrated on the spot.
    if (version < exportSchemaVersion)
        throw ExportError(QStringLiteral("%1 has the schema of an older Rororoz (version %2, needs %3); "
                                         "open it once with Rororoz to bring it up to date")
                              .arg(path)
                              .arg(version)
                              .arg(exportSchemaVersion));
    return db;
}

History readAll(Database& db, const QString& path) {
    try {
        return readHistory(db);
    } catch (const SqlError& e) {
        throw ExportError(QStringLiteral("cannot read %1: %2").arg(path, e.message()));
    }
}

// An empty folder name means the current directory. The result is absolute, so the paths in the
// summary are too.
QString checkedOutDir(const QString& dir) {
    const QFileInfo info(dir.isEmpty() ? QStringLiteral(".") : dir);
    if (!info.exists())
        throw ExportError(QStringLiteral("output folder does not exist: %1").arg(dir));
    if (!info.isDir())
        throw ExportError(QStringLiteral("output folder is not a folder: %1").arg(dir));
    return info.absoluteFilePath();
}

// Opens every output under a temporary name, writes them all, then renames them into place.
void writeAll(const QString& dir, const std::vector<std::pair<QString, QByteArray>>& outputs) {
    // QSaveFile can be neither copied nor moved, hence the pointers. One that is destroyed without
    // a commit discards its temporary file, so an error in the first loop leaves existing exports
    // as they were.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (const auto& [name, bytes] : outputs) {
        auto file = std::make_unique<QSaveFile>(QDir(dir).filePath(name));
        if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size())
            throw ExportError(
                QStringLiteral("cannot write %1: %2").arg(file->fileName(), file->errorString()));
        files.push_back(std::move(file));
    }
    for (auto& file : files)
        if (!file->commit())
            throw ExportError(
                QStringLiteral("cannot write %1: %2").arg(file->fileName(), file->errorString()));
}

} // namespace

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a,"b" becomes "a,""b""". Other text is returned unchanged, leading and trailing spaces
// included.
QByteArray csvField(const QByteArray& utf8) {
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\n') && !utf8.contains('\r'))
        return utf8;
    QByteArray quoted = utf8;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

// The folder is checked before the database is opened, so a wrong folder is reported without
// reading any history.
ExportSummary exportHistory(const ExportOptions& options) {
    const QString dir = checkedOutDir(options.outDir);
    Database db = openDatabase(options.database);
    const History history = readAll(db, options.database);
    // All rows are in memory by now, so the file need not stay open while the outputs are built.
    db.close();
    const std::vector<Kind> kinds = kindsOf(history);

    ExportSummary summary;
    std::vector<std::pair<QString, QByteArray>> outputs;
    if (options.format == ExportFormat::Csv) {
        for (const Kind& k : kinds) {
            // The optional mark is the UTF-8 byte order mark, which helps some spreadsheet
            // programs recognise the encoding. It has to come before the header.
            QByteArray bytes = options.byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
            appendCsv(bytes, k, options.zone);
            outputs.emplace_back(QString::fromLatin1(k.key) + QStringLiteral(".csv"), bytes);
        }
    } else {
        QByteArray bytes = "{\n";
        // The ordered type keeps these members in the order written here; the plain JSON type
        // would sort them by key.
        const nlohmann::ordered_json head = {{"application", "Rororoz"},
                                             {"exported_at", instantFromMs(options.nowMs).toStdString()},
                                             {"time_zone", options.zone.id().toStdString()}};
        // Each line can end in a comma because the record arrays always follow. Dumping the value
        // adds its quotes and escapes.
        for (const auto& [key, value] : head.items())
            bytes += "  \"" + QByteArray::fromStdString(key) +
                     "\": " + QByteArray::fromStdString(value.dump()) + ",\n";
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            appendJson(bytes, kinds[i], options.zone);
            bytes += i + 1 < kinds.size() ? ",\n" : "\n";
        }
        bytes += "}\n";
        outputs.emplace_back(QStringLiteral("rororoz-history.json"), bytes);
    }
    writeAll(dir, outputs);
    // Filled in only after writeAll has returned, so the summary lists no file that failed to be
    // written.
    for (const auto& output : outputs)
        summary.files << QDir(dir).filePath(output.first);
    summary.rows = history.size();
    return summary;
}

} // namespace rz
