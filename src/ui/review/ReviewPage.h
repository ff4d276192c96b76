#pragma once

#include "ui/common/PageParts.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QGridLayout;
class QLabel;
class QPlainTextEdit;

namespace rz {

class DataAccess;
class FigureCard;
class ModalOverlay;
class PillButton;
class ReviewController;
struct InterruptionRecord;
struct ReviewResult;

// The today-review page: back button and dated heading, the day's two figures, the two interruption
// tables and the review box. A thin view over ReviewController; the reward dialog closes with it.
class ReviewPage : public QWidget {
    Q_OBJECT
public:
    ReviewPage(DataAccess& access, PageParts::BackLink back, QWidget* parent = nullptr);
    ~ReviewPage() override;
    ReviewController& controller() { return *m_controller; }

private:
    void refresh();
    void refreshTables();
    void fillTable(QGridLayout* table, const std::vector<InterruptionRecord>& rows, const QString& emptyText,
                   const QString& namePrefix, const QColor& timeColor);
    void openReward(const ReviewResult& result);

    ReviewController* m_controller;
    QLabel* m_heading;
    FigureCard* m_completed;
    FigureCard* m_interruptions;
    QGridLayout* m_internal;
    QGridLayout* m_external;
    QPlainTextEdit* m_text;
    PillButton* m_submit;
    QLabel* m_error;
    QPointer<ModalOverlay> m_reward;
};

} // namespace rz
