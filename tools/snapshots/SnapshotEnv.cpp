#include "SnapshotEnv.h"

#include "persistence/Migrations.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

namespace rz::snapshots {

QWidget* NullShell::windowByLabel(const QString& label) const {
    const auto it = m_windows.find(label);
    return it == m_windows.end() ? nullptr : it->second;
}

void NullShell::createWindow(const QString&, const WindowOptions&,
                             std::function<void(QWidget*, const QString&)> report) {
    report(nullptr, QStringLiteral("no windows in snapshots"));
}

void NullShell::sqlLoad(const QString&, std::function<void(const QString&)>, SqlErrorCallback failed) {
    failed(QStringLiteral("no SQL through the shell in snapshots"));
}

void NullShell::sqlExecute(const QString&, const QString&, const SqlValues&, std::function<void(ExecResult)>,
                           SqlErrorCallback failed) {
    failed(QStringLiteral("no SQL through the shell in snapshots"));
}

void NullShell::sqlSelect(const QString&, const QString&, const SqlValues&, std::function<void(SqlRows)>,
                          SqlErrorCallback failed) {
    failed(QStringLiteral("no SQL through the shell in snapshots"));
}

SnapshotEnv::SnapshotEnv(QString outDir, QSize size)
    : clock(QDateTime(QDate(2026, 5, 13), QTime(9, 30), QTimeZone("Asia/Shanghai")).toMSecsSinceEpoch(),
            QTimeZone("Asia/Shanghai")),
      m_outDir(std::move(outDir)), m_size(size) {
    sql = std::make_unique<SqlService>(dir.path(), appMigrations());
    context.reset(new AppContext{shell, *sql, clock, random, dir.path()});
    access = std::make_unique<DataAccess>(*sql, clock, random);
}

SnapshotEnv::~SnapshotEnv() {
    access.reset();
    sql.reset();
}

bool SnapshotEnv::waitUntil(const std::function<bool()>& ready, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
    return true;
}

void SnapshotEnv::settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Outside exec() deferred deletions wait for an explicit turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
}

QString SnapshotEnv::save(QWidget* window, const QString& name) {
    const QString path = QDir(m_outDir).filePath(
        QStringLiteral("%1-%2x%3.png").arg(name).arg(m_size.width()).arg(m_size.height()));
    if (!window->grab().save(path))
        return QString();
    return path;
}

std::vector<Scene>& scenes() {
    static std::vector<Scene> list;
    return list;
}

SceneRegistration::SceneRegistration(std::vector<Scene> list) {
    for (Scene& s : list)
        scenes().push_back(std::move(s));
}

} // namespace rz::snapshots
