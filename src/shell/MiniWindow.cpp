/*
 * Looks the mini window up by its label and reuses it if found; otherwise asks the shell to create
 * one with options that depend on the opener. Creation answers through a callback, so the caller
 * learns nothing about the outcome here.
 */
#include "shell/MiniWindow.h"

#include "core/AppPaths.h"
#include "core/Log.h"
#include "shell/Shell.h"

#include <QWidget>

namespace rz {

void openMiniWindow(Shell& shell, MiniWindowOpener opener, const QIcon& trayWindowIcon) {
    const QString label = QString::fromLatin1(AppConfig::miniWindowLabel);
    if (QWidget* mini = shell.windowByLabel(label)) {
        shell.show(mini);
        // show() returns no result, so visibility is checked before focus is requested; a
        // FakeShell without a real shell, for one, shows nothing.
        if (mini->isVisible())
            shell.setFocus(mini);
        return;
    }
    WindowOptions options = miniWindowOptions();
    if (opener == MiniWindowOpener::Tray) {
        if (trayWindowIcon.isNull()) {
            qCWarning(lcHost) << "mini window not created: its window icon could not be made";
            return;
        }
        options.icon = trayWindowIcon;
        options.hideOnClose = true;
        shell.createWindow(label, options, [](QWidget*, const QString& error) {
            if (!error.isEmpty())
                qCWarning(lcHost).noquote() << "tray could not open the mini window:" << error;
        });
        return;
    }
    // The report may come after this function has returned, so the captured shell must outlive the
    // pending creation.
    shell.createWindow(label, options, [&shell](QWidget* created, const QString& error) {
        if (!created) {
            qCWarning(lcUi).noquote() << "Failed to open mini timer window." << error;
            return;
        }
        shell.show(created);
        shell.setFocus(created);
    });
}

} // namespace rz
