#pragma once

#include "core/AppPaths.h"
#include "host/HostService.h"
#include "host/HostShell.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace rz {

class SqlService;
class LinkOpener;
class ProcessControl;
class SignalWatcher;
class Tray;
class UpdaterHostService;

// The native process: registers the fixed set of shell services, builds them (opening and migrating the
// database), creates the main window, runs the start-up hook and then the event loop.
class AppHost final : public QObject {
    Q_OBJECT
public:
    explicit AppHost(QString configDirectory, QObject* parent = nullptr);
    ~AppHost() override;

    // Step 1: the services in their fixed order: link opener, process control, SQL service, updater,
    // window placement store. The updater is inserted before the placement store by whoever provides it.
    void registerDefaultServices();
    void registerService(std::unique_ptr<HostService> service);
    const std::vector<std::unique_ptr<HostService>>& services() const { return m_services; }

    // Step 2.
    using StartupHook = std::function<void(AppHost&)>;
    void setStartupHook(StartupHook hook) { m_startupHook = std::move(hook); }
    using WindowFactory = std::function<QWidget*(AppHost&)>;
    void setMainWindowFactory(WindowFactory factory) { m_mainWindowFactory = std::move(factory); }
    // Makes the windows created at run time ("mini"); handed to the shell when it exists.
    void setWindowFactory(HostShell::WindowFactory factory) { m_windowFactory = std::move(factory); }

    // Work for the main thread while the services initialise in the background (the database opens
    // and migrates on its own thread): anything that needs no service, such as the theme and fonts.
    void setWarmUp(std::function<void()> warmUp) { m_warmUp = std::move(warmUp); }
    // Initialises, in registration order, every service not initialised yet. Needs no application
    // object, so the database can open and migrate on its own thread while the application connects to
    // the display.
    void startServices();
    // Step 3: starts the services not started yet and waits until all are ready (running the warm-up
    // meanwhile). Throws with the cause on failure.
    void build();
    // Steps 4 and 5: the main window (its placement restored), then the start-up hook. Throws on a
    // failing hook.
    void createWindows();
    // The default start-up hook: tray menu, tray icon, the main window's icon, hide-on-close for the main
    // window. Where the platform has no notification area the application runs without a tray icon, and
    // closing the main window quits, since a hidden main window could never be reached again.
    void setupTrayAndWindows();

    // Ends the event loop normally with status 0, after the services have saved what they keep.
    void quit();

    const QString& configDirectory() const { return m_configDirectory; }
    // The database's address at the SQL service ("sqlite:zazazuv.db"); windows' stores open it.
    const QString& databaseUrl() const { return m_databaseUrl; }
    HostShell& shell();
    SqlService& sql();
    ProcessControl& processControl();
    LinkOpener& linkOpener();
    // The updater, or null when none is registered.
    UpdaterHostService* updater();
    QWidget* mainWindow() const;
    Tray* tray() const { return m_tray; }

    template <class T> T* findService() const {
        for (const auto& s : m_services)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

Q_SIGNALS:
    void aboutToQuit();

private:
    QString m_configDirectory;
    QString m_databaseUrl = QString::fromLatin1(AppConfig::databaseUrl);
    std::vector<std::unique_ptr<HostService>> m_services;
    std::unique_ptr<HostShell> m_shell;
    StartupHook m_startupHook;
    WindowFactory m_mainWindowFactory;
    std::function<void()> m_warmUp;
    HostShell::WindowFactory m_windowFactory;
    Tray* m_tray = nullptr;
    SignalWatcher* m_signals = nullptr;
    std::size_t m_started = 0; // services initialised so far, in registration order
    bool m_quitting = false;
};

// The whole start-up sequence with its failure handling; returns the process's exit status.
// `configure` may add services, the main window factory and the start-up hook before the build.
int runHost(int& argc, char** argv, const std::function<void(AppHost&)>& configure = {});

} // namespace rz
