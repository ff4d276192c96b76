#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <variant>
#include <vector>

// What rororoz-ctl does apart from talking to the bus: reading its command line, and turning the timer's
// properties into the line, the JSON object or the template a panel shows. No I/O here.
namespace rz::ctl {

// Exit statuses.
inline constexpr int exitDone = 0;
inline constexpr int exitRefused = 1;
inline constexpr int exitUsage = 2;
inline constexpr int exitNotRunning = 3;

enum class Action { Help, Status, Start, Complete, FinishEarly, Interrupt, Thought, Show, Mini };

// A --format template: literal text and named fields, "{{" and "}}" for braces.
struct Template {
    struct Piece {
        bool field = false;
        QString text; // the literal text, or the field's name
    };
    std::vector<Piece> pieces;
};
// The template, or the reason it is none (an unknown field, an unclosed brace).
std::variant<Template, QString> parseTemplate(const QString& text);
// The fields a template may name.
const QStringList& templateFields();

struct Command {
    Action action = Action::Status;
    bool json = false;
    bool follow = false;
    std::optional<Template> format;
    QStringList args; // interrupt: kind, reason; thought: text
};
// The command line without the program's name; a usage error as its message.
std::variant<Command, QString> parseCommandLine(const QStringList& args);
QString helpText();

// The bus method an action calls ("" for help and status) and whether it may start the program.
QString methodFor(Action action);
bool startsProgram(Action action);

// The timer as the bus shows it; `running` false when no copy of the program runs.
struct Status {
    bool running = false;
    QString phase = QStringLiteral("idle");
    qint64 sessionId = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
    uint durationMinutes = 0;
    uint todayCompleted = 0;
    QString petName;
    uint petLevel = 0;
};
// From the properties (GetAll, or merged PropertiesChanged); missing or mistyped values keep defaults.
Status statusFromProperties(const QVariantMap& properties);

// What a panel shows at `nowMs`; the phase follows the clock from EndTime, so a line printed after the
// planned end reads overdue before the program says so.
struct View {
    QString phase; // "idle", "running", "overdue", or "stopped" when no program runs
    qint64 remainingSeconds = 0;
    qint64 overtimeSeconds = 0;
    // For people, in the interface's language ("专注中 12:34", "已超时 03:10", "就绪", "未运行"); scripts
    // read the phase and the numbers.
    QString text;
    QString tooltip; // the day's count and the pet
};
View viewOf(const Status& status, qint64 nowMs);

QString statusLine(const Status& status, qint64 nowMs);
// One JSON object on one line, without the line break.
QByteArray statusJson(const Status& status, qint64 nowMs);
QString renderTemplate(const Template& format, const Status& status, qint64 nowMs);

// The exit status for an error reply of the bus.
int exitStatusForError(const QString& errorName);

} // namespace rz::ctl
