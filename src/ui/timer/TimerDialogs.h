#pragma once

#include "persistence/Records.h"
#include "ui/common/ModalOverlay.h"

#include <QString>
#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QScrollArea;

namespace rz {

class EasingBar;
class ThoughtList;
class TimerController;

// The timer page's modal dialogs. Each covers the whole window once the page opens it and deletes itself
// when closed.

// "内部中断" / "外部中断": a reason field, the send button and "取消". onSend gets the raw note.
class InterruptionDialog : public ModalOverlay {
    Q_OBJECT
public:
    InterruptionDialog(QWidget* host, const QString& type, std::function<void(const QString& note)> onSend);
};

// "太棒了！" / "不错！": the reward of a finished session, the pet's growth and where to go next.
class RewardDialog : public ModalOverlay {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openPetdex;
        std::function<void()> openThoughts;
    };
    RewardDialog(QWidget* host, int xp, bool early, const std::optional<PetRecord>& pet, Actions actions);

protected:
    void showEvent(QShowEvent* event) override;

private:
    EasingBar* m_bar;
    double m_percent;
};

// "今日杂念清单": every open thought, kept in step with the page.
class ThoughtListDialog : public ModalOverlay {
    Q_OBJECT
public:
    ThoughtListDialog(QWidget* host, TimerController& controller);

private:
    void refresh();

    TimerController& m_controller;
    ThoughtList* m_list;
    QLabel* m_empty;
    QScrollArea* m_scroll;
};

// "选择宠物": a card per unlocked pet.
class PetSelectionDialog : public ModalOverlay {
    Q_OBJECT
public:
    PetSelectionDialog(QWidget* host, TimerController& controller);

private:
    void fill();

    TimerController& m_controller;
    QGridLayout* m_grid;
    QWidget* m_gridHolder;
    QScrollArea* m_scroll;
    // What the grid shows, so it is rebuilt only when that changed.
    QString m_shownKey;
};

// "您获得了一只蛋", with the egg's picture (by its path) when there is one.
class NewEggDialog : public ModalOverlay {
    Q_OBJECT
public:
    NewEggDialog(QWidget* host, const QString& petName, const QString& picture = QString());
};

} // namespace rz
