#pragma once

#include "domain/DataAccess.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace rz {

class ChangeBroadcast;
class Shell;

// What the timer interface shows of the stored state: its properties.
struct TimerBusState {
    QString phase = QStringLiteral("idle"); // "idle", "running" or "overdue"
    qint64 sessionId = 0;
    qint64 startTime = 0; // ms since the epoch, UTC; 0 when no session runs
    qint64 endTime = 0;
    uint durationMinutes = 25; // the configured length
    uint todayCompleted = 0;
    QString petName;
    uint petLevel = 0;

    bool operator==(const TimerBusState&) const = default;
};

// Reads the state on the SQL thread: running session, the day's completed count, settings, display pet.
TimerBusState readTimerBusState(DomainContext& ctx);
// The properties that differ between two states, by their bus names.
QVariantMap changedTimerProperties(const TimerBusState& before, const TimerBusState& after);

// The timer on the session bus: object /com/zazazuv/app with the interface com.zazazuv.app.Timer, and the
// bus name com.zazazuv.app, queued for while another copy owns it. Methods run the same domain
// operations as the windows' buttons through a DataAccess of its own, answer once the store holds the
// change, and send the windows' change notice. Properties follow every write to the store (any window's
// or its own) and the change notice; PropertiesChanged goes out only for a real change while this copy
// owns the name. Nothing ticks: one wake-up at a running session's planned end (the phase turns
// "overdue") and one at local midnight (the day's count starts again).
class TimerBusService final : public QObject {
    Q_OBJECT
public:
    TimerBusService(Shell& shell, SqlService& sql, const QString& databaseUrl, const Clock& clock,
                    Random& random, QDBusConnection bus, QObject* parent = nullptr);
    ~TimerBusService() override;

    // Exports the object and asks for the name (queued). False when the object cannot be exported.
    bool publish();
    // Whether this copy owns the name.
    bool ownsName() const { return m_ownsName; }
    const TimerBusState& state() const { return m_state; }
    // Whether the first read of the state has finished.
    bool isLoaded() const { return m_loaded; }

    // The methods, called by the adaptor; each answers `call` later.
    void start(const QDBusMessage& call);
    void complete(const QDBusMessage& call);
    void finishEarly(const QDBusMessage& call);
    void interrupt(const QString& kind, const QString& reason, const QDBusMessage& call);
    void addThought(const QString& text, const QDBusMessage& call);
    void showMainWindow(const QDBusMessage& call);
    void showMiniWindow(const QDBusMessage& call);

Q_SIGNALS:
    // The properties changed (also while another copy owns the name).
    void stateChanged();

private:
    // What a method's operation ends with on the SQL thread: a refusal of the domain, or the new state.
    struct Outcome {
        std::optional<QString> refusal;
        TimerBusState state;
    };
    template <class Op> void runMethod(const QDBusMessage& call, Op op);
    void reload();
    void apply(const TimerBusState& state);
    void schedule();
    void onNameAcquired(const QString& name);
    void onNameLost(const QString& name);

    Shell& m_shell;
    QDBusConnection m_bus;
    std::unique_ptr<DataAccess> m_access;
    ChangeBroadcast* m_changes = nullptr;
    TimerBusState m_state;
    bool m_loaded = false;
    bool m_ownsName = false;
    bool m_reloading = false;
    bool m_reloadAgain = false;
    QTimer m_phaseTimer;    // to the planned end of the running session
    QTimer m_midnightTimer; // to the next local midnight
};

// The adaptor the bus sees: properties and methods of com.zazazuv.app.Timer.
class TimerBusAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.zazazuv.app.Timer")
    Q_CLASSINFO("D-Bus Introspection", "  <interface name=\"com.zazazuv.app.Timer\">\n"
                                       "    <property name=\"Phase\" type=\"s\" access=\"read\"/>\n"
                                       "    <property name=\"SessionId\" type=\"x\" access=\"read\"/>\n"
                                       "    <property name=\"StartTime\" type=\"x\" access=\"read\"/>\n"
                                       "    <property name=\"EndTime\" type=\"x\" access=\"read\"/>\n"
                                       "    <property name=\"DurationMinutes\" type=\"u\" access=\"read\"/>\n"
                                       "    <property name=\"TodayCompleted\" type=\"u\" access=\"read\"/>\n"
                                       "    <property name=\"PetName\" type=\"s\" access=\"read\"/>\n"
                                       "    <property name=\"PetLevel\" type=\"u\" access=\"read\"/>\n"
                                       "    <method name=\"Start\"/>\n"
                                       "    <method name=\"Complete\"/>\n"
                                       "    <method name=\"FinishEarly\"/>\n"
                                       "    <method name=\"Interrupt\">\n"
                                       "      <arg name=\"kind\" type=\"s\" direction=\"in\"/>\n"
                                       "      <arg name=\"reason\" type=\"s\" direction=\"in\"/>\n"
                                       "    </method>\n"
                                       "    <method name=\"AddThought\">\n"
                                       "      <arg name=\"text\" type=\"s\" direction=\"in\"/>\n"
                                       "    </method>\n"
                                       "    <method name=\"ShowMainWindow\"/>\n"
                                       "    <method name=\"ShowMiniWindow\"/>\n"
                                       "  </interface>\n")
    Q_PROPERTY(QString Phase READ phase)
    Q_PROPERTY(qlonglong SessionId READ sessionId)
    Q_PROPERTY(qlonglong StartTime READ startTime)
    Q_PROPERTY(qlonglong EndTime READ endTime)
    Q_PROPERTY(uint DurationMinutes READ durationMinutes)
    Q_PROPERTY(uint TodayCompleted READ todayCompleted)
    Q_PROPERTY(QString PetName READ petName)
    Q_PROPERTY(uint PetLevel READ petLevel)
public:
    TimerBusAdaptor(QObject* object, TimerBusService& service);

    QString phase() const { return m_service.state().phase; }
    qlonglong sessionId() const { return m_service.state().sessionId; }
    qlonglong startTime() const { return m_service.state().startTime; }
    qlonglong endTime() const { return m_service.state().endTime; }
    uint durationMinutes() const { return m_service.state().durationMinutes; }
    uint todayCompleted() const { return m_service.state().todayCompleted; }
    QString petName() const { return m_service.state().petName; }
    uint petLevel() const { return m_service.state().petLevel; }

public Q_SLOTS:
    void Start(const QDBusMessage& call) { m_service.start(call); }
    void Complete(const QDBusMessage& call) { m_service.complete(call); }
    void FinishEarly(const QDBusMessage& call) { m_service.finishEarly(call); }
    void Interrupt(const QString& kind, const QString& reason, const QDBusMessage& call) {
        m_service.interrupt(kind, reason, call);
    }
    void AddThought(const QString& text, const QDBusMessage& call) { m_service.addThought(text, call); }
    void ShowMainWindow(const QDBusMessage& call) { m_service.showMainWindow(call); }
    void ShowMiniWindow(const QDBusMessage& call) { m_service.showMiniWindow(call); }

private:
    TimerBusService& m_service;
};

} // namespace rz
