// Scenes of the pet index, today review, data center and every-record pages.

#include "SnapshotEnv.h"

#include "core/Instant.h"
#include "domain/DailyReviewService.h"
#include "domain/FocusSessions.h"
#include "domain/PetGrowth.h"
#include "persistence/SqliteStore.h"
#include "ui/common/ModalOverlay.h"
#include "ui/petdex/PetdexController.h"
#include "ui/petdex/PetdexPage.h"
#include "ui/review/ReviewRewardDialog.h"
#include "ui/shell/MainWindow.h"
#include "ui/timer/TimerController.h"
#include "ui/timer/TimerPage.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <cstdio>
#include <stdexcept>

namespace rz::snapshots {

namespace {

// The main window opened on the timer page (which seeds the starter eggs), then switched to `page`.
std::unique_ptr<MainWindow> openPage(SnapshotEnv& env, const QString& page, int settleMs = 500) {
    // Two waits in a fixed order: the timer page must finish restoring before showPage, so that
    // the next page reads a store already seeded. For that next page there is no loaded test;
    // settleMs is all the time it gets, so a scene that needs longer has to settle again.
    auto window = std::make_unique<MainWindow>(*env.context);
    window->resize(env.size());
    window->show();
    TimerPage* timer = window->timerPage();
    if (!timer || !SnapshotEnv::waitUntil([&] { return !timer->controller().isRestoring(); }))
        throw std::runtime_error("the timer page did not load");
    window->showPage(page);
    SnapshotEnv::settle(settleMs);
    return window;
}

void shoot(SnapshotEnv& env, MainWindow& window, const QString& name) {
    const QString path = env.save(&window, name);
    if (path.isEmpty())
        throw std::runtime_error("could not write " + name.toStdString());
    std::printf("%s\n", qPrintable(path));
}

// The settling after the click gives the page or dialog it opens time to load before the caller
// goes on.
void press(MainWindow& window, const char* name) {
    auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
    if (!button)
        throw std::runtime_error(std::string("no button ") + name);
    button->click();
    SnapshotEnv::settle(500);
}

// A wall-clock time in the environment's zone, counted from the date its clock shows now:
// localAt(env, 1, 7, 40) is 07:40 yesterday. Days are calendar days and not steps of 24 hours, so
// the hour stays the same across a change to summer time. Moving the clock past midnight changes
// what 0 days ago means. The hour must be 0 to 23 and the minute 0 to 59, or QTime is invalid.
QDateTime localAt(const SnapshotEnv& env, int daysAgo, int hour, int minute = 0) {
    const QTimeZone zone = env.clock.timeZone();
    const QDate today = QDateTime::fromMSecsSinceEpoch(env.clock.nowMs(), zone).date();
    return QDateTime(today.addDays(-daysAgo), QTime(hour, minute), zone);
}

// Completed sessions at local times, written straight into the table.
void completedSessions(SnapshotEnv& env, const std::vector<QDateTime>& starts) {
    // Capturing by reference is fine because runSync returns only when the work is done.
    env.access->runSync([&](DomainContext& ctx) {
        // An unchecked cast: the store behind the context has to be a SqliteStore.
        auto& db = static_cast<SqliteStore&>(ctx.store).database();
        // One transaction for the whole list. Without it SQLite would commit after every row,
        // which is slow for the hundreds of rows some scenes write.
        db.execute(QStringLiteral("BEGIN"));
        // A row ends 25 minutes after its start, in line with the stored duration. The 20
        // experience is only noted in the row; no pet receives it here.
        for (const QDateTime& start : starts)
            db.execute(
                QStringLiteral("INSERT INTO pomodoro_sessions (start_time, end_time, duration_minutes, "
                               "completed, pet_xp_gained, overtime_seconds) VALUES ($1, $2, 25, 1, 20, 0)"),
                {instantFromMs(start.toMSecsSinceEpoch()),
                 instantFromMs(start.toMSecsSinceEpoch() + 25 * 60000)});
        db.execute(QStringLiteral("COMMIT"));
    });
}

void interruptions(SnapshotEnv& env) {
    // Both types appear, and the last row has an empty note, so the page is also drawn with an
    // interruption that has none. The notes are UTF-16 literals, read by fromUtf16 up to their
    // closing zero.
    const struct {
        const char* type;
        const char16_t* note;
        int hour, minute;
    } rows[] = {{"internal", u"想起要回复邮件", 8, 12},
                {"external", u"同事来问问题", 8, 47},
                {"internal", u"提前完成（未达奖励阈值）", 9, 5},
                {"external", u"", 9, 21}};
    env.access->runSync([&](DomainContext& ctx) {
        for (const auto& r : rows) {
            InterruptionRecord rec;
            rec.type = QString::fromLatin1(r.type);
            rec.note = QString::fromUtf16(r.note);
            // The time is set by hand to this morning, so the rows don't depend on when the
            // scene's clock stands.
            rec.timestamp = instantFromMs(localAt(env, 0, r.hour, r.minute).toMSecsSinceEpoch());
            ctx.store.createInterruption(rec);
        }
    });
}

// Writes level, experience and stage as given, without the growth rules, so the caller must pass
// values that fit together, such as level 0 with "egg". When no pet could be claimed it leaves the
// store as it is.
void growOwned(SnapshotEnv& env, qint64 level, qint64 exp, const QString& stage) {
    env.access->runSync([&](DomainContext& ctx) {
        ensureStarterPets(ctx);
        const PetClaimResult claimed = claimRandomPet(ctx);
        if (!claimed.pet)
            return;
        PetPatch patch;
        patch.level = level;
        patch.exp = exp;
        patch.stage = stage;
        ctx.store.updatePet(claimed.pet->id, patch);
    });
}

// A history of completed sessions: every day of `year` up to `until` (inclusive) with a count that
// varies by week and weekday, quiet weekends, a holiday break in February and a run of long days.
void yearOfSessions(SnapshotEnv& env, int year, const QDate& until) {
    std::vector<QDateTime> starts;
    const QTimeZone zone = env.clock.timeZone();
    // Stops at the end of the year even when `until` lies later, and yields no days when `until`
    // is before 1 January.
    for (QDate day(year, 1, 1); day.year() == year && day <= until; day = day.addDays(1)) {
        const int week = day.weekNumber();
        // Gives 0 to 8 sessions. Monday of week 10: (50 + 3) % 9 = 8. Saturday of that week: (50 +
        // 18) % 9 = 5, which the weekend rule below reduces to 5 % 3 = 2. Week numbers are ISO
        // weeks, so the first days of January may count as week 52 or 53.
        int n = (week * 5 + day.dayOfWeek() * 3) % 9;
        if (day.dayOfWeek() >= 6)
            n = n % 3;
        // This and the May rule come after the weekend rule because they replace its result.
        if (day.month() == 2 && day.day() >= 9 && day.day() <= 17)
            n = 0;
        // 11, 12 and 13 May get 10, 8 and 9 sessions, the highest counts of the year.
        if (day.month() == 5 && day.day() >= 11 && day.day() <= 13)
            n = 8 + day.day() % 3;
        // Starts are half an hour apart from 08:00. Ten sessions, the largest count, end with a
        // start at 12:30, so the time can't run past midnight.
        for (int k = 0; k < n; ++k)
            starts.push_back(QDateTime(day, QTime(8, 0).addSecs(k * 1800), zone));
    }
    completedSessions(env, starts);
}

// The page of every record, opened from the data center's button.
std::unique_ptr<MainWindow> openAllRecords(SnapshotEnv& env) {
    auto w = openPage(env, QStringLiteral("data-center"));
    press(*w, "allRecords");
    return w;
}

// Last year in full and this one up to today, the page of every record opened on it, `then` done on
// the window, and the picture taken.
void historyOfRecords(SnapshotEnv& env, const QString& name, const std::function<void(MainWindow&)>& then) {
    // Only the date is used; noon is just an hour that exists on the day.
    const QDate today = localAt(env, 0, 12).date();
    yearOfSessions(env, today.year() - 1, QDate(today.year() - 1, 12, 31));
    yearOfSessions(env, today.year(), today);
    // A default-constructed QLocale is a copy of the current default, kept so that it can be put
    // back for later scenes.
    const QLocale before;
    // Set before the window is built, so that texts formatted with the default locale while it is
    // being made are Chinese too.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto w = openAllRecords(env);
    then(*w);
    shoot(env, *w, name);
    QLocale::setDefault(before);
}

// Page ids as showPage expects them. Some of the scene names look alike but are separate strings.
const QString review = QStringLiteral("today-review");
const QString petdex = QStringLiteral("petdex");
const QString dataCenter = QStringLiteral("data-center");

// As in the other scene tables, the lambdas run long after this object is built. In a scene the
// order is data, then window, then clicks, unless a state can only be reached by changing the data
// or the clock under an open page.
const SceneRegistration registration{{
    {QStringLiteral("petdex-fresh"),
     [](SnapshotEnv& env) {
         auto w = openPage(env, petdex);
         shoot(env, *w, QStringLiteral("petdex-fresh"));
     }},
    {QStringLiteral("petdex-owned"),
     [](SnapshotEnv& env) {
         growOwned(env, 1, 20, QStringLiteral("stage1"));
         auto w = openPage(env, petdex);
         shoot(env, *w, QStringLiteral("petdex-owned"));
     }},
    {QStringLiteral("petdex-placeholder"),
     [](SnapshotEnv& env) {
         // Level 0 with 40 experience keeps the pet an egg. The card pressed next is found by its
         // fixed name, whichever pet was claimed.
         growOwned(env, 0, 40, QStringLiteral("egg"));
         auto w = openPage(env, petdex);
         press(*w, "petCard-3");
         shoot(env, *w, QStringLiteral("petdex-placeholder"));
     }},
    {QStringLiteral("petdex-egg-empty"),
     [](SnapshotEnv& env) {
         // No pet is claimed before the egg filter is pressed.
         auto w = openPage(env, petdex);
         press(*w, "filterEgg");
         shoot(env, *w, QStringLiteral("petdex-egg-empty"));
     }},
    {QStringLiteral("review-none"),
     [](SnapshotEnv& env) {
         auto w = openPage(env, review);
         shoot(env, *w, QStringLiteral("review-none"));
     }},
    {QStringLiteral("review-one"),
     [](SnapshotEnv& env) {
         completedSessions(env, {localAt(env, 0, 7, 40)});
         auto w = openPage(env, review);
         shoot(env, *w, QStringLiteral("review-one"));
     }},
    {QStringLiteral("review-ready"),
     [](SnapshotEnv& env) {
         completedSessions(env, {localAt(env, 0, 7, 10), localAt(env, 0, 7, 40), localAt(env, 0, 8, 20)});
         interruptions(env);
         auto w = openPage(env, review);
         shoot(env, *w, QStringLiteral("review-ready"));
     }},
    {QStringLiteral("review-submitted"),
     [](SnapshotEnv& env) {
         completedSessions(env, {localAt(env, 0, 7, 10), localAt(env, 0, 7, 40)});
         interruptions(env);
         // Submitted straight through the domain, after the sessions and before the page opens, so
         // the page loads a day that already has its review.
         env.access->runSync([](DomainContext& ctx) {
             submitDailyReview(
                 ctx, QStringLiteral("上午被邮件打断两次。\n明天先关掉通知，专注前把手机放远一点。"));
         });
         auto w = openPage(env, review);
         shoot(env, *w, QStringLiteral("review-submitted"));
     }},
    {QStringLiteral("review-reward-egg"),
     [](SnapshotEnv& env) {
         completedSessions(env, {localAt(env, 0, 7, 10), localAt(env, 0, 7, 40)});
         auto w = openPage(env, review);
         // The result is made by hand and shown in the dialog directly: nothing is submitted, and
         // the store gains neither experience nor an egg.
         ReviewResult result;
         result.xp = 50;
         // The optional must hold a record before -> may be used on it in the next lines.
         result.newEgg = PetRecord{};
         result.newEgg->name = QStringLiteral("叶草精灵");
         result.newEgg->key = QStringLiteral("leafSprite");
         (new ReviewRewardDialog(w->currentPageWidget(), result))->open();
         SnapshotEnv::settle(500);
         shoot(env, *w, QStringLiteral("review-reward-egg"));
     }},
    {QStringLiteral("review-reward"),
     [](SnapshotEnv& env) {
         completedSessions(env, {localAt(env, 0, 7, 10), localAt(env, 0, 7, 40)});
         auto w = openPage(env, review);
         (new ReviewRewardDialog(w->currentPageWidget(), ReviewResult{50, std::nullopt}))->open();
         // The result above has no egg (std::nullopt), so this is the dialog with the 50
         // experience alone.
         SnapshotEnv::settle(500);
         shoot(env, *w, QStringLiteral("review-reward"));
     }},
    {QStringLiteral("review-error"),
     [](SnapshotEnv& env) {
         // Opened a minute before midnight with the day's review saved, pressed after it.
         env.clock.setMs(localAt(env, 0, 23, 59).toMSecsSinceEpoch());
         // The clock already stands at 23:59, still on the same date, so these sessions and the
         // review belong to the day that is about to end.
         completedSessions(env, {localAt(env, 0, 9, 0), localAt(env, 0, 10, 0)});
         env.access->runSync(
             [](DomainContext& ctx) { submitDailyReview(ctx, QStringLiteral("今天很专注。")); });
         auto w = openPage(env, review);
         // The clock goes to 00:01 of the next day while the page still shows the old one.
         // Pressing the button now brings the error; before midnight the saved review would have
         // been the same day's.
         env.clock.advanceMs(2 * 60000);
         press(*w, "submitReview");
         shoot(env, *w, QStringLiteral("review-error"));
     }},
    {QStringLiteral("datacenter-loading"),
     [](SnapshotEnv& env) {
         // The window must be up before the SQL thread is made busy, since openPage waits for the
         // timer page's own load. A settling of 100 is enough, as this page isn't drawn.
         auto w = openPage(env, QStringLiteral("timer"), 100);
         // The SQL thread is busy, so the page's load is still under way when it is drawn.
         env.sql->post([] { QThread::msleep(1500); });
         w->showPage(dataCenter);
         // Well under the 1500 ms sleep, so the load queued behind it can't have finished.
         SnapshotEnv::settle(200);
         shoot(env, *w, QStringLiteral("datacenter-loading"));
         // Lets the sleep and the delayed load end before the window is destroyed.
         SnapshotEnv::settle(1500);
     }},
    {QStringLiteral("datacenter-error"),
     [](SnapshotEnv& env) {
         env.access->runSync([](DomainContext& ctx) {
             // Creates the schema first, so there is a table to drop.
             initializeDatabase(ctx.store);
             auto& db = static_cast<SqliteStore&>(ctx.store).database();
             db.execute(QStringLiteral("DROP TABLE pomodoro_sessions"));
             // The view takes the table's name but has only an id column, so the page's query
             // fails on the missing columns. As the name is taken, a CREATE TABLE IF NOT EXISTS
             // wouldn't bring the table back.
             db.execute(QStringLiteral("CREATE VIEW pomodoro_sessions AS SELECT 1 AS id"));
         });
         auto w = openPage(env, dataCenter);
         shoot(env, *w, QStringLiteral("datacenter-error"));
     }},
    {QStringLiteral("datacenter-empty"),
     [](SnapshotEnv& env) {
         auto w = openPage(env, dataCenter);
         shoot(env, *w, QStringLiteral("datacenter-empty"));
     }},
    {QStringLiteral("datacenter-week"),
     [](SnapshotEnv& env) {
         std::vector<QDateTime> starts;
         // The index is the number of days ago: eight sessions today, none four days ago, 23 in
         // all.
         const int week[] = {8, 5, 3, 2, 0, 4, 1};
         for (int day = 0; day < 7; ++day)
             for (int k = 0; k < week[day]; ++k)
                 starts.push_back(localAt(env, day, day == 0 ? 0 : 8, k * 5));
         // Another 1200 sessions, eight a day, on the 150 days from 8 to 157 days ago. They raise
         // the totals without touching the last seven days; the minutes run from 0 to 35, so they
         // stay valid.
         for (int i = 0; i < 1200; ++i)
             starts.push_back(localAt(env, 8 + i / 8, 9, i % 8 * 5));
         completedSessions(env, starts);
         const QLocale before;
         QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
         auto w = openPage(env, dataCenter);
         shoot(env, *w, QStringLiteral("datacenter-week"));
         QLocale::setDefault(before);
     }},
    {QStringLiteral("records-full-year"),
     [](SnapshotEnv& env) {
         // The page opens on the current year; one press goes back to the previous year, which was
         // filled to 31 December.
         historyOfRecords(env, QStringLiteral("records-full-year"),
                          [](MainWindow& w) { press(w, "earlierYear"); });
     }},
    {QStringLiteral("records-current-year"),
     [](SnapshotEnv& env) {
         historyOfRecords(env, QStringLiteral("records-current-year"), [](MainWindow& w) {
             // The keyboard on the map: today's cell ringed, its text under the map.
             if (QWidget* map = w.findChild<QWidget*>(QStringLiteral("yearHeatmap"))) {
                 // The reason tells the widget that the focus came by keyboard and not by a click.
                 map->setFocus(Qt::TabFocusReason);
                 for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
                     // Sent straight to the map, so the keys arrive even when the window isn't the
                     // active one. Inside this loop the name hides the press function above.
                     QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                     QCoreApplication::sendEvent(map, &press);
                 }
             }
             SnapshotEnv::settle(200);
         });
     }},
    {QStringLiteral("records-empty"),
     [](SnapshotEnv& env) {
         auto w = openAllRecords(env);
         shoot(env, *w, QStringLiteral("records-empty"));
     }},
    {QStringLiteral("records-loading"),
     [](SnapshotEnv& env) {
         // The data center finishes its own load first; only then is the SQL thread blocked, so
         // that the load caught in the picture is that of the records page.
         auto w = openPage(env, dataCenter);
         env.sql->post([] { QThread::msleep(1500); });
         w->showPage(QStringLiteral("all-records"));
         SnapshotEnv::settle(200);
         shoot(env, *w, QStringLiteral("records-loading"));
         // As in datacenter-loading, the held-up load is given time to end before the window goes.
         SnapshotEnv::settle(1500);
     }},
    {QStringLiteral("records-error"),
     [](SnapshotEnv& env) {
         // Opened while the table is still whole, so that the data center loads and offers its
         // button. The table is replaced only afterwards, and the failing load is the one that the
         // button starts.
         auto w = openPage(env, dataCenter);
         env.access->runSync([](DomainContext& ctx) {
             auto& db = static_cast<SqliteStore&>(ctx.store).database();
             db.execute(QStringLiteral("DROP TABLE pomodoro_sessions"));
             db.execute(QStringLiteral("CREATE VIEW pomodoro_sessions AS SELECT 1 AS id"));
         });
         press(*w, "allRecords");
         shoot(env, *w, QStringLiteral("records-error"));
     }},
}};

} // namespace

} // namespace rz::snapshots
