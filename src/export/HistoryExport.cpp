#include "export/HistoryExport.h"

#include "core/Instant.h"
#include "persistence/Database.h"
#include "persistence/Migrations.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace rz {

namespace {

enum class Kind { Text, Number, Flag };

struct Column {
    const char* name;
    Kind kind;
};

// One kind of record: its table, the file it goes to, its columns in output order and the instant
// whose local date is written after it (none for reviews, which are dated already, and pets).
struct Table {
    const char* table;
    const char* key; // file name without extension, and the JSON member
    const char* order;
    std::vector<Column> columns;
    const char* datedBy = nullptr;
};

const std::vector<Table>& tables() {
    static const std::vector<Table> list = {
        {"pomodoro_sessions",
         "sessions",
         "start_time, id",
         {{"id", Kind::Number},
          {"start_time", Kind::Text},
          {"end_time", Kind::Text},
          {"duration_minutes", Kind::Number},
          {"completed", Kind::Flag},
          {"pet_xp_gained", Kind::Number},
          {"overtime_seconds", Kind::Number}},
         "start_time"},
        {"interruptions",
         "interruptions",
         "timestamp, id",
         {{"id", Kind::Number},
          {"session_id", Kind::Number},
          {"type", Kind::Text},
          {"note", Kind::Text},
          {"timestamp", Kind::Text}},
         "timestamp"},
        {"stray_thoughts",
         "stray_thoughts",
         "timestamp, id",
         {{"id", Kind::Number},
          {"session_id", Kind::Number},
          {"content", Kind::Text},
          {"timestamp", Kind::Text},
          {"completed", Kind::Flag},
          {"sort_order", Kind::Number}},
         "timestamp"},
        {"reflections",
         "reviews",
         "date",
         {{"date", Kind::Text},
          {"content", Kind::Text},
          {"is_first_submission", Kind::Flag},
          {"submitted_at", Kind::Text},
          {"updated_at", Kind::Text}}},
        {"pets",
         "pets",
         "id",
         {{"id", Kind::Number},
          {"name", Kind::Text},
          {"key", Kind::Text},
          {"element", Kind::Text},
          {"stage", Kind::Text},
          {"exp", Kind::Number},
          {"level", Kind::Number},
          {"created_at", Kind::Text},
          {"spawn_x", Kind::Number},
          {"spawn_y", Kind::Number},
          {"is_unlocked", Kind::Flag},
          {"description", Kind::Text}}},
    };
    return list;
}

constexpr const char* localDateColumn = "local_date";

// The output columns of a table: its own, with the local date right after the instant it comes from.
std::vector<const char*> headerOf(const Table& t) {
    std::vector<const char*> names;
    for (const Column& c : t.columns) {
        names.push_back(c.name);
        if (t.datedBy && qstrcmp(c.name, t.datedBy) == 0)
            names.push_back(localDateColumn);
    }
    return names;
}

QString selectOf(const Table& t) {
    QStringList names;
    for (const Column& c : t.columns)
        names << QString::fromLatin1(c.name);
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
        .arg(names.join(QStringLiteral(", ")), QLatin1String(t.table), QLatin1String(t.order));
}

// The local date of a stored instant, or nothing when the text is not one.
QVariant localDateOf(const QVariant& instant, const QTimeZone& zone) {
    if (instant.typeId() != QMetaType::QString)
        return QVariant::fromValue(nullptr);
    const auto ms = msFromInstant(instant.toString());
    if (!ms)
        return QVariant::fromValue(nullptr);
    return localDateKeyOf(*ms, zone);
}

// A row in output order: each stored value as read, plus the local date.
std::vector<QVariant> outputRow(const Table& t, const SqlRow& row, const QTimeZone& zone) {
    std::vector<QVariant> values;
    values.reserve(t.columns.size() + 1);
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        values.push_back(row.cells()[i].second);
        if (t.datedBy && qstrcmp(t.columns[i].name, t.datedBy) == 0)
            values.push_back(localDateOf(values.back(), zone));
    }
    return values;
}

bool isNull(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.typeId() == QMetaType::Nullptr;
}

QByteArray csvText(const QVariant& v) {
    if (isNull(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return QByteArray::number(v.toLongLong());
    case QMetaType::Double:
        return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QByteArray:
        return v.toByteArray().toBase64();
    default:
        return v.toString().toUtf8();
    }
}

nlohmann::ordered_json jsonValue(const QVariant& v, Kind kind) {
    if (isNull(v))
        return nullptr;
    switch (v.typeId()) {
    case QMetaType::LongLong:
        if (kind == Kind::Flag && (v.toLongLong() == 0 || v.toLongLong() == 1))
            return v.toLongLong() == 1;
        return v.toLongLong();
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QByteArray:
        return v.toByteArray().toBase64().toStdString();
    default:
        return v.toString().toStdString();
    }
}

Kind kindOf(const Table& t, const char* name) {
    for (const Column& c : t.columns)
        if (qstrcmp(c.name, name) == 0)
            return c.kind;
    return Kind::Text;
}

void appendCsv(QByteArray& out, const Table& t, const SqlRows& rows, const QTimeZone& zone) {
    const auto header = headerOf(t);
    for (std::size_t i = 0; i < header.size(); ++i)
        out += (i ? "," : "") + QByteArray(header[i]);
    out += "\r\n";
    for (const SqlRow& row : rows) {
        const auto values = outputRow(t, row, zone);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i)
                out += ',';
            out += csvField(csvText(values[i]));
        }
        out += "\r\n";
    }
}

void appendJson(QByteArray& out, const Table& t, const SqlRows& rows, const QTimeZone& zone) {
    const auto header = headerOf(t);
    std::vector<Kind> kinds;
    for (const char* name : header)
        kinds.push_back(kindOf(t, name));
    out += "  \"" + QByteArray(t.key) + "\": [";
    bool first = true;
    for (const SqlRow& row : rows) {
        const auto values = outputRow(t, row, zone);
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        for (std::size_t i = 0; i < values.size(); ++i)
            record[header[i]] = jsonValue(values[i], kinds[i]);
        out += first ? "\n    " : ",\n    ";
        out += QByteArray::fromStdString(record.dump());
        first = false;
    }
    out += first ? "]" : "\n  ]";
}

qint64 schemaVersion(Database& db) {
    const bool hasBookkeeping =
        db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = $1"),
                  {QString::fromLatin1(migrationTable)})
            .toLongLong() > 0;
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
        if (!QFileInfo::exists(path))
            throw ExportError(QStringLiteral("no database at %1").arg(path));
        throw ExportError(QStringLiteral("cannot read %1 as a Rororoz database: %2").arg(path, e.message()));
    }
    const qint64 version = schemaVersion(db);
    if (version < exportSchemaVersion)
        throw ExportError(QStringLiteral("%1 has the schema of an older Rororoz (version %2, needs %3); "
                                         "open it once with Rororoz to bring it up to date")
                              .arg(path)
                              .arg(version)
                              .arg(exportSchemaVersion));
    return db;
}

std::vector<SqlRows> readAll(Database& db, const QString& path) {
    std::vector<SqlRows> all;
    try {
        // One read transaction: every table as of the same moment, even while the app writes.
        db.execute(QStringLiteral("BEGIN"));
        for (const Table& t : tables())
            all.push_back(db.select(selectOf(t)));
        db.execute(QStringLiteral("COMMIT"));
    } catch (const SqlError& e) {
        throw ExportError(QStringLiteral("cannot read %1: %2").arg(path, e.message()));
    }
    return all;
}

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

QByteArray csvField(const QByteArray& utf8) {
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\n') && !utf8.contains('\r'))
        return utf8;
    QByteArray quoted = utf8;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

ExportSummary exportHistory(const ExportOptions& options) {
    const QString dir = checkedOutDir(options.outDir);
    Database db = openDatabase(options.database);
    const std::vector<SqlRows> all = readAll(db, options.database);
    db.close();

    ExportSummary summary;
    std::vector<std::pair<QString, QByteArray>> outputs;
    if (options.format == ExportFormat::Csv) {
        for (std::size_t i = 0; i < tables().size(); ++i) {
            QByteArray bytes = options.byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
            appendCsv(bytes, tables()[i], all[i], options.zone);
            outputs.emplace_back(QString::fromLatin1(tables()[i].key) + QStringLiteral(".csv"), bytes);
        }
    } else {
        QByteArray bytes = "{\n";
        const nlohmann::ordered_json head = {{"application", "Rororoz"},
                                             {"exported_at", instantFromMs(options.nowMs).toStdString()},
                                             {"time_zone", options.zone.id().toStdString()}};
        for (const auto& [key, value] : head.items())
            bytes += "  \"" + QByteArray::fromStdString(key) +
                     "\": " + QByteArray::fromStdString(value.dump()) + ",\n";
        for (std::size_t i = 0; i < tables().size(); ++i) {
            appendJson(bytes, tables()[i], all[i], options.zone);
            bytes += i + 1 < tables().size() ? ",\n" : "\n";
        }
        bytes += "}\n";
        outputs.emplace_back(QStringLiteral("rororoz-history.json"), bytes);
    }
    writeAll(dir, outputs);
    for (const auto& output : outputs)
        summary.files << QDir(dir).filePath(output.first);
    for (const SqlRows& rows : all)
        summary.rows += qint64(rows.size());
    return summary;
}

} // namespace rz
