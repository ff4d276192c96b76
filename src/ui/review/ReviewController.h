#pragma once

#include "domain/DailyReviewService.h"
#include "persistence/Records.h"

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace rz {

class DataAccess;

// The today-review page's state and rules: the day's figures and interruptions read once at opening,
// the submit button's states and the submission. No widgets; discarded with the page.
class ReviewController : public QObject {
    Q_OBJECT
public:
    explicit ReviewController(DataAccess& access, QObject* parent = nullptr);

    // Takes the date and reads the day once.
    void open();
    // Saves the text, trimmed at both ends.
    void submit(const QString& text);

    // "今日回顾 - 2024/05/01星期三" ("Today's Review - Wed, May 1, 2024"), the date as taken at opening.
    QString heading() const { return m_heading; }
    int completedCount() const { return m_completed; }
    int interruptionCount() const { return m_interruptions; }
    const std::vector<InterruptionRecord>& internalInterruptions() const { return m_internal; }
    const std::vector<InterruptionRecord>& externalInterruptions() const { return m_external; }
    bool submitted() const { return m_submitted; }
    bool saving() const { return m_saving; }
    QString errorText() const { return m_error; }
    const std::optional<ReviewResult>& lastResult() const { return m_result; }

    struct ButtonState {
        QString label;
        bool enabled = false;
    };
    ButtonState button() const { return buttonFor(m_saving, m_submitted, m_completed); }
    static ButtonState buttonFor(bool saving, bool submitted, int completedCount);
    // An interruption's local time as HH:MM; "--:--" for a damaged time stamp.
    QString timeOf(const InterruptionRecord& r) const;
    static QString longDate(const QDate& date);

Q_SIGNALS:
    void changed();
    // The day's figures, tables and saved text have arrived.
    void dayLoaded(const QString& reflection);
    // A first submission succeeded: the reward dialog opens.
    void rewardReady(const ReviewResult& result);

private:
    DataAccess& m_access;
    QString m_heading;
    int m_completed = 0;
    int m_interruptions = 0;
    std::vector<InterruptionRecord> m_internal, m_external;
    bool m_submitted = false;
    bool m_saving = false;
    QString m_error;
    std::optional<ReviewResult> m_result;
};

} // namespace rz
