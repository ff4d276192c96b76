#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <mutex>
#include <vector>

namespace rz {

namespace channels {
inline constexpr const char* pomodoroSync = "zizuzid-app:pomodoro-sync";
inline constexpr const char* uiCommand = "zizuzid-app:ui-command";
inline constexpr const char* pomodoroSyncMessage = "pomodoro-sync";
inline constexpr const char* showThoughtsCommand = "show-thoughts";
} // namespace channels

class BroadcastEndpoint;

// The in-process hub every channel object of the application joins. A message goes to every other
// open endpoint of the same channel name, as a queued event on that endpoint's thread, so a handler
// never runs inside the sender's call.
class BroadcastHub {
public:
    static BroadcastHub& instance();

    void publish(const BroadcastEndpoint* sender, const QString& channel, const QString& message);

private:
    friend class BroadcastEndpoint;
    void attach(BroadcastEndpoint* endpoint);
    void detach(BroadcastEndpoint* endpoint);

    std::mutex m_mutex;
    std::vector<BroadcastEndpoint*> m_endpoints;
};

// One open object of a named channel; lives on the thread that created it and receives there.
class BroadcastEndpoint : public QObject {
    Q_OBJECT
public:
    BroadcastEndpoint(QString channel, QObject* parent);
    ~BroadcastEndpoint() override;

    const QString& channel() const { return m_channel; }
    bool isOpen() const { return m_open; }
    // Stops delivery (also of messages already queued) and leaves the hub. Idempotent.
    void close();

protected:
    void publish(const QString& message);
    virtual void receive(const QString& message) = 0;

private:
    friend class BroadcastHub;
    void deliver(const QString& message);

    QString m_channel;
    bool m_open = true;
};

// The change notice between timer views: "pomodoro-sync" on "zizuzid-app:pomodoro-sync".
class ChangeBroadcast final : public BroadcastEndpoint {
    Q_OBJECT
public:
    explicit ChangeBroadcast(std::function<void()> onChange, QObject* parent = nullptr);
    void broadcast();

private:
    void receive(const QString& message) override;
    std::function<void()> m_onChange;
};

// One UI command from the mini window to the main window; only "show-thoughts" reaches the handler.
class UiCommandChannel final : public BroadcastEndpoint {
    Q_OBJECT
public:
    explicit UiCommandChannel(std::function<void(const QString&)> onCommand, QObject* parent = nullptr);
    void send(const QString& command);

private:
    void receive(const QString& message) override;
    std::function<void(const QString&)> m_onCommand;
};

} // namespace rz
