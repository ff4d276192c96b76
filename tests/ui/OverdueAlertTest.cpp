/*
 * Checks when an overdue session makes the ring play and when it stays silent. Each view gets the
 * preference file path, a ring and a set of handled sessions, and the tests share or replace these
 * to act out several views, a restart and a file that cannot be written. A session id found in
 * either the set or the file keeps a view quiet. The result of evaluate says that the session was
 * newly handled, not that it rang, so the tests count plays separately.
 */
#include "ui/timer/OverdueAlert.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using namespace rz;

namespace {

class FakeRing final : public RingTone {
public:
    void play() override { ++plays; }
    int plays = 0;
};

class OverdueAlertTest : public ::testing::Test {
protected:
    QString path() const { return dir.file(QStringLiteral("ui-preferences.ini")); }
    // A failed assertion here only leaves this helper; the calling test runs on. The file closes
    // as the function returns, so the bytes are on disk before a view reads them.
    void writeRaw(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    test::TempDir dir;
    FakeRing ring;
    HandledOverdueSessions process; // this process's shared set; a new one stands for a restart
};

} // namespace

TEST_F(OverdueAlertTest, RingsOncePerSessionAcrossViewsAndRestarts) {
    OverdueAlert mainView(path(), ring, process);
    OverdueAlert miniView(path(), ring, process);
    EXPECT_FALSE(mainView.evaluate(false, true, std::nullopt));
    EXPECT_TRUE(mainView.evaluate(true, true, 42));
    EXPECT_FALSE(miniView.evaluate(true, true, 42));
    EXPECT_FALSE(mainView.evaluate(true, true, 42));
    EXPECT_EQ(ring.plays, 1);
    EXPECT_EQ(QSettings(path(), QSettings::IniFormat).value(OverdueAlert::preferenceKey).toString(),
              QStringLiteral("42"));

    // Leaving the page and coming back: a new view, the same process.
    OverdueAlert again(path(), ring, process);
    EXPECT_FALSE(again.evaluate(true, true, 42));

    // After a restart the stored id keeps it quiet.
    HandledOverdueSessions restarted;
    // The new set is empty, so only the 42 stored in the file can silence this view.
    OverdueAlert afterRestart(path(), ring, restarted);
    EXPECT_FALSE(afterRestart.evaluate(true, true, 42));
    EXPECT_EQ(ring.plays, 1);

    // The next session rings again.
    EXPECT_TRUE(afterRestart.evaluate(true, true, 43));
    EXPECT_EQ(ring.plays, 2);
}

TEST_F(OverdueAlertTest, SoundOffWhenItBecomesOverdueMeansNeverForThatSession) {
    OverdueAlert view(path(), ring, process);
    // True with the sound off: the session is marked handled although nothing plays.
    EXPECT_TRUE(view.evaluate(true, false, 7));
    EXPECT_FALSE(view.evaluate(true, true, 7)); // sound switched on while still overdue
    OverdueAlert other(path(), ring, process);
    EXPECT_FALSE(other.evaluate(true, true, 7));
    EXPECT_EQ(ring.plays, 0);
}

TEST_F(OverdueAlertTest, AnUnusableStoredValueCountsAsNoHandledSession) {
    for (const QByteArray& content :
         {QByteArray("[General]\nzizuzid-app%3Alast-handled-overdue-session-id=\n"),
          QByteArray("[General]\nzizuzid-app%3Alast-handled-overdue-session-id=abc\n"),
          QByteArray("[General]\nzizuzid-app%3Alast-handled-overdue-session-id=inf\n"),
          QByteArray("\x00\xff\xfe[[[=\n\x01", 8), QByteArray()}) {
        writeRaw(content);
        // A new set for each round: in a shared one, session 9 would already be handled after the
        // first.
        HandledOverdueSessions fresh;
        FakeRing bell;
        OverdueAlert view(path(), bell, fresh);
        EXPECT_FALSE(view.persistedSessionId()) << content.toHex().constData();
        EXPECT_TRUE(view.evaluate(true, true, 9));
        EXPECT_EQ(bell.plays, 1);
    }
    writeRaw("[General]\nzizuzid-app%3Alast-handled-overdue-session-id=9\n");
    OverdueAlert view(path(), ring, process);
    EXPECT_EQ(view.persistedSessionId(), 9.0);
}

TEST_F(OverdueAlertTest, AnUnwritablePreferenceFileStillRingsOnce) {
    // A directory where the file should be: reading and writing both fail.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("ui-preferences.ini")));
    OverdueAlert a(path(), ring, process);
    OverdueAlert b(path(), ring, process);
    // Nothing can be stored, so the shared set is the only memory of session 5.
    EXPECT_TRUE(a.evaluate(true, true, 5));
    EXPECT_FALSE(b.evaluate(true, true, 5)); // the process-wide set still knows it
    EXPECT_EQ(ring.plays, 1);
}
