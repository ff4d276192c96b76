#include "host/AppHost.h"

#include "core/AppPaths.h"
#include "core/Log.h"
#include "core/UiLanguage.h"
#include "host/AppIcon.h"
#include "host/CloseRule.h"
#include "host/LinkOpener.h"
#include "host/ProcessControl.h"
#include "host/SignalWatcher.h"
#include "host/SqlHostService.h"
#include "host/Tray.h"
#include "host/UpdaterHostService.h"
#include "host/WindowPlacementStore.h"
#include "persistence/Backup.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>
#include <cstdio>
#include <optional>

namespace rz {

AppHost::AppHost(QString configDirectory, QObject* parent)
    : QObject(parent), m_configDirectory(std::move(configDirectory)) {}

AppHost::~AppHost() {
    // Windows go before the services they use.
    delete m_tray;
    m_tray = nullptr;
    if (m_shell)
        for (const auto& [label, window] : m_shell->windows())
            delete window;
}

void AppHost::registerDefaultServices() {
    registerService(std::make_unique<LinkOpener>());
    registerService(std::make_unique<ProcessControl>());
    registerService(std::make_unique<SqlHostService>(m_configDirectory, appMigrations(), m_databaseUrl));
    registerService(std::make_unique<UpdaterHostService>());
    registerService(std::make_unique<WindowPlacementStore>(m_configDirectory));
}

void AppHost::registerService(std::unique_ptr<HostService> service) {
    m_services.push_back(std::move(service));
}

void AppHost::startServices() {
    for (; m_started < m_services.size(); ++m_started)
        m_services[m_started]->initialize();
}

void AppHost::build() {
    startServices();
    if (m_warmUp)
        m_warmUp();
    for (const auto& service : m_services)
        service->waitUntilReady();
    m_shell = std::make_unique<HostShell>(sql());
    m_shell->setRestartHandler([this] { processControl().restart(); });
    // After an update the updater starts the new version; this process then ends the normal way, so
    // window placements are written as on any quit.
    if (auto* updater = findService<UpdaterHostService>()) {
        updater->setExitHandler([this](int) { quit(); });
        // The database is copied before any update replaces the program that reads it.
        const QString database = sql().pathForUrl(m_databaseUrl);
        const BackupPolicy backups{backupFolder(m_configDirectory), QFileInfo(database).completeBaseName()};
        updater->setBeforeInstall([database, backups]() -> std::optional<QString> {
            try {
                backupDatabaseFile(database, QDateTime::currentMSecsSinceEpoch(), backups);
                return std::nullopt;
            } catch (const SqlError& e) {
                return e.message();
            }
        });
    }
    m_shell->setWindowFactory(m_windowFactory);
    if (auto* placements = findService<WindowPlacementStore>()) {
        placements->setOpenWindows([this] { return m_shell->windows(); });
        placements->setRecordOnClose(true);
        m_shell->setWindowCreatedHook(
            [placements](const QString& label, QWidget* window) { placements->restore(label, window); });
    }
    m_signals = new SignalWatcher(this);
    connect(m_signals, &SignalWatcher::terminationRequested, this, [this](int sig) {
        qCInfo(lcHost) << "signal" << sig << "received; quitting";
        quit();
    });
}

void AppHost::createWindows() {
    QWidget* main = nullptr;
    if (m_mainWindowFactory) {
        main = m_mainWindowFactory(*this);
    } else {
        main = new QWidget;
        main->setWindowTitle(QString::fromLatin1(AppConfig::productName));
        main->resize(1280, 860);
    }
    const QString label = QString::fromLatin1(AppConfig::mainWindowLabel);
    main->setObjectName(label);
    main->setWindowTitle(QString::fromLatin1(AppConfig::productName));
    main->setMinimumSize(960, 640);
    main->resize(1280, 860);
    // Centred on the screen (where it fits) before any remembered placement is applied.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        main->move(initialWindowPosition(main->size(), screen->availableGeometry()));
    shell().registerWindow(label, main);
    shell().notifyWindowCreated(label, main);
    shell().show(main);
    shell().setFocus(main);
    if (m_startupHook)
        m_startupHook(*this);
    else
        setupTrayAndWindows();
}

void AppHost::setupTrayAndWindows() {
    const bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    delete m_tray;
    m_tray = new Tray(
        shell(), [this] { quit(); }, this);
    m_tray->setup(trayAvailable);
    if (!trayAvailable)
        qCWarning(lcHost) << "no notification area on this desktop: running without a tray icon;"
                             " closing the main window quits the application";
    if (QWidget* main = mainWindow()) {
        main->setWindowIcon(AppIcon::windowIcon());
        if (trayAvailable)
            CloseRule::hideOnClose(main);
        else
            new CloseRule(main, [this](QWidget*) { quit(); });
    }
}

void AppHost::quit() {
    if (m_quitting)
        return;
    m_quitting = true;
    Q_EMIT aboutToQuit();
    for (const auto& service : m_services)
        service->aboutToQuit();
    QCoreApplication::exit(0);
}

HostShell& AppHost::shell() {
    return *m_shell;
}

SqlService& AppHost::sql() {
    return findService<SqlHostService>()->service();
}

ProcessControl& AppHost::processControl() {
    return *findService<ProcessControl>();
}

UpdaterHostService* AppHost::updater() {
    return findService<UpdaterHostService>();
}

LinkOpener& AppHost::linkOpener() {
    return *findService<LinkOpener>();
}

QWidget* AppHost::mainWindow() const {
    return m_shell ? m_shell->windowByLabel(QString::fromLatin1(AppConfig::mainWindowLabel)) : nullptr;
}

namespace {

// One plain line on standard error, whatever the logging rules and message pattern say.
int fatal(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    return 1;
}

} // namespace

int runHost(int& argc, char** argv, const std::function<void(AppHost&)>& configure) {
    // The services start before the application connects to the display: the SQL service opens, checks
    // and migrates the database on its own thread meanwhile (checking a file that holds years of
    // sessions takes about as long as connecting). The application object is declared first so that it
    // outlives the host, which deletes its windows.
    std::optional<QApplication> app;
    AppHost host(configDirectory());
    host.registerDefaultServices();
    host.startServices();
    app.emplace(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(AppConfig::productName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(AppConfig::version));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppConfig::identifier));
    // The interface's language, from the desktop's, before any window or text is made.
    setUpUiLanguage();
    // Closing a window never ends the process; only quitting does.
    QApplication::setQuitOnLastWindowClosed(false);

    if (configure)
        configure(host);
    try {
        host.build();
    } catch (const std::exception& e) {
        return fatal(QStringLiteral("error while building the application: ") + QString::fromUtf8(e.what()));
    }
    try {
        host.createWindows();
    } catch (const std::exception& e) {
        const QString message = QStringLiteral("Failed to setup app: ") + QString::fromUtf8(e.what());
        // Shown to the user as well, where there is a screen to show it on.
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            QMessageBox::critical(nullptr, QString::fromLatin1(AppConfig::productName), message);
        return fatal(message);
    }
    return QApplication::exec();
}

} // namespace rz
