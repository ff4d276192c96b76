#pragma once

#include "persistence/SqlValues.h"

#include <QIcon>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace rz {

// Options of a window created at run time (the mini timer window).
struct WindowOptions {
    QString url;   // page: "index.html" or "index.html#/mini"
    QString title; // "Rororoz"
    int width = 0;
    int height = 0;
    bool resizable = true;
    bool maximizable = true;
    bool decorations = true;
    bool alwaysOnTop = false;
    bool skipTaskbar = false;
    bool hideOnClose = false; // a close request hides instead of destroying
    QIcon icon;               // the window icon; none when null
};

// The mini timer window: small, fixed, frameless, on top and out of the taskbar. Both ways of opening
// it use these options; the tray adds the icon and hide-on-close.
inline WindowOptions miniWindowOptions() {
    WindowOptions o;
    o.url = QStringLiteral("index.html#/mini");
    o.title = QStringLiteral("Rororoz");
    o.width = 320;
    o.height = 240;
    o.resizable = false;
    o.maximizable = false;
    o.decorations = false;
    o.alwaysOnTop = true;
    o.skipTaskbar = true;
    return o;
}

// What the pages rely on from the desktop host. Every operation that can take time answers through a
// callback on the caller's thread; a failure carries its cause as text. Tests use a fake.
class Shell {
public:
    virtual ~Shell() = default;

    // Pages of the application always run inside the host.
    virtual bool insideHost() const { return true; }

    // Windows by label ("main", "mini"); nullptr when there is none.
    virtual QWidget* windowByLabel(const QString& label) const = 0;
    virtual void show(QWidget* window) = 0;
    virtual void hide(QWidget* window) = 0;
    virtual void setFocus(QWidget* window) = 0;
    // The window follows the pointer until the primary button is released.
    virtual void startDragging(QWidget* window) = 0;
    // Returns at once; later exactly one report: the window, or an error text.
    virtual void createWindow(const QString& label, const WindowOptions& options,
                              std::function<void(QWidget* created, const QString& error)> report) = 0;

    // SQL, asynchronous. The handle is the database URL.
    using SqlErrorCallback = std::function<void(const QString& error)>;
    virtual void sqlLoad(const QString& url, std::function<void(const QString& handle)> done,
                         SqlErrorCallback failed) = 0;
    virtual void sqlExecute(const QString& handle, const QString& sql, const SqlValues& values,
                            std::function<void(ExecResult)> done, SqlErrorCallback failed) = 0;
    virtual void sqlSelect(const QString& handle, const QString& sql, const SqlValues& values,
                           std::function<void(SqlRows)> done, SqlErrorCallback failed) = 0;
    virtual void sqlClose(const QString& handle, std::function<void()> done) = 0;

    // The application starts again as a new process and this one ends.
    virtual void restart() = 0;
};

} // namespace rz
