// rororoz-export: writes the focus history of a Rororoz database as CSV files or one JSON document.
// The database is only read, so it can run while the application does.

#include "export/HistoryExport.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/UiLanguage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

// Returns the status it is given, so a caller can report and leave main in one statement. The
// default of 1 marks a failed export; main passes 2 for mistakes on the command line.
int fail(const QString& message, int status = 1) {
    std::fprintf(stderr, "rororoz-export: %s\n", message.toLocal8Bit().constData());
    return status;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The desktop's language, as the application speaks it.
    rz::setUpUiLanguage(rz::QtTexts::AsTheyAre);
    // The parser's --version output is built from this name and version, so both are set before it
    // is used.
    QCoreApplication::setApplicationName(QStringLiteral("rororoz-export"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(rz::AppConfig::version));

    const QString defaultDatabase = rz::configDirectory() + QStringLiteral("/zazazuv.db");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the sessions, interruptions, stray thoughts, reviews and pets of a Rororoz "
                       "database as CSV files (one per kind) or one JSON document. The database is opened "
                       "read-only."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("The database file (default: %1).").arg(defaultDatabase),
                                QStringLiteral("FILE"), defaultDatabase);
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("csv or json (default: csv)."),
                                    QStringLiteral("FORMAT"), QStringLiteral("csv"));
    const QCommandLineOption out(
        QStringLiteral("out"), QStringLiteral("An existing folder to write into (default: the current one)."),
        QStringLiteral("DIR"), QStringLiteral("."));
    const QCommandLineOption bom(
        QStringLiteral("bom"),
        QStringLiteral("CSV only: start each file with the UTF-8 byte order mark, so that spreadsheet "
                       "programs that assume the system's code page read the Chinese texts correctly."));
    parser.addOptions({db, format, out, bom});
    // parse() only reports a problem, whereas process() would print it and exit by itself. That
    // keeps the exit status at 2 here, and it is why help and version are handled by hand below.
    // Both show functions end the process, so neither needs a return.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText(), 2);
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    // A bare word is refused rather than ignored: "rororoz-export json" would otherwise quietly
    // write CSV.
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()), 2);

    rz::ExportOptions options;
    // The comparison is case-sensitive, so "CSV" is an unknown format.
    const QString formatName = parser.value(format);
    if (formatName == QLatin1String("csv"))
        options.format = rz::ExportFormat::Csv;
    else if (formatName == QLatin1String("json"))
        options.format = rz::ExportFormat::Json;
    else
        return fail(QStringLiteral("unknown format \"%1\": use csv or json").arg(formatName), 2);
    options.byteOrderMark = parser.isSet(bom);
    // Checked once the format is known, so the order of the options on the command line makes no
    // difference.
    if (options.byteOrderMark && options.format != rz::ExportFormat::Csv)
        return fail(QStringLiteral("--bom is for CSV files only"), 2);
    options.database = parser.value(db);
    options.outDir = parser.value(out);
    // Zone and current time are handed in as plain values, which lets the benchmark run the same
    // export with fixed ones.
    options.zone = QTimeZone::systemTimeZone();
    options.nowMs = rz::SystemClock::instance().nowMs();
    try {
        // The paths are printed only after the whole export has returned, one per line, so a
        // script reading standard output gets no file names from a run that threw.
        const rz::ExportSummary summary = rz::exportHistory(options);
        for (const QString& file : summary.files)
            std::printf("%s\n", QDir::toNativeSeparators(file).toLocal8Bit().constData());
        return 0;
    } catch (const rz::ExportError& e) {
        return fail(QString::fromStdString(e.what()));
    }
}
