#pragma once

#include <QString>
#include <stdexcept>

namespace rz {

// A failed data or shell operation; what() and message() carry the cause as text.
class SqlError : public std::runtime_error {
public:
    explicit SqlError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace rz
