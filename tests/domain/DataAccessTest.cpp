/*
 * Checks how database work handed to DataAccess reports back: the work gets a DomainContext, and
 * its result or error text goes to callbacks tied to a receiver object. Each test queues work and
 * waits until a callback has changed a local variable. The store fixture is declared first so that
 * it is destroyed last, after the DataAccess that uses its service and clock.
 */
#include "domain/DataAccess.h"
#include "persistence/UserSettings.h"
#include "support/StoreFixture.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace rz;

TEST(DataAccess, ResultsArriveOnTheCallersThreadInRequestOrder) {
    test::StoreFixture f;
    SeededRandom random(1);
    DataAccess access(*f.service, QString::fromLatin1(AppConfig::databaseUrl), f.clock, random);
    QObject receiver;
    std::vector<int> order;
    for (int i = 0; i < 20; ++i)
        access.run(
            &receiver,
            [i](DomainContext& ctx) {
                initializeDatabase(ctx.store);
                return i;
            },
            [&](int v) {
                // Callbacks run on the test's own thread, so the plain vector needs no lock.
                EXPECT_EQ(QThread::currentThread(), receiver.thread());
                order.push_back(v);
            });
    ASSERT_TRUE(test::waitUntil([&] { return order.size() == 20; }));
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(DataAccess, AnErrorCarriesItsMessageText) {
    test::StoreFixture f;
    SeededRandom random(1);
    DataAccess access(*f.service, QString::fromLatin1(AppConfig::databaseUrl), f.clock, random);
    QObject receiver;
    QString error;
    // The explicit int is needed: a lambda that only throws would return void and not fit the
    // result callback.
    access.run(
        &receiver,
        [](DomainContext&) -> int { throw SqlError(QStringLiteral("A focus session is already running.")); },
        [](int) { ADD_FAILURE(); }, [&](const QString& e) { error = e; });
    ASSERT_TRUE(test::waitUntil([&] { return !error.isEmpty(); }));
    EXPECT_EQ(error, QStringLiteral("A focus session is already running."));
}

TEST(DataAccess, AReceiverThatIsGoneGetsNothing) {
    test::StoreFixture f;
    SeededRandom random(1);
    DataAccess access(*f.service, QString::fromLatin1(AppConfig::databaseUrl), f.clock, random);
    auto* receiver = new QObject;
    bool called = false;
    std::atomic<bool> release{false};
    access.run(
        receiver,
        [&](DomainContext&) {
            while (!release)
                QThread::msleep(1);
        },
        [&] { called = true; });
    delete receiver; // the page closes while its load is still running
    release = true;
    QObject witness;
    bool after = false;
    // Results come in request order, so once this second callback has run, the first would have
    // run too.
    access.run(
        &witness, [](DomainContext&) {}, [&] { after = true; });
    ASSERT_TRUE(test::waitUntil([&] { return after; }));
    EXPECT_FALSE(called);
}
