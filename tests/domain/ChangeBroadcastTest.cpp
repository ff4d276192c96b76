/*
 * Exercises the change notices and text messages that objects exchange over named channels. Each
 * test builds several endpoints, sends from one and then looks at counters or lists that the
 * handlers fill through captured references. Delivery is queued, so nothing arrives until the
 * receiving thread handles its events: on the test's own thread drain() does that, while the last
 * test relies on a worker thread's event loop and polls for the outcome.
 */
#include "domain/ChangeBroadcast.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// Every message of a channel, as it arrives.
class Recorder final : public BroadcastEndpoint {
public:
    explicit Recorder(const char* channel) : BroadcastEndpoint(QString::fromLatin1(channel), nullptr) {}
    void send(const QString& message) { publish(message); }
    QStringList received;

private:
    void receive(const QString& message) override { received << message; }
};

// Handles the calling thread's pending events by hand; the second call delivers what is still
// posted after the first, for example by a handler.
void drain() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace

TEST(ChangeBroadcast, ReachesEveryOtherObjectAfterTheSendReturnsNeverTheSender) {
    int main = 0, mini = 0, page = 0;
    ChangeBroadcast a([&] { ++main; });
    ChangeBroadcast b([&] { ++mini; });
    ChangeBroadcast c([&] { ++page; });
    a.broadcast();
    EXPECT_EQ(mini, 0); // queued, not inside the sender's call
    drain();
    EXPECT_EQ(main, 0);
    EXPECT_EQ(mini, 1);
    EXPECT_EQ(page, 1);

    // From here b is the sender, so main goes to 1, while mini keeps its 1 because b does not hear
    // itself.
    c.close();
    b.broadcast();
    drain();
    EXPECT_EQ(main, 1);
    EXPECT_EQ(page, 1);
    c.broadcast(); // a closed object sends nothing
    drain();
    EXPECT_EQ(main, 1);
    EXPECT_EQ(mini, 1);
}

TEST(ChangeBroadcast, MessagesArriveInSendOrderAndUnknownTextsAreIgnored) {
    Recorder sender(channels::uiCommand);
    Recorder log(channels::uiCommand);
    Recorder otherChannel(channels::pomodoroSync);
    QStringList commands;
    UiCommandChannel main([&](const QString& command) { commands << command; });
    int changes = 0;
    ChangeBroadcast sync([&] { ++changes; });

    for (const char* m : {"one", "show-thoughts", "pomodoro-sync", "two", "show-thoughts"})
        sender.send(QString::fromLatin1(m));
    drain();
    EXPECT_EQ(log.received, (QStringList{"one", "show-thoughts", "pomodoro-sync", "two", "show-thoughts"}));
    EXPECT_EQ(commands, (QStringList{"show-thoughts", "show-thoughts"}));
    EXPECT_TRUE(otherChannel.received.isEmpty());
    EXPECT_EQ(changes, 0); // "pomodoro-sync" on the command channel is no change notice

    // This time the channel is the other one and the text is unknown, so the change count still
    // stays at zero.
    otherChannel.send(QStringLiteral("reload please"));
    drain();
    EXPECT_EQ(changes, 0);
}

TEST(ChangeBroadcast, CloseDropsMessagesAlreadyQueuedAndDestroyedReceiversAreSafe) {
    int received = 0;
    ChangeBroadcast sender([] {});
    ChangeBroadcast receiver([&] { ++received; });
    auto* gone = new ChangeBroadcast([&] { ++received; });
    // The notice has to be queued for both receivers before one closes and the other is deleted;
    // draining comes last.
    sender.broadcast();
    receiver.close();
    delete gone;
    drain();
    EXPECT_EQ(received, 0);

    // A view that closes itself on a notice.
    ChangeBroadcast* selfClosing = nullptr;
    // The pointer is captured by reference because it gets its value after the lambda is built.
    // The count goes up before the delete, since the delete also destroys the running lambda and
    // its captures.
    selfClosing = new ChangeBroadcast([&] {
        ++received;
        delete selfClosing;
    });
    sender.broadcast();
    drain();
    EXPECT_EQ(received, 1);
}

TEST(ChangeBroadcast, HandlersRunOnTheReceiversThread) {
    QThread worker;
    worker.start();
    std::atomic<QThread*> ranOn{nullptr};
    ChangeBroadcast* remote = nullptr;
    // Create the receiving object on the worker thread, as a second window's view would be.
    QObject anchor;
    anchor.moveToThread(&worker);
    // Blocks until the object exists, so the broadcast below cannot come too early.
    QMetaObject::invokeMethod(
        &anchor, [&] { remote = new ChangeBroadcast([&] { ranOn = QThread::currentThread(); }); },
        Qt::BlockingQueuedConnection);
    ChangeBroadcast local([] {});
    local.broadcast();
    ASSERT_TRUE(test::waitUntil([&] { return ranOn.load() != nullptr; }));
    EXPECT_EQ(ranOn.load(), &worker);
    // The object is deleted on its own thread, which needs the worker's event loop and so must
    // happen before quit().
    QMetaObject::invokeMethod(
        &anchor, [&] { delete remote; }, Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}
