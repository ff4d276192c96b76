/*
 * Builds the database service, window context and data access in dependency order, and lets tests
 * wait on asynchronous work by turning the event loop by hand.
 */
#include "testkit/WindowWorld.h"

#include "core/AppPaths.h"
#include "persistence/Migrations.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimeZone>

namespace rz::test {

// The clock starts at 09:30 Shanghai time, which is 01:30 UTC.
WindowWorld::WindowWorld()
    : clock(QDateTime(QDate(2026, 5, 13), QTime(9, 30), QTimeZone("Asia/Shanghai")).toMSecsSinceEpoch(),
            QTimeZone("Asia/Shanghai")) {
    sql = std::make_unique<SqlService>(dir.path(), appMigrations());
    context.reset(
        new AppContext{shell, *sql, clock, random, dir.path(), QString::fromLatin1(AppConfig::databaseUrl)});
    // Left null, this would mean the process's own set, shared between worlds.
    context->handledOverdue = &handledOverdue;
    access = std::make_unique<DataAccess>(*sql, QString::fromLatin1(AppConfig::databaseUrl), clock, random);
}

// The data access goes first because it was built on *sql; both go before the temporary folder is
// removed.
WindowWorld::~WindowWorld() {
    access.reset();
    sql.reset();
}

namespace {
// One turn of the event loop; outside exec() deferred deletions wait for an explicit turn.
void turn() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(5);
}
} // namespace

// The predicate is tested before the deadline, so a condition that already holds succeeds even
// with a timeout of 0.
bool WindowWorld::waitUntil(const std::function<bool()>& ready, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        turn();
    }
    return true;
}

} // namespace rz::test
