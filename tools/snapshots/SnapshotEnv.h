#pragma once

#include "core/Clock.h"
#include "core/Random.h"
#include "domain/DataAccess.h"
#include "host/shell/Shell.h"
#include "persistence/SqlService.h"
#include "ui/common/AppContext.h"

#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace rz::snapshots {

// A shell with no host behind it: windows are looked up in a plain table, nothing else happens.
class NullShell final : public Shell {
public:
    QWidget* windowByLabel(const QString& label) const override;
    void registerWindow(const QString& label, QWidget* window) { m_windows[label] = window; }
    void show(QWidget*) override {}
    void hide(QWidget*) override {}
    void setFocus(QWidget*) override {}
    void startDragging(QWidget*) override {}
    void createWindow(const QString&, const WindowOptions&,
                      std::function<void(QWidget*, const QString&)> report) override;
    void sqlLoad(const QString&, std::function<void(const QString&)>, SqlErrorCallback failed) override;
    void sqlExecute(const QString&, const QString&, const SqlValues&, std::function<void(ExecResult)>,
                    SqlErrorCallback failed) override;
    void sqlSelect(const QString&, const QString&, const SqlValues&, std::function<void(SqlRows)>,
                   SqlErrorCallback failed) override;
    void sqlClose(const QString&, std::function<void()> done) override { done(); }
    void restart() override {}

private:
    std::map<QString, QWidget*> m_windows;
};

// One scene's world: a fresh database in a temporary folder, a fixed clock (a Wednesday morning in
// Shanghai), seeded random choices and the window context built from them.
class SnapshotEnv {
public:
    SnapshotEnv(QString outDir, QSize size);
    ~SnapshotEnv();

    FixedClock clock;
    SeededRandom random{7};
    NullShell shell;
    QTemporaryDir dir;
    std::unique_ptr<SqlService> sql;
    std::unique_ptr<AppContext> context;
    // Seeds data on the SQL thread before a window opens.
    std::unique_ptr<DataAccess> access;

    QSize size() const { return m_size; }
    // Processes events until the predicate holds (or a few seconds pass); false on timeout.
    static bool waitUntil(const std::function<bool()>& ready, int timeoutMs = 5000);
    // Lets pending loads, layouts and short animations finish.
    static void settle(int ms = 400);
    // Writes the window as OUTDIR/<name>-<w>x<h>.png; returns the path, empty on failure.
    QString save(QWidget* window, const QString& name);

private:
    QString m_outDir;
    QSize m_size;
};

// A named scene; it builds its windows in the environment and saves one or more pictures.
struct Scene {
    QString name;
    std::function<void(SnapshotEnv&)> run;
};
std::vector<Scene>& scenes();
// Registers scenes at start-up: `static SceneRegistration r{{...}};` in a scene file.
struct SceneRegistration {
    explicit SceneRegistration(std::vector<Scene> list);
};

} // namespace rz::snapshots
