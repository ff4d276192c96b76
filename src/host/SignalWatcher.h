#pragma once

#include <QObject>

class QSocketNotifier;

namespace rz {

// Turns SIGTERM and SIGINT into a Qt signal on the UI thread, so that the application can end cleanly.
class SignalWatcher final : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(QObject* parent = nullptr);
    ~SignalWatcher() override;

Q_SIGNALS:
    void terminationRequested(int signal);

private:
    void onReadable();
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace rz
