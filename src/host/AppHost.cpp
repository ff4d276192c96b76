#include "host/AppHost.h"

#include "core/AppPaths.h"
#include "core/Log.h"
#include "host/LinkOpener.h"
#include "host/ProcessControl.h"
#include "host/SignalWatcher.h"
#include "host/SqlHostService.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

namespace rz {

AppHost::AppHost(QString configDirectory, QObject* parent)
    : QObject(parent), m_configDirectory(std::move(configDirectory)) {}

AppHost::~AppHost() {
    // Windows go before the services they use.
    if (QWidget* w = mainWindow())
        delete w;
}

void AppHost::registerDefaultServices() {
    registerService(std::make_unique<LinkOpener>());
    registerService(std::make_unique<ProcessControl>());
    registerService(std::make_unique<SqlHostService>(m_configDirectory, appMigrations(),
                                                     QString::fromLatin1(AppConfig::databaseUrl)));
}

void AppHost::registerService(std::unique_ptr<HostService> service) {
    m_services.push_back(std::move(service));
}

void AppHost::build() {
    for (const auto& service : m_services)
        service->initialize();
    m_shell = std::make_unique<HostShell>(sql());
    m_shell->setRestartHandler([this] { processControl().restart(); });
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
    main->setObjectName(QString::fromLatin1(AppConfig::mainWindowLabel));
    shell().registerWindow(QString::fromLatin1(AppConfig::mainWindowLabel), main);
    main->show();
    if (m_startupHook)
        m_startupHook(*this);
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

LinkOpener& AppHost::linkOpener() {
    return *findService<LinkOpener>();
}

QWidget* AppHost::mainWindow() const {
    return m_shell ? m_shell->windowByLabel(QString::fromLatin1(AppConfig::mainWindowLabel)) : nullptr;
}

namespace {

int fatal(const QString& message) {
    qCCritical(lcHost).noquote() << message;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    return 1;
}

} // namespace

int runHost(int& argc, char** argv, const std::function<void(AppHost&)>& configure) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(AppConfig::productName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(AppConfig::version));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppConfig::identifier));
    // Closing a window never ends the process; only quitting does.
    QApplication::setQuitOnLastWindowClosed(false);

    AppHost host(configDirectory());
    host.registerDefaultServices();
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
        return fatal(QStringLiteral("Failed to setup app: ") + QString::fromUtf8(e.what()));
    }
    return QApplication::exec();
}

} // namespace rz
