#pragma once

#include "persistence/CheckStamp.h"
#include "persistence/Database.h"
#include "persistence/Migrations.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace rz {

// The SQL service: one thread that owns every SQLite connection and runs jobs one after another, in
// the order they were posted. Database URLs name files in the configuration directory
// ("sqlite:zazazuv.db"); the first load of a URL opens the file and applies the migration list.
class SqlService {
public:
    SqlService(QString directory, std::vector<Migration> migrations);
    ~SqlService();
    SqlService(const SqlService&) = delete;
    SqlService& operator=(const SqlService&) = delete;

    // Queues a job for the SQL thread. Jobs run in posting order; an exception escaping a job is logged.
    void post(std::function<void()> job);

    // Runs a job on the SQL thread and waits for it (start-up, tests, benchmarks); rethrows its error.
    template <class F> auto runSync(F&& f) -> decltype(f()) {
        using R = decltype(f());
        auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(f));
        std::future<R> result = task->get_future();
        post([task] { (*task)(); });
        return result.get();
    }

    bool onSqlThread() const { return std::this_thread::get_id() == m_thread.get_id(); }
    const QString& directory() const { return m_directory; }

    // SQL thread only. Opens the database of the URL when it is not open yet, applying the migrations,
    // and returns it. Throws SqlError with the cause.
    Database& load(const QString& url);
    ExecResult execute(const QString& url, const QString& sql, const SqlValues& values);
    SqlRows select(const QString& url, const QString& sql, const SqlValues& values);
    // Closes one database, or all when url is empty. A file closed cleanly is stamped so that the next
    // open need not check it again while nothing changes it (CheckStamp.h).
    void close(const QString& url = QString());
    // Whether the open of the URL's database checked the file page by page (SQL thread only; false when
    // it is not open).
    bool checkedAtOpen(const QString& url) const;
    // The URL's database when it is open, without opening it (SQL thread only).
    const Database* opened(const QString& url) const;

    // The file a URL names, or an error for a URL that is not "sqlite:" followed by a plain file name.
    QString pathForUrl(const QString& url) const;

private:
    struct OpenDatabase {
        Database db;
        QString path;
        FileIdentity file; // the file that was opened, for the stamp at its close
        bool checked = false;
    };

    void runLoop();
    // Opens the file, refuses a damaged one, backs it up when a migration is due and migrates it.
    OpenDatabase openAndMigrate(const QString& path);
    void closeOne(std::map<QString, OpenDatabase>::iterator it);

    QString m_directory;
    std::vector<Migration> m_migrations;
    std::map<QString, OpenDatabase> m_open; // SQL thread only

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace rz
