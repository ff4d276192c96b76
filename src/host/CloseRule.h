#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace rz {

// Intercepts a window's close requests (title-bar button, the system's close key, the taskbar's close
// command): the close is cancelled and the action runs instead. Every other event passes unchanged.
class CloseRule final : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(QWidget* window)>;
    CloseRule(QWidget* window, Action action);

    // A close request hides the window; the window, its page and all the page's state stay alive.
    static CloseRule* hideOnClose(QWidget* window);
    static bool hidesOnClose(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Action m_action;
};

} // namespace rz
