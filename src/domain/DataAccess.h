#pragma once

#include "domain/DomainContext.h"
#include "persistence/SqlService.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace rz {

// Tells the UI thread that an operation of any window (or of the bus interface) wrote to the store, so
// that a reader outside the windows' change notice (the session-bus interface) can refresh. Operations
// that changed no row send nothing; since the store's initialisation stamps "initialized_at" before
// every operation, most do, so a reader ignores the writes of its own DataAccess (`source`, its id()).
class StoreWrites final : public QObject {
    Q_OBJECT
public:
    static StoreWrites& instance();

Q_SIGNALS:
    void written(quintptr source);
};

// How pages reach the domain: one per window, with that window's own store. An operation runs on the SQL
// service's thread; its result or its error text comes back on the UI thread to the receiver, in request
// order. A receiver that has been destroyed meanwhile (a closed page) gets nothing.
class DataAccess final : public QObject {
    Q_OBJECT
public:
    // databaseUrl: the address of the database at the service, from the host's configuration.
    DataAccess(SqlService& sql, QString databaseUrl, const Clock& clock, Random& random,
               QObject* parent = nullptr);
    ~DataAccess() override;

    // op: R(DomainContext&); done: void(R) (or void() when R is void); failed: void(const QString&).
    template <class Op, class Done>
    void run(QObject* receiver, Op op, Done done, std::function<void(const QString&)> failed = {});

    // Runs an operation on the SQL thread and waits for it (tests, tools). Rethrows its error.
    template <class Op> auto runSync(Op op) -> std::invoke_result_t<Op&, DomainContext&>;

    const Clock& clock() const { return m_clock; }
    // Names this DataAccess in StoreWrites::written.
    quintptr id() const { return reinterpret_cast<quintptr>(m_state.get()); }
    SqlService& sql() { return m_sql; }

    // The per-window store and context; touched on the SQL thread only.
    struct State {
        SqlService& sql;
        QString url;
        const Clock& clock;
        Random& random;
        std::unique_ptr<DataStore> store;
        std::optional<DomainContext> context;
        DomainContext& get();
        // Rows changed so far on the database's connection, or -1 when it is not open.
        qint64 changeCount() const;
    };

private:
    SqlService& m_sql;
    const Clock& m_clock;
    std::shared_ptr<State> m_state;
};

template <class Op, class Done>
void DataAccess::run(QObject* receiver, Op op, Done done, std::function<void(const QString&)> failed) {
    using R = std::invoke_result_t<Op&, DomainContext&>;
    QPointer<QObject> target(receiver);
    // Results are posted to the application object, which outlives every job, and handed on only if
    // the receiver still exists; that check happens on the UI thread.
    auto deliver = [](auto fn) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
    };
    m_sql.post([state = m_state, target, op = std::move(op), done = std::move(done),
                failed = std::move(failed), deliver]() mutable {
        // A write is announced once the operation has ended, whether it succeeded or not.
        struct WriteWatch {
            State& state;
            qint64 before = state.changeCount();
            ~WriteWatch() {
                if (state.changeCount() != before)
                    QMetaObject::invokeMethod(
                        &StoreWrites::instance(),
                        [source = reinterpret_cast<quintptr>(&state)] {
                            Q_EMIT StoreWrites::instance().written(source);
                        },
                        Qt::QueuedConnection);
            }
        } watch{*state};
        try {
            if constexpr (std::is_void_v<R>) {
                op(state->get());
                deliver([target, done = std::move(done)]() mutable {
                    if (target)
                        done();
                });
            } else {
                R result = op(state->get());
                deliver([target, done = std::move(done), result = std::move(result)]() mutable {
                    if (target)
                        done(std::move(result));
                });
            }
        } catch (const std::exception& e) {
            deliver([target, failed = std::move(failed), message = QString::fromUtf8(e.what())] {
                if (target && failed)
                    failed(message);
            });
        }
    });
}

template <class Op> auto DataAccess::runSync(Op op) -> std::invoke_result_t<Op&, DomainContext&> {
    return m_sql.runSync(
        [state = m_state, &op]() -> std::invoke_result_t<Op&, DomainContext&> { return op(state->get()); });
}

} // namespace rz
