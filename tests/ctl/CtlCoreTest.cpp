/*
 * Checks the control client's logic with plain values, without a bus or a running program.
 * Arguments go through parseCommandLine() to a Command or an error text; bus properties go through
 * statusFromProperties() to a Status, which statusLine(), statusJson(), viewOf() and
 * renderTemplate() turn into output. The current time is passed in as milliseconds, so the
 * expected texts are exact. Texts come out in Chinese until a test creates an EnglishInterface, so
 * the order of these steps within a test matters.
 */
#include "ctl/CtlCore.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace rz::ctl;

namespace {

// A status as the bus would deliver it, with times in milliseconds. The casts keep the property
// types, since a value of the wrong type is treated as missing.
Status running(qint64 start, qint64 end, uint completed = 2, QString pet = QStringLiteral("小火鸡"),
               uint level = 3) {
    return statusFromProperties({{"Phase", "running"},
                                 {"SessionId", qlonglong(7)},
                                 {"StartTime", qlonglong(start)},
                                 {"EndTime", qlonglong(end)},
                                 {"TodayCompleted", completed},
                                 {"PetName", pet},
                                 {"PetLevel", level}});
}

} // namespace

TEST(CtlCommandLine, ParsesCommandsAndRefusesMisuse) {
    struct Case {
        QStringList args;
        std::optional<Action> action; // none: a usage error
        QStringList rest = {};
    };
    // The words of an interrupt are taken as they stand, even empty or with a leading dash, while
    // after thought a -- is what turns --json into text. start refuses --json, and --json and
    // --format exclude each other.
    const Case cases[] = {
        {{}, Action::Status},
        {{"status", "--json", "--follow"}, Action::Status},
        {{"--json"}, Action::Status},
        {{"-h"}, Action::Help},
        {{"start", "--help"}, Action::Help},
        {{"start"}, Action::Start},
        {{"finish-early"}, Action::FinishEarly},
        {{"interrupt", "external", "电话"}, Action::Interrupt, {"external", "电话"}},
        {{"interrupt", "internal", ""}, Action::Interrupt, {"internal", ""}},
        {{"interrupt", "internal", "-x"}, Action::Interrupt, {"internal", "-x"}},
        {{"thought", "--", "--json"}, Action::Thought, {"--json"}},
        {{"mini"}, Action::Mini},
        {{"bogus"}, std::nullopt},
        {{"status", "extra"}, std::nullopt},
        {{"--bogus"}, std::nullopt},
        {{"start", "now"}, std::nullopt},
        {{"start", "--json"}, std::nullopt},
        {{"thought"}, std::nullopt},
        {{"thought", "a", "b"}, std::nullopt},
        {{"interrupt", "sideways", "x"}, std::nullopt},
        {{"interrupt", "internal"}, std::nullopt},
        {{"--format"}, std::nullopt},
        {{"--json", "--format", "{text}"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = parseCommandLine(c.args);
        const std::string what = c.args.join(' ').toStdString();
        if (!c.action) {
            ASSERT_TRUE(std::holds_alternative<QString>(parsed)) << what;
            EXPECT_FALSE(std::get<QString>(parsed).isEmpty()) << what;
            continue;
        }
        // The text after << is evaluated only when the check fails, so std::get<QString> is not
        // reached while the result holds a Command.
        ASSERT_TRUE(std::holds_alternative<Command>(parsed))
            << what << ": " << std::get<QString>(parsed).toStdString();
        EXPECT_EQ(std::get<Command>(parsed).action, *c.action) << what;
        EXPECT_EQ(std::get<Command>(parsed).args, c.rest) << what;
    }
    const auto follow = std::get<Command>(parseCommandLine({"--format={remaining}", "--follow"}));
    EXPECT_TRUE(follow.follow && follow.format && !follow.json);
}

TEST(CtlCommandLine, OnlyStartShowAndMiniStartTheProgram) {
    for (Action a : {Action::Start, Action::Show, Action::Mini})
        EXPECT_TRUE(startsProgram(a));
    for (Action a :
         {Action::Status, Action::Complete, Action::FinishEarly, Action::Interrupt, Action::Thought})
        EXPECT_FALSE(startsProgram(a));
    EXPECT_EQ(methodFor(Action::Thought), "AddThought");
    // Exit status 2 is for a bad argument and 3 for a service name nobody owns; a refusal and a
    // missing reply both end as 1.
    EXPECT_EQ(exitStatusForError("com.zazazuv.app.Error.Refused"), 1);
    EXPECT_EQ(exitStatusForError("com.zazazuv.app.Error.InvalidArgument"), 2);
    EXPECT_EQ(exitStatusForError("org.freedesktop.DBus.Error.ServiceUnknown"), 3);
    EXPECT_EQ(exitStatusForError("org.freedesktop.DBus.Error.NoReply"), 1);
}

// The line follows the clock from EndTime: the remaining time rounds up, the overtime down, the phase
// turns at the end instant itself.
TEST(CtlStatus, LinesInEachPhase) {
    const Status s = running(0, 1500000);
    EXPECT_EQ(statusLine(s, 0), "专注中 25:00");
    EXPECT_EQ(statusLine(s, 1500000 - 754000), "专注中 12:34");
    // One millisecond left still shows a second, so 00:00 first appears with the change to
    // overtime.
    EXPECT_EQ(statusLine(s, 1499999), "专注中 00:01");
    EXPECT_EQ(statusLine(s, 1500000), "已超时 00:00");
    // 190999 ms are cut to 190 s, which is 3 * 60 + 10. Minutes are not carried into hours, as the
    // next line shows with 120:00.
    EXPECT_EQ(statusLine(s, 1500000 + 190999), "已超时 03:10");
    EXPECT_EQ(statusLine(s, 1500000 + 7200000), "已超时 120:00");
    EXPECT_EQ(statusLine(statusFromProperties({{"Phase", "idle"}}), 5), "就绪");
    // A default Status stands for no running program, whereas one read from properties counts as
    // running even when the phase is unusable.
    EXPECT_EQ(statusLine(Status{}, 5), "未运行");
    // Values of the wrong type count as missing.
    EXPECT_EQ(statusLine(statusFromProperties({{"Phase", 3}, {"SessionId", "x"}}), 5), "就绪");
}

TEST(CtlStatus, JsonForPanels) {
    const auto object = [](const Status& s, qint64 now) {
        // Parsing the output again tests the escaping too: the quotes and line break in the pet's
        // name have to come back unchanged.
        return QJsonDocument::fromJson(statusJson(s, now)).object();
    };
    const QJsonObject run = object(running(0, 1500000, 2, "say \"hi\"\n"), 1500000 - 754000);
    EXPECT_EQ(run.value("phase").toString(), "running");
    EXPECT_EQ(run.value("class").toString(), "running");
    EXPECT_EQ(run.value("remaining_seconds").toInteger(), 754);
    EXPECT_EQ(run.value("overtime_seconds").toInteger(), 0);
    EXPECT_EQ(run.value("end_time").toInteger(), 1500000);
    EXPECT_EQ(run.value("today_completed").toInteger(), 2);
    EXPECT_EQ(run.value("pet_name").toString(), "say \"hi\"\n");
    EXPECT_EQ(run.value("pet_level").toInteger(), 3);
    EXPECT_EQ(run.value("text").toString(), "专注中 12:34");
    EXPECT_EQ(run.value("tooltip").toString(), "今日完成 2 个番茄 · say \"hi\"\n Lv.3");
    // Looked for in the raw bytes, since parsing accepts line breaks between fields and would hide
    // them.
    EXPECT_FALSE(statusJson(running(0, 1), 0).contains('\n')) << "one object a line";

    const QJsonObject over = object(running(0, 1500000), 1500000 + 190999);
    // The properties still say running; overdue is worked out from the clock having passed
    // EndTime, and the remaining time stops at 0.
    EXPECT_EQ(over.value("class").toString(), "overdue");
    EXPECT_EQ(over.value("overtime_seconds").toInteger(), 190);
    EXPECT_EQ(over.value("remaining_seconds").toInteger(), 0);
    const QJsonObject stopped = object(Status{}, 0);
    EXPECT_EQ(stopped.value("class").toString(), "stopped");
    EXPECT_EQ(stopped.value("text").toString(), "未运行");
}

TEST(CtlFormat, TemplatesAndTheirErrors) {
    const auto t = std::get<Template>(parseTemplate("🍅 {remaining} ({today_completed}) {{lit}} {pet_name}"));
    // 61000 ms left give 01:01. The braces in the pet's name come through because values are
    // filled in after the template has been parsed.
    EXPECT_EQ(renderTemplate(t, running(0, 1500000, 4, "{text}"), 1500000 - 61000),
              "🍅 01:01 (4) {lit} {text}")
        << "a value is never read as a template";
    EXPECT_EQ(renderTemplate(std::get<Template>(parseTemplate("{phase}/{overtime}/{overtime_seconds}")),
                             running(0, 10), 2010),
              "overdue/00:02/2");
    EXPECT_EQ(renderTemplate(std::get<Template>(parseTemplate("")), Status{}, 0), "");
    // An empty template is valid, but a lone brace, an empty or unknown name and a space inside
    // the braces are refused with a message.
    for (const char* bad : {"{", "{text", "}", "a}b", "{unknown}", "{}", "{ text}"})
        EXPECT_TRUE(std::holds_alternative<QString>(parseTemplate(QString::fromUtf8(bad)))) << bad;
}

// The help's examples read as the status line does, in either language.
TEST(CtlHelp, ExamplesInTheInterfacesLanguage) {
    const QString chinese = helpText();
    EXPECT_TRUE(chinese.contains("rororoz-ctl status            -> 专注中 12:34\n")) << chinese.toStdString();
    EXPECT_TRUE(chinese.contains("rororoz-ctl interrupt external '电话'\n"));
    EXPECT_TRUE(chinese.contains("rororoz-ctl thought '回邮件'\n"));
    const rz::test::EnglishInterface english;
    ASSERT_TRUE(english.loaded());
    // Asked for again because the first text was built before the translator was in place.
    const QString help = helpText();
    EXPECT_TRUE(help.contains("rororoz-ctl status            -> Focusing 12:34\n")) << help.toStdString();
    EXPECT_TRUE(help.contains("rororoz-ctl interrupt external 'phone call'\n"));
    // Untranslated texts would show up in their Chinese source form, so one character of this
    // ideograph range betrays a gap.
    EXPECT_FALSE(help.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
        << "no Chinese left";
}

// In English the texts for people change; what scripts read (keys, phase, class, numbers, the pet's
// name as the bus gives it) stays the same.
TEST(CtlStatus, EnglishChangesOnlyTheTextsForPeople) {
    const rz::test::EnglishInterface english;
    ASSERT_TRUE(english.loaded());
    const Status s = running(0, 1500000, 1);
    EXPECT_EQ(statusLine(s, 1500000 - 754000), "Focusing 12:34");
    EXPECT_EQ(statusLine(s, 1500000 + 190999), "Overtime 03:10");
    EXPECT_EQ(statusLine(statusFromProperties({{"Phase", "idle"}}), 5), "Ready");
    EXPECT_EQ(statusLine(Status{}, 5), "Not running");
    EXPECT_EQ(viewOf(Status{}, 5).tooltip, "Rororoz is not running");
    EXPECT_EQ(viewOf(s, 0).tooltip, "1 pomodoro today · 小火鸡 Lv.3");
    // Zero takes the plural, and an empty pet name drops the separator and the level with it,
    // although the level is still 3.
    EXPECT_EQ(viewOf(running(0, 1500000, 0, QString()), 0).tooltip, "0 pomodoros today");

    const QJsonObject json =
        QJsonDocument::fromJson(statusJson(running(0, 1500000, 2), 1500000 + 190999)).object();
    // keys() returns the names sorted, so the list is alphabetical and not in output order; a key
    // added to the JSON has to be added here.
    EXPECT_EQ(json.keys(), (QStringList{"class", "end_time", "overtime_seconds", "pet_level", "pet_name",
                                        "phase", "remaining_seconds", "text", "today_completed", "tooltip"}));
    EXPECT_EQ(json.value("phase").toString(), "overdue");
    EXPECT_EQ(json.value("class").toString(), "overdue");
    EXPECT_EQ(json.value("overtime_seconds").toInteger(), 190);
    EXPECT_EQ(json.value("today_completed").toInteger(), 2);
    EXPECT_EQ(json.value("pet_name").toString(), "小火鸡");
    EXPECT_EQ(json.value("text").toString(), "Overtime 03:10");
    EXPECT_EQ(json.value("tooltip").toString(), "2 pomodoros today · 小火鸡 Lv.3");
    EXPECT_EQ(
        renderTemplate(std::get<Template>(parseTemplate("{phase}|{remaining}|{text}")), s, 1500000 - 754000),
        "running|12:34|Focusing 12:34");
}
