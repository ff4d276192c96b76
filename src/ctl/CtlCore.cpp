/*
 * Reads rororoz-ctl's command line and turns the timer's bus properties into text.
 * parseCommandLine yields a Command or an error message, and parses a --format value on the spot,
 * so a bad template is reported before the bus is involved. On the way back, statusFromProperties
 * builds a Status from loosely typed values, viewOf derives phase, seconds and texts for a given
 * moment, and the line, the JSON object and the template output all draw on that view. The current
 * time is passed in as a parameter; this code does not read the clock itself.
 */
#include "ctl/CtlCore.h"

#include "core/Instant.h"
#include "core/TimerBusNames.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace rz::ctl {

namespace {

// Gives the fallback when the property is missing, does not convert or, for uint, does not fit.
// The uint branch converts to 64 bits first and then checks the range, so 4294967296 yields the
// fallback instead of wrapping to 0.
template <class T> T number(const QVariantMap& map, const char* key, T fallback) {
    const QVariant v = map.value(QLatin1String(key));
    bool ok = false;
    if constexpr (std::is_same_v<T, uint>) {
        const qulonglong n = v.toULongLong(&ok);
        return ok && n <= 0xffffffffu ? static_cast<uint>(n) : fallback;
    } else {
        const qlonglong n = v.toLongLong(&ok);
        return ok ? n : fallback;
    }
}

QString text(const QVariantMap& map, const char* key) {
    const QVariant v = map.value(QLatin1String(key));
    // Stricter than number: no conversion is tried, so a value of another type gives an empty
    // string and not its digits as, say, a pet's name.
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// The status line of a running session: "专注中 12:34".
QString runningText(qint64 remainingSeconds) {
    return QCoreApplication::translate("rz::ctl", "专注中 %1").arg(minutesSecondsText(remainingSeconds));
}

struct ActionName {
    const char* word;
    Action action;
    int args;
};
// The last column is the exact number of positional arguments, checked by parseCommandLine. Help
// has no entry because --help returns before the table is searched by action.
constexpr ActionName actionNames[] = {
    {"status", Action::Status, 0},       {"start", Action::Start, 0},
    {"complete", Action::Complete, 0},   {"finish-early", Action::FinishEarly, 0},
    {"interrupt", Action::Interrupt, 2}, {"thought", Action::Thought, 1},
    {"show", Action::Show, 0},           {"mini", Action::Mini, 0},
};

} // namespace

// The error message for an unknown field lists the names in this order. A name added here also
// needs a branch in renderTemplate, which otherwise prints nothing for it.
const QStringList& templateFields() {
    static const QStringList fields{QStringLiteral("text"),      QStringLiteral("phase"),
                                    QStringLiteral("remaining"), QStringLiteral("remaining_seconds"),
                                    QStringLiteral("overtime"),  QStringLiteral("overtime_seconds"),
                                    QStringLiteral("end_time"),  QStringLiteral("today_completed"),
                                    QStringLiteral("pet_name"),  QStringLiteral("pet_level"),
                                    QStringLiteral("tooltip")};
    return fields;
}

// Collects literal text in one pass and closes it off as a piece before each field and at the end.
// "{{{phase}}}" becomes three pieces: the literal "{", the field phase and the literal "}".
std::variant<Template, QString> parseTemplate(const QString& format) {
    Template t;
    QString literal;
    // Empty stretches make no piece, so "{text}" gives just one. The exchange leaves the literal
    // empty for the next stretch.
    auto flush = [&] {
        if (!literal.isEmpty())
            t.pieces.push_back({false, std::exchange(literal, QString())});
    };
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // Also true for a repeated letter, but only the brace branches look at it.
        const bool doubled = i + 1 < format.size() && format.at(i + 1) == c;
        if (c == QLatin1Char('}')) {
            if (!doubled)
                return QStringLiteral("a lone \"}\" in the format (write \"}}\" for a brace)");
            literal += c;
            // Skips the second brace of the pair, which would otherwise be read as a lone one.
            ++i;
        } else if (c == QLatin1Char('{')) {
            if (doubled) {
                literal += c;
                ++i;
                continue;
            }
            const qsizetype close = format.indexOf(QLatin1Char('}'), i + 1);
            if (close < 0)
                return QStringLiteral("an unclosed \"{\" in the format");
            const QString name = format.mid(i + 1, close - i - 1);
            // An empty name, as in "{}", is refused here too. Both strings go into one arg call,
            // so a "%2" typed inside the name is not taken for a place marker.
            if (!templateFields().contains(name))
                return QStringLiteral("unknown field \"{%1}\" in the format (fields: %2)")
                    .arg(name.left(40), templateFields().join(QStringLiteral(", ")));
            flush();
            t.pieces.push_back({true, name});
            // Stops on the closing brace; the loop's own step then moves past it.
            i = close;
        } else {
            literal += c;
        }
    }
    flush();
    return t;
}

// Sorts the arguments into options, the command word and positional texts in one pass.
// Combinations are checked only after the loop, so options may stand before or after the command:
// "--json status" and "status --json" are the same.
std::variant<Command, QString> parseCommandLine(const QStringList& args) {
    Command cmd;
    bool actionGiven = false;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Drops whatever was read so far, so help wins over earlier options and commands. An
            // error in an earlier argument has already returned by then.
            cmd = Command{};
            cmd.action = Action::Help;
            return cmd;
        }
        if (a == QLatin1String("--json")) {
            cmd.json = true;
        } else if (a == QLatin1String("--follow")) {
            cmd.follow = true;
        } else if (a == QLatin1String("--format") || a.startsWith(QLatin1String("--format="))) {
            QString value;
            if (a.startsWith(QLatin1String("--format="))) {
                // 9 is the length of "--format=". The rest may be empty, which gives a template
                // without pieces and thus an empty line.
                value = a.mid(9);
            } else {
                if (i + 1 >= args.size())
                    return QStringLiteral("--format needs a template");
                // Takes the next argument whatever it looks like, even with a leading dash, and
                // moves i so the loop does not read it again.
                value = args.at(++i);
            }
            auto parsed = parseTemplate(value);
            if (auto* error = std::get_if<QString>(&parsed))
                return *error;
            // A repeated --format replaces the earlier template.
            cmd.format = std::get<Template>(std::move(parsed));
        } else if (a == QLatin1String("--")) {
            // Everything after "--" is positional: "thought -- --json" passes "--json" as the
            // text, where without the marker it would count as the option and be refused. The
            // command word has to come before the marker.
            positional += args.mid(i + 1);
            break;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1 && actionGiven &&
                   cmd.action != Action::Status) {
            // A reason or a thought may begin with a dash.
            positional += a;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // Reached by dashed words before any command or after status. A lone "-" is one
            // character long and passes as an ordinary word.
            return QStringLiteral("unknown option \"%1\"").arg(a.left(40));
        } else if (!actionGiven) {
            // The first plain word has to be a command. When there is none, cmd.action keeps its
            // default, Status.
            const auto* found = std::find_if(std::begin(actionNames), std::end(actionNames),
                                             [&](const ActionName& n) { return a == QLatin1String(n.word); });
            if (found == std::end(actionNames))
                return QStringLiteral("unknown command \"%1\"").arg(a.left(40));
            cmd.action = found->action;
            actionGiven = true;
        } else {
            positional += a;
        }
    }
    // Used below without a check for the end: cmd.action is either the default Status or was taken
    // from this same table, so an entry is found.
    const auto* name = std::find_if(std::begin(actionNames), std::end(actionNames),
                                    [&](const ActionName& n) { return n.action == cmd.action; });
    if ((cmd.json || cmd.follow || cmd.format) && cmd.action != Action::Status)
        return QStringLiteral("--json, --follow and --format go with status only");
    if (cmd.json && cmd.format)
        return QStringLiteral("--json and --format exclude each other");
    // The count must match exactly. "thought call back" without quotes brings two texts and is
    // refused with "one argument: TEXT".
    if (positional.size() != name->args)
        return QStringLiteral("\"%1\" takes %2")
            .arg(QLatin1String(name->word), name->args == 0   ? QStringLiteral("no argument")
                                            : name->args == 1 ? QStringLiteral("one argument: TEXT")
                                                              : QStringLiteral("two arguments: KIND REASON"));
    // Index 0 exists here because the count check above has already required two arguments.
    if (cmd.action == Action::Interrupt && positional.at(0) != QLatin1String("internal") &&
        positional.at(0) != QLatin1String("external"))
        return QStringLiteral("the kind of an interruption is \"internal\" or \"external\"");
    cmd.args = positional;
    return cmd;
}

QString helpText() {
    // The examples' texts follow the interface's language, as the status line does.
    //: An example interruption reason in rororoz-ctl's help.
    const QString reason = QCoreApplication::translate("rz::ctl", "电话");
    //: An example stray thought in rororoz-ctl's help.
    const QString thought = QCoreApplication::translate("rz::ctl", "回邮件");
    const QString usage = QStringLiteral(
        "Usage: rororoz-ctl [COMMAND] [OPTIONS]\n"
        "Controls the running Rororoz over the session bus (com.zazazuv.app).\n"
        "\n"
        "Commands:\n"
        "  status                    the timer in one line (the default command)\n"
        "                              rororoz-ctl status            -> %1\n"
        "    --json                  one JSON object: phase, remaining_seconds, overtime_seconds,\n"
        "                            end_time, today_completed, pet_name, pet_level, text, tooltip, class\n"
        "                              rororoz-ctl status --json\n"
        "    --follow                a new line (or object) on every change and every second while a\n"
        "                            session runs; waits for Rororoz when it is not running\n"
        "                              rororoz-ctl status --json --follow   (a waybar custom module)\n"
        "    --format TEMPLATE       your own text; fields: {text} {phase} {remaining}\n"
        "                            {remaining_seconds} {overtime} {overtime_seconds} {end_time}\n"
        "                            {today_completed} {pet_name} {pet_level} {tooltip}; {{ and }} for "
        "braces\n"
        "                              rororoz-ctl status --follow --format '🍅 {remaining}'\n"
        "  start                     start a focus session of the configured length\n"
        "                              rororoz-ctl start\n"
        "  complete                  complete the task once the focus time is over\n"
        "                              rororoz-ctl complete\n"
        "  finish-early              finish the running session early\n"
        "                              rororoz-ctl finish-early\n"
        "  interrupt KIND REASON     log an interruption (KIND: internal or external); ends the session\n"
        "                              rororoz-ctl interrupt external '%2'\n"
        "  thought TEXT              write a stray thought while a session runs\n"
        "                              rororoz-ctl thought '%3'\n"
        "  show                      show the main window\n"
        "                              rororoz-ctl show\n"
        "  mini                      show the mini window\n"
        "                              rororoz-ctl mini\n"
        "\n"
        "start, show and mini start Rororoz when it is not running; the others do not.\n"
        "Exit status: 0 done, 1 refused (the reason on standard error), 2 usage error,\n"
        "3 Rororoz is not running.\n");
    // 754 is 12 × 60 + 34, the 12:34 of the example. It goes through runningText, so the help
    // shows the same wording as a real status line.
    return usage.arg(runningText(754), reason, thought);
}

QString methodFor(Action action) {
    // There is no default label, so compilers that warn about unhandled enumerators point here
    // when an Action is added.
    switch (action) {
    case Action::Start:
        return QStringLiteral("Start");
    case Action::Complete:
        return QStringLiteral("Complete");
    case Action::FinishEarly:
        return QStringLiteral("FinishEarly");
    case Action::Interrupt:
        return QStringLiteral("Interrupt");
    case Action::Thought:
        return QStringLiteral("AddThought");
    case Action::Show:
        return QStringLiteral("ShowMainWindow");
    case Action::Mini:
        return QStringLiteral("ShowMiniWindow");
    case Action::Help:
    case Action::Status:
        // runCommand deals with both before it asks for a method name.
        break;
    }
    return {};
}

// The help text names the same three commands as starting the program; the two have to change
// together.
bool startsProgram(Action action) {
    return action == Action::Start || action == Action::Show || action == Action::Mini;
}

Status statusFromProperties(const QVariantMap& p) {
    Status s;
    // Having properties at all means a program answered; for the other case Follower::print uses a
    // default Status instead of calling this.
    s.running = true;
    // An absent Phase comes out empty, which is not "idle"; if SessionId is absent as well, its 0
    // still makes viewOf show idle.
    s.phase = text(p, "Phase");
    s.sessionId = number<qint64>(p, "SessionId", 0);
    s.startTime = number<qint64>(p, "StartTime", 0);
    s.endTime = number<qint64>(p, "EndTime", 0);
    s.durationMinutes = number<uint>(p, "DurationMinutes", 0);
    s.todayCompleted = number<uint>(p, "TodayCompleted", 0);
    s.petName = text(p, "PetName");
    s.petLevel = number<uint>(p, "PetLevel", 0);
    return s;
}

View viewOf(const Status& s, qint64 nowMs) {
    View v;
    // Returns before the day's count and the pet are added, as no program is there to supply them.
    if (!s.running) {
        v.phase = QStringLiteral("stopped");
        v.text = QCoreApplication::translate("rz::ctl", "未运行");
        v.tooltip = QCoreApplication::translate("rz::ctl", "Rororoz 未运行");
        return v;
    }
    // A session needs both a phase other than "idle" and a nonzero id. Which other phase the
    // program names makes no difference, since the clock decides between running and overdue
    // below.
    const bool session = s.phase != QLatin1String("idle") && s.sessionId != 0;
    if (!session) {
        v.phase = QStringLiteral("idle");
        v.text = QCoreApplication::translate("rz::ctl", "就绪");
    } else if (nowMs < s.endTime) {
        const qint64 left = s.endTime - nowMs;
        v.phase = QStringLiteral("running");
        // Rounds up, so a session opens at its full length and shows 1 until the end: 12345 ms
        // gives 13, 12000 gives 12, 1 gives 1. Exactly 0 ms left belongs to the overdue branch.
        v.remainingSeconds = left / 1000 + (left % 1000 != 0 ? 1 : 0);
        v.text = runningText(v.remainingSeconds);
    } else {
        v.phase = QStringLiteral("overdue");
        // Rounds down, so overtime opens at 0: 999 ms past the end gives 0 and 1000 gives 1.
        // Follower::print times its ticks to these whole-second steps from endTime, so a change in
        // the rounding affects both.
        v.overtimeSeconds = (nowMs - s.endTime) / 1000;
        v.text =
            QCoreApplication::translate("rz::ctl", "已超时 %1").arg(minutesSecondsText(v.overtimeSeconds));
    }
    // The count is passed as translate's n argument, which fills %n and lets a translation choose
    // its plural form.
    v.tooltip = QCoreApplication::translate("rz::ctl", "今日完成 %n 个番茄", nullptr, int(s.todayCompleted));
    // Without a name the level is left out as well.
    if (!s.petName.isEmpty())
        v.tooltip += QStringLiteral(" · %1 Lv.%2").arg(s.petName).arg(s.petLevel);
    return v;
}

QString statusLine(const Status& status, qint64 nowMs) {
    return viewOf(status, nowMs).text;
}

QByteArray statusJson(const Status& s, qint64 nowMs) {
    const View v = viewOf(s, nowMs);
    QJsonObject o;
    o.insert(QStringLiteral("phase"), v.phase);
    o.insert(QStringLiteral("remaining_seconds"), v.remainingSeconds);
    o.insert(QStringLiteral("overtime_seconds"), v.overtimeSeconds);
    // Milliseconds since the epoch, the same scale as nowMs. While idle it passes on whatever
    // EndTime the program reports.
    o.insert(QStringLiteral("end_time"), s.running ? s.endTime : 0);
    // QJsonValue has no constructor for uint and the call would be ambiguous, hence the cast.
    o.insert(QStringLiteral("today_completed"), qint64(s.todayCompleted));
    o.insert(QStringLiteral("pet_name"), s.petName);
    o.insert(QStringLiteral("pet_level"), qint64(s.petLevel));
    o.insert(QStringLiteral("text"), v.text);
    o.insert(QStringLiteral("tooltip"), v.tooltip);
    // Repeats the phase under the key that a waybar custom module uses as its CSS class, so a
    // style sheet can tell running from overdue.
    o.insert(QStringLiteral("class"), v.phase);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Joins the pieces in order. Values are appended as they are and not parsed again, so a pet named
// "{text}" prints just that. Seconds that do not apply to the phase are 0 rather than missing,
// such as the overtime of a running session.
QString renderTemplate(const Template& format, const Status& s, qint64 nowMs) {
    const View v = viewOf(s, nowMs);
    QString out;
    for (const Template::Piece& piece : format.pieces) {
        if (!piece.field) {
            out += piece.text;
            continue;
        }
        // parseTemplate has already refused unknown names, so the chain below ends without a final
        // else.
        const QString& f = piece.text;
        if (f == QLatin1String("text"))
            out += v.text;
        else if (f == QLatin1String("phase"))
            out += v.phase;
        else if (f == QLatin1String("remaining"))
            out += minutesSecondsText(v.remainingSeconds);
        else if (f == QLatin1String("remaining_seconds"))
            out += QString::number(v.remainingSeconds);
        else if (f == QLatin1String("overtime"))
            out += minutesSecondsText(v.overtimeSeconds);
        else if (f == QLatin1String("overtime_seconds"))
            out += QString::number(v.overtimeSeconds);
        else if (f == QLatin1String("end_time"))
            out += QString::number(s.running ? s.endTime : 0);
        else if (f == QLatin1String("today_completed"))
            out += QString::number(s.todayCompleted);
        else if (f == QLatin1String("pet_name"))
            out += s.petName;
        else if (f == QLatin1String("pet_level"))
            out += QString::number(s.petLevel);
        else if (f == QLatin1String("tooltip"))
            out += v.tooltip;
    }
    return out;
}

// The program's own two errors come first: a refusal, and a bad argument, which exits like a usage
// error found on the command line.
int exitStatusForError(const QString& name) {
    if (name == QLatin1String(timerbus::refusedError))
        return exitRefused;
    if (name == QLatin1String(timerbus::invalidArgumentError))
        return exitUsage;
    // These names mean that no timer answered: nobody owns the service name, it could not be
    // started, the connection is gone, or the name is owned but the object is not there.
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Spawn.ServiceNotFound") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Spawn.ChildExited") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Disconnected") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NoServer") ||
        name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject"))
        return exitNotRunning;
    // Anything else counts as refused, including a call that ran into its timeout, which the bus
    // reports as NoReply.
    return exitRefused;
}

} // namespace rz::ctl
