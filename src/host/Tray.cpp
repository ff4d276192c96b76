/*
 * Builds the tray menu from a fixed item list and routes each choice by its id through handle(),
 * which quits or opens a window. setup() has to run before menu() or icon() return anything.
 * openMainWindow() is a free function so that the D-Bus service can open the window in the same
 * way.
 */
#include "host/Tray.h"

#include "core/AppPaths.h"
#include "core/Log.h"
#include "host/AppIcon.h"
#include "shell/MiniWindow.h"
#include "shell/Shell.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>
#include <stdexcept>

namespace rz {

const std::vector<Tray::Item>& Tray::menuItems() {
    // The texts are only marked for translation here; tr() looks them up when setup() builds the
    // menu.
    static const std::vector<Item> items = {
        {QStringLiteral("open_main"), QT_TRANSLATE_NOOP("rz::Tray", "打开主页")},
        {QStringLiteral("open_mini"), QT_TRANSLATE_NOOP("rz::Tray", "打开小窗")},
        {QStringLiteral("quit"), QT_TRANSLATE_NOOP("rz::Tray", "退出")},
    };
    return items;
}

Tray::Tray(Shell& shell, std::function<void()> quit, QObject* parent)
    : QObject(parent), m_shell(shell), m_quit(std::move(quit)) {}

Tray::~Tray() {
    // Neither object has a parent, and setContextMenu() takes no ownership, so both are deleted
    // here, the icon before the menu it refers to. Deleting null is harmless when setup() made no
    // icon.
    delete m_icon;
    delete m_menu;
}

void Tray::setup(bool withIcon) {
    m_menu = new QMenu;
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    for (const Item& item : menuItems()) {
        // Plain text without '&', so no item gets a keyboard accelerator.
        QAction* action = m_menu->addAction(tr(item.text));
        action->setObjectName(item.id);
        action->setData(item.id);
        connect(action, &QAction::triggered, this, [this, id = item.id] { handle(id); });
    }
    // Without an icon the menu still exists and its actions work.
    if (!withIcon)
        return;

    const QIcon picture = AppIcon::trayIcon();
    if (picture.isNull())
        throw std::runtime_error("the tray icon picture could not be created");
    m_icon = new QSystemTrayIcon(picture);
    m_icon->setToolTip(QString::fromLatin1(AppConfig::productName));
    m_icon->setContextMenu(m_menu);
    // The context menu opens on the secondary button by itself; the primary button opens it as well.
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_menu->popup(QCursor::pos());
    });
    m_icon->show();
}

void Tray::handle(const QString& id) {
    if (id == QLatin1String("quit")) {
        if (m_quit)
            m_quit();
    } else if (id == QLatin1String("open_main")) {
        openMain();
    } else if (id == QLatin1String("open_mini")) {
        openMini();
    }
}

void openMainWindow(Shell& shell) {
    QWidget* main = shell.windowByLabel(QString::fromLatin1(AppConfig::mainWindowLabel));
    if (!main)
        return;
    shell.show(main);
    // show() may leave the window hidden, and a hidden window must not be given focus.
    if (main->isVisible())
        shell.setFocus(main);
}

void Tray::openMain() {
    openMainWindow(m_shell);
}

void Tray::openMini() {
    openMiniWindow(m_shell, MiniWindowOpener::Tray, AppIcon::windowIcon());
}

} // namespace rz
