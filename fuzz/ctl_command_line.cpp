// rororoz-ctl's command line (the input's NUL-separated pieces as arguments) and its --format template
// (the whole input), rendered for each phase.
#include "ctl/CtlCore.h"
#include "FuzzSupport.h"

#include <QJsonDocument>
#include <cstdlib>

namespace {

using namespace rz::ctl;

// One status for each phase: idle, running from 1000 to 1501000 ms, and a default-made one. The
// running pet's name holds a field look-alike, a quote and a brace, so inserted values that
// resemble template or JSON syntax are tried too.
std::vector<Status> statuses() {
    Status idle = statusFromProperties({{QStringLiteral("Phase"), QStringLiteral("idle")}});
    Status running = statusFromProperties({{QStringLiteral("Phase"), QStringLiteral("running")},
                                           {QStringLiteral("SessionId"), qlonglong(7)},
                                           {QStringLiteral("StartTime"), qlonglong(1000)},
                                           {QStringLiteral("EndTime"), qlonglong(1501000)},
                                           {QStringLiteral("PetName"), QStringLiteral("{pet_name} \"}")}});
    Status stopped;
    return {idle, running, stopped};
}

// The template written back: literals with their braces doubled, fields in braces.
QString unparse(const Template& t) {
    QString out;
    for (const auto& piece : t.pieces) {
        if (piece.field) {
            out += QLatin1Char('{') + piece.text + QLatin1Char('}');
        } else {
            // A lone brace would read as the start or end of a field, so the literal a{b goes out
            // as a{{b.
            QString text = piece.text;
            text.replace(QLatin1Char('{'), QStringLiteral("{{"))
                .replace(QLatin1Char('}'), QStringLiteral("}}"));
            out += text;
        }
    }
    return out;
}

void checkTemplate(const Template& t) {
    // What we read, written back, reads the same.
    const auto again = parseTemplate(unparse(t));
    const auto* same = std::get_if<Template>(&again);
    // The written texts are compared, not the pieces, so two templates that split their literals
    // differently still count as equal.
    if (!same || unparse(*same) != unparse(t))
        std::abort();
    // The times lie before the start, one millisecond before the end, exactly at the end, and far
    // past it.
    for (const Status& s : statuses())
        for (qint64 now : {qint64(0), qint64(1500999), qint64(1501000), qint64(1LL << 50)})
            (void)renderTemplate(t, s, now);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rz::fuzz::ensureApplication();
    const QByteArray input = rz::fuzz::bytes(data, size);
    QStringList args;
    // Empty pieces are kept: two NULs in a row give an empty argument, and empty input gives one
    // empty argument rather than none.
    for (const QByteArray& piece : input.split('\0'))
        args << QString::fromUtf8(piece);
    const auto parsed = parseCommandLine(args);
    if (const auto* cmd = std::get_if<Command>(&parsed)) {
        if (cmd->format)
            checkTemplate(*cmd->format);
        for (const Status& s : statuses())
            if (!QJsonDocument::fromJson(statusJson(s, 1000)).isObject())
                std::abort();
    } else if (std::get<QString>(parsed).isEmpty()) {
        std::abort(); // a usage error always says what is wrong
    }
    // The same bytes are read again as one template, NULs included, so templates are reached
    // without a valid command line around them. A parse error is an accepted outcome here.
    const auto whole = parseTemplate(QString::fromUtf8(input));
    if (const auto* t = std::get_if<Template>(&whole))
        checkTemplate(*t);
    return 0;
}
