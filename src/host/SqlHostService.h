#pragma once

#include "host/HostService.h"
#include "persistence/SqlService.h"

#include <future>
#include <memory>

namespace rz {

// The SQL service as a host service: initialising it opens "sqlite:zazazuv.db" and applies the
// migration list, so the schema is current before any window exists.
class SqlHostService final : public HostService {
public:
    SqlHostService(QString directory, std::vector<Migration> migrations, QString url);
    QString name() const override { return QStringLiteral("sql"); }
    // Starts opening and migrating on the SQL thread; waitUntilReady() waits for it.
    void initialize() override;
    void waitUntilReady() override;
    SqlService& service() { return *m_service; }

private:
    std::unique_ptr<SqlService> m_service;
    QString m_url;
    std::future<void> m_ready;
};

} // namespace rz
