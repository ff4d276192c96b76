#pragma once

#include <QString>
#include <QtGlobal>
#include <stdexcept>

namespace rz {

// A domain rule refused an operation. what() is the message text in UTF-8, as the pages receive it.
class DomainError : public std::runtime_error {
public:
    explicit DomainError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

namespace messages {
inline constexpr const char* sessionAlreadyRunning = "A focus session is already running.";
inline constexpr const char* noRunningSession = "No focus session is currently running.";
inline constexpr const char* inboxContentRequired = "Inbox item content is required.";
// The only refusal a user reads, hence in the interface's language (translated where it is thrown).
inline constexpr const char* reviewNeedsTwoSessions =
    QT_TRANSLATE_NOOP("rz::DomainError", "至少完成 2 个番茄才能提交复盘。");
} // namespace messages

} // namespace rz
