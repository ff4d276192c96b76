#pragma once

#include "ui/common/PageParts.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;

namespace rz {

class AllRecordsController;
class Card;
class DataAccess;
class DayRecordList;
class FigureCard;
class IconButton;
class LoadStates;
class PillButton;
class YearHeatmap;

// Every record at a glance: the back button, the year switcher, the year's heatmap, its four
// figures and the list of its days with completed sessions. A thin view over AllRecordsController.
class AllRecordsPage : public QWidget {
    Q_OBJECT
public:
    AllRecordsPage(DataAccess& access, PageParts::BackLink back, QWidget* parent = nullptr);
    ~AllRecordsPage() override;
    AllRecordsController& controller() { return *m_controller; }

private:
    void refresh();

    AllRecordsController* m_controller;
    std::unique_ptr<LoadStates> m_states;
    QWidget* m_content;
    IconButton* m_earlier;
    QLabel* m_year;
    IconButton* m_later;
    YearHeatmap* m_heatmap;
    QLabel* m_caption;
    FigureCard* m_total;
    FigureCard* m_bestDay;
    FigureCard* m_streak;
    FigureCard* m_weekday;
    DayRecordList* m_list;
    QLabel* m_empty;
    quint64 m_shown = 0; // the controller's generation on screen
};

} // namespace rz
