#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QMenu;
class QSystemTrayIcon;

namespace rz {

class Shell;

// Shows the main window and, once it is shown, gives it focus ("打开主页"). Errors are never shown.
void openMainWindow(Shell& shell);

// The notification-area icon and its menu, from which either window is opened and the application quit.
class Tray final : public QObject {
    Q_OBJECT
public:
    struct Item {
        QString id;
        const char* text; // the source text, shown translated
    };
    // "open_main", "open_mini", "quit", in this order.
    static const std::vector<Item>& menuItems();

    Tray(Shell& shell, std::function<void()> quit, QObject* parent = nullptr);
    ~Tray() override;

    // Creates the menu and, when `withIcon`, the tray icon with its picture, menu and tooltip. Throws
    // with the cause when either cannot be created.
    void setup(bool withIcon);

    QMenu* menu() const { return m_menu; }
    QSystemTrayIcon* icon() const { return m_icon; }

    // The menu handler: acts on an item id; any other id does nothing. Errors are never shown.
    void handle(const QString& id);

private:
    void openMain();
    void openMini();

    Shell& m_shell;
    std::function<void()> m_quit;
    QMenu* m_menu = nullptr;
    QSystemTrayIcon* m_icon = nullptr;
};

} // namespace rz
