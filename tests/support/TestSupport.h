#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTranslator>
#include <functional>
#include <optional>

#include "core/UiLanguage.h"

namespace rz::test {

// A fresh directory removed at the end of the test.
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Milliseconds of a UTC date-time given as "2024-05-01T08:30:00.000Z".
qint64 ms(const char* isoUtc);

// Processes Qt events until the predicate holds or the timeout passes; returns the predicate's value.
bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);

// A barrier, not a pause: returns once every event posted on this thread before the call has been
// handled (queued calls, answers handed over from other threads, deferred deletions). False only when
// the event loop did not get that far within the timeout.
bool drainPostedEvents(int timeoutMs = 10000);

// Whether the process has a handler installed for SIGTERM (from /proc), so that a SIGTERM sent now ends
// it the way the program means to rather than by the default action.
bool handlesSigterm(qint64 pid);

QByteArray readFile(const QString& path);

// The tests run as root in CI, and root reads and writes whatever the permission bits say. Work that
// must meet the bits as a user does runs in a forked child that, under root, first becomes "nobody".
// Forked without exec, the child needs nothing but `folder` (given to it by handToNobody), which must be
// within its reach. `answer` is what the work returned; none when it could not run, and `notRun` says why.
struct UserRun {
    std::optional<QString> answer;
    QString notRun;
};
UserRun runAsUser(const QString& folder, const std::function<QString()>& work);
// Under root, gives the folder and everything in it to "nobody"; otherwise does nothing.
void handToNobody(const QString& folder);

// The build tree (for assets and the built programs) and the test data folder.
QString binaryDir();
QString testDataDir();

// The interface in English while it lasts: the build's English translation installed and the language
// set; both undone at its end (the tests otherwise run in Chinese). `loaded()`: the translation was
// found and installed.
class EnglishInterface {
public:
    EnglishInterface();
    ~EnglishInterface();
    EnglishInterface(const EnglishInterface&) = delete;
    EnglishInterface& operator=(const EnglishInterface&) = delete;
    bool loaded() const { return m_loaded; }
    // The translation itself, to look texts up directly.
    const QTranslator& translator() const { return m_translator; }

private:
    QTranslator m_translator;
    UiLanguage m_previous;
    bool m_loaded = false;
};

} // namespace rz::test
