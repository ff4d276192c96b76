#pragma once

#include "persistence/Records.h"

#include <QPushButton>
#include <QWidget>
#include <vector>

class QGridLayout;
class QLabel;
class QScrollArea;

namespace rz {

class DataAccess;
class EasingBar;
class PetdexController;
class PillButton;

// One card of the pet index: picture, name and element line; the whole card is the button.
class PetCard : public QPushButton {
    Q_OBJECT
public:
    PetCard(const PetRecord& pet, QWidget* parent = nullptr);
    const PetRecord& pet() const { return m_pet; }
    QSize sizeHint() const override { return {170, 150}; }
    QSize minimumSizeHint() const override { return {136, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PetRecord m_pet;
};

// The pet index page: filters and the card grid on the left, the detail panel on the right. A thin view
// over PetdexController.
class PetdexPage : public QWidget {
    Q_OBJECT
public:
    explicit PetdexPage(DataAccess& access, QWidget* parent = nullptr);
    PetdexController& controller() { return *m_controller; }

private:
    void refresh();
    void rebuildGrid();
    void refreshDetail();

    PetdexController* m_controller;
    std::vector<PillButton*> m_filters;
    QWidget* m_gridHolder;
    QGridLayout* m_grid;
    QLabel* m_empty;
    std::vector<PetCard*> m_cards;
    std::vector<PetRecord> m_shownCards;
    // Detail panel.
    QScrollArea* m_detailScroll;
    QWidget* m_detail;
    QLabel* m_noRecord;
    QLabel* m_picture;
    QLabel* m_name;
    QLabel* m_element;
    QLabel* m_progressText;
    EasingBar* m_progress;
    QLabel* m_description;
    PillButton* m_displayButton;
};

} // namespace rz
