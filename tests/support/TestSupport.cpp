/*
 * Support code for tests that need real time, processes, files or the interface language. The two
 * waiting helpers share one loop: it pumps Qt events on the calling thread until a condition
 * holds, and draining uses it to wait for a marker of its own. Work that must meet permission bits
 * runs in a forked child, which sends its text back through a pipe and its failures as an exit
 * status. handToNobody has to run before that, because the child may own nothing under root
 * otherwise.
 */
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <grp.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace rz::test {

TempDir::TempDir() {
    EXPECT_TRUE(m_dir.isValid());
}

// The trailing Z makes the parsed time UTC, so "2024-05-01T08:30:00.000Z" gives 1714552200000 in
// every local zone. A malformed text fails the test but does not stop it.
qint64 ms(const char* isoUtc) {
    const QDateTime dt = QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODateWithMs);
    EXPECT_TRUE(dt.isValid()) << isoUtc;
    return dt.toMSecsSinceEpoch();
}

// The predicate is asked before the clock, so a condition that already holds succeeds even with a
// timeout of 0.
bool waitUntil(const std::function<bool()>& predicate, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!predicate()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

bool drainPostedEvents(int timeoutMs) {
    // Posted events are handled in the order they were posted: once this one runs, all earlier ones have.
    auto reached = std::make_shared<bool>(false);
    // The flag is shared because, after a timeout, this call can still be queued and run once the
    // function has returned.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    // Outside exec() deferred deletions run only when asked for.
    const bool ok = waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return *reached;
        },
        timeoutMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok;
}

bool handlesSigterm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:"))
            continue;
        bool ok = false;
        // The mask is hexadecimal and bit n - 1 stands for signal n. SIGTERM is 15, so a mask of
        // 4000 has its bit set.
        const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
        return ok && (caught & (1ull << (SIGTERM - 1))) != 0;
    }
    return false;
}

namespace {
// Serves as both user id and group id.
constexpr uid_t nobody = 65534;
}

UserRun runAsUser(const QString& folder, const std::function<QString()>& work) {
    int out[2];
    if (::pipe(out) != 0)
        return {std::nullopt, QStringLiteral("no pipe")};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        // Groups go first and the user last: after setuid the process no longer has the right to
        // change its groups.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(2);
        // For a folder this asks for search permission, and it is asked after the switch so that
        // the new user's rights count.
        if (!QFileInfo(folder).isExecutable())
            ::_exit(3);
        const QByteArray text = work().toUtf8();
        // A pipe may take only part of the text at once, so writing goes on from where it stopped.
        for (qsizetype done = 0; done < text.size();) {
            const ssize_t n = ::write(out[1], text.constData() + done, size_t(text.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return {std::nullopt, QStringLiteral("cannot start a child process")};
    }
    QByteArray text;
    char buffer[4096];
    // Reading to the end comes before waitpid: a child with more text than the pipe holds would
    // otherwise block while the parent waits for it.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status))
        return {std::nullopt, QStringLiteral("the child process did not finish")};
    if (WEXITSTATUS(status) == 2)
        return {std::nullopt, QStringLiteral("cannot become an unprivileged user here")};
    if (WEXITSTATUS(status) == 3)
        return {std::nullopt, QStringLiteral("the test folder is out of an unprivileged user's reach")};
    return {QString::fromUtf8(text), {}};
}

// A failed assertion leaves only this function; the calling test goes on.
void handToNobody(const QString& folder) {
    if (::geteuid() != 0)
        return;
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), nobody, nobody), 0);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(::chown(QFile::encodeName(it.next()).constData(), nobody, nobody), 0);
}

// A file that cannot be opened looks the same as an empty one.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString binaryDir() {
    return QString::fromUtf8(ROROROZ_BINARY_DIR);
}
QString testDataDir() {
    return QString::fromUtf8(ROROROZ_TEST_DATA_DIR);
}

// The old language is saved before it is replaced. The language changes even when the translation
// fails to load, so tests need to check loaded().
EnglishInterface::EnglishInterface() : m_previous(uiLanguage()) {
    m_loaded =
        m_translator.load(QStringLiteral("rororoz_en"), binaryDir() + QStringLiteral("/assets/i18n")) &&
        QCoreApplication::installTranslator(&m_translator);
    setUiLanguage(UiLanguage::English);
}

EnglishInterface::~EnglishInterface() {
    QCoreApplication::removeTranslator(&m_translator);
    setUiLanguage(m_previous);
}

} // namespace rz::test
