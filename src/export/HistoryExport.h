#pragma once

#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <stdexcept>

namespace rz {

enum class ExportFormat { Csv, Json };

struct ExportOptions {
    QString database; // the database file, opened read-only
    ExportFormat format = ExportFormat::Csv;
    QString outDir;   // an existing, writable folder
    QTimeZone zone;   // gives the local-date columns
    qint64 nowMs = 0; // the export's own time stamp (JSON only)
    // CSV only: each file starts with the UTF-8 byte order mark, by which spreadsheet programs that
    // otherwise assume the system's code page recognise UTF-8.
    bool byteOrderMark = false;
};

struct ExportSummary {
    QStringList files; // written, in order
    qint64 rows = 0;   // records of every kind together
};

// What the user is told, one line, when an export cannot be made.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The oldest schema the export understands: the version of the last migration.
inline constexpr qint64 exportSchemaVersion = 4;

// Writes the sessions, interruptions, stray thoughts, daily reviews and pets of the database: one CSV
// file per kind (RFC 4180, UTF-8, optionally with a byte order mark, a header row) or one JSON document.
// Instants are written as stored, each beside the local date it falls on. Every file is written under a
// temporary name and renamed only once all of them are complete, so a failure leaves no partial file behind.
// Throws ExportError.
ExportSummary exportHistory(const ExportOptions& options);

// One CSV field, quoted when it holds a comma, a quote or a line break.
QByteArray csvField(const QByteArray& utf8);

} // namespace rz
