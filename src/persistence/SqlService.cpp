#include "persistence/SqlService.h"

#include "core/Log.h"
#include "persistence/Backup.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace rz {

SqlService::SqlService(QString directory, std::vector<Migration> migrations)
    : m_directory(std::move(directory)), m_migrations(std::move(migrations)) {
    m_thread = std::thread([this] { runLoop(); });
}

SqlService::~SqlService() {
    post([this] { close(); });
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SqlService::post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SqlService::runLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return; // stopping, and every queued job has run
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            qCWarning(lcSql) << "SQL job failed:" << e.what();
        } catch (...) {
            qCWarning(lcSql) << "SQL job failed";
        }
    }
}

QString SqlService::pathForUrl(const QString& url) const {
    static const QString scheme = QStringLiteral("sqlite:");
    if (!url.startsWith(scheme))
        throw SqlError(QStringLiteral("unsupported database URL: %1").arg(url));
    const QString name = url.mid(scheme.size());
    // Only a plain file name inside the configuration directory.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QStringLiteral(".") || name == QStringLiteral("..") || name.contains(QLatin1Char(':')))
        throw SqlError(QStringLiteral("invalid database name: %1").arg(url));
    return m_directory + QLatin1Char('/') + name;
}

Database& SqlService::load(const QString& url) {
    auto it = m_open.find(url);
    if (it != m_open.end())
        return it->second.db;
    const QString path = pathForUrl(url);
    if (!QDir().mkpath(m_directory))
        throw SqlError(QStringLiteral("unable to create the configuration directory %1").arg(m_directory));
    // Copies started at the same moment can meet lock checks of SQLite that do not wait for the busy
    // timeout (the switch to WAL, a reader meeting another copy's closing checkpoint). Opening and
    // migrating is safe to repeat (each migration re-checks inside its own write transaction), so a
    // "database is locked" start is tried again for a few seconds before it counts as a failure.
    QDeadlineTimer deadline(5000);
    for (;;) {
        try {
            OpenDatabase opened = openAndMigrate(path);
            return m_open.emplace(url, std::move(opened)).first->second.db;
        } catch (const SqlError& e) {
            if (!e.message().contains(QLatin1String("database is locked")) || deadline.hasExpired())
                throw;
            qCInfo(lcSql) << "database busy while opening, trying again:" << e.message();
            QThread::msleep(25);
        }
    }
}

SqlService::OpenDatabase SqlService::openAndMigrate(const QString& path) {
    // A file this program checked and closed cleanly, untouched since, is not read through again. Its
    // stamp goes before the file is opened, so that only a clean close of this session writes it anew.
    const bool unchanged = unchangedSinceCheckedClose(path);
    forgetCheckedClose(path);
    Database db = Database::open(path);
    const FileIdentity file = fileIdentity(path);
    // A damaged file is refused before anything writes to it (migrations, the store's initialisation).
    // The check (of every other file) reads every page once, through a 128 KB cache whose few buffers
    // are reused.
    if (!unchanged) {
        const QVariant cacheSize = db.scalar(QStringLiteral("PRAGMA cache_size"));
        db.execute(QStringLiteral("PRAGMA cache_size=-128"));
        const QString check = db.scalar(QStringLiteral("PRAGMA quick_check")).toString();
        db.execute(QStringLiteral("PRAGMA cache_size=%1").arg(cacheSize.toLongLong()));
        if (check != QLatin1String("ok"))
            throw SqlError(QStringLiteral("the database file %1 is damaged: %2").arg(path, check.left(300)));
    }
    // A file that already holds data is copied before its schema changes.
    const BackupPolicy backups{backupFolder(m_directory), QFileInfo(path).completeBaseName()};
    const auto applied = applyMigrations(db, m_migrations, [&](qint64 version) {
        const QString copy =
            backupDatabase(db.handle(), version, QDateTime::currentMSecsSinceEpoch(), backups);
        qCInfo(lcSql).noquote() << "backed up" << path << "to" << copy << "before migrating";
    });
    if (!applied.empty())
        qCInfo(lcSql) << "applied migrations" << applied.front() << "to" << applied.back() << "on" << path;
    return {std::move(db), path, file, !unchanged};
}

ExecResult SqlService::execute(const QString& url, const QString& sql, const SqlValues& values) {
    auto it = m_open.find(url);
    if (it == m_open.end())
        throw SqlError(QStringLiteral("database %1 not loaded").arg(url));
    return it->second.db.execute(sql, values);
}

SqlRows SqlService::select(const QString& url, const QString& sql, const SqlValues& values) {
    auto it = m_open.find(url);
    if (it == m_open.end())
        throw SqlError(QStringLiteral("database %1 not loaded").arg(url));
    return it->second.db.select(sql, values);
}

void SqlService::close(const QString& url) {
    if (url.isEmpty()) {
        while (!m_open.empty())
            closeOne(m_open.begin());
    } else if (auto it = m_open.find(url); it != m_open.end()) {
        closeOne(it);
    }
}

bool SqlService::checkedAtOpen(const QString& url) const {
    const auto it = m_open.find(url);
    return it != m_open.end() && it->second.checked;
}

const Database* SqlService::opened(const QString& url) const {
    const auto it = m_open.find(url);
    return it != m_open.end() ? &it->second.db : nullptr;
}

void SqlService::closeOne(std::map<QString, OpenDatabase>::iterator it) {
    // A connection that met a damaged page leaves no stamp: the next open checks the whole file.
    const bool sound = !it->second.db.sawDamage();
    it->second.db.close();
    if (sound)
        stampCheckedClose(it->second.path, it->second.file);
    m_open.erase(it);
}

} // namespace rz
