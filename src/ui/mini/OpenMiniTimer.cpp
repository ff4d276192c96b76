/*
 * Brings the window registered under the mini label to the front, or has the shell create it and
 * shows it from the completion callback.
 */
#include "ui/mini/OpenMiniTimer.h"

#include "core/AppPaths.h"
#include "core/Log.h"
#include "host/shell/Shell.h"

#include <QPointer>
#include <QWidget>

namespace rz {

void openMiniTimer(Shell& shell) {
    const QString label = QString::fromLatin1(AppConfig::miniWindowLabel);
    if (QWidget* mini = shell.windowByLabel(label)) {
        shell.show(mini);
        shell.setFocus(mini);
        return;
    }
    // The shell is captured by reference, so it must still exist when the callback runs.
    shell.createWindow(label, miniWindowOptions(), [&shell](QWidget* created, const QString& error) {
        if (!created) {
            qCWarning(lcUi).noquote() << "Failed to open mini timer window." << error;
            return;
        }
        shell.show(created);
        shell.setFocus(created);
    });
}

} // namespace rz
