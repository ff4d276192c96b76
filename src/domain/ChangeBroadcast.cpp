#include "domain/ChangeBroadcast.h"

#include <QMetaObject>
#include <QPointer>
#include <algorithm>

namespace rz {

BroadcastHub& BroadcastHub::instance() {
    static BroadcastHub hub;
    return hub;
}

void BroadcastHub::attach(BroadcastEndpoint* endpoint) {
    std::lock_guard lock(m_mutex);
    m_endpoints.push_back(endpoint);
}

void BroadcastHub::detach(BroadcastEndpoint* endpoint) {
    std::lock_guard lock(m_mutex);
    std::erase(m_endpoints, endpoint);
}

void BroadcastHub::publish(const BroadcastEndpoint* sender, const QString& channel, const QString& message) {
    // Posting under the lock: an endpoint detaches under it before it dies, and a QObject drops the
    // events still queued for it when it is destroyed, so nothing reaches a dead receiver.
    std::lock_guard lock(m_mutex);
    for (BroadcastEndpoint* endpoint : m_endpoints) {
        if (endpoint == sender || endpoint->channel() != channel)
            continue;
        QMetaObject::invokeMethod(
            endpoint, [endpoint, message] { endpoint->deliver(message); }, Qt::QueuedConnection);
    }
}

BroadcastEndpoint::BroadcastEndpoint(QString channel, QObject* parent)
    : QObject(parent), m_channel(std::move(channel)) {
    BroadcastHub::instance().attach(this);
}

BroadcastEndpoint::~BroadcastEndpoint() {
    close();
}

void BroadcastEndpoint::close() {
    if (!m_open)
        return;
    m_open = false;
    BroadcastHub::instance().detach(this);
}

void BroadcastEndpoint::publish(const QString& message) {
    if (m_open)
        BroadcastHub::instance().publish(this, m_channel, message);
}

void BroadcastEndpoint::deliver(const QString& message) {
    // A message queued before close() is dropped too.
    if (m_open)
        receive(message);
}

ChangeBroadcast::ChangeBroadcast(std::function<void()> onChange, QObject* parent)
    : BroadcastEndpoint(QString::fromLatin1(channels::pomodoroSync), parent),
      m_onChange(std::move(onChange)) {}

void ChangeBroadcast::broadcast() {
    publish(QString::fromLatin1(channels::pomodoroSyncMessage));
}

void ChangeBroadcast::receive(const QString& message) {
    // A copy, so a handler that closes the view (and destroys this object) stays valid while it runs.
    if (message == QLatin1String(channels::pomodoroSyncMessage) && m_onChange) {
        const auto handler = m_onChange;
        handler();
    }
}

UiCommandChannel::UiCommandChannel(std::function<void(const QString&)> onCommand, QObject* parent)
    : BroadcastEndpoint(QString::fromLatin1(channels::uiCommand), parent), m_onCommand(std::move(onCommand)) {
}

void UiCommandChannel::send(const QString& command) {
    publish(command);
}

void UiCommandChannel::receive(const QString& message) {
    if (message == QLatin1String(channels::showThoughtsCommand) && m_onCommand) {
        const auto handler = m_onCommand;
        handler(message);
    }
}

} // namespace rz
