#pragma once

#include "persistence/Records.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace rz {

class ModalOverlay;
class TimerController;

// The timer page's modal dialogs. Each opens over the whole window and deletes itself when closed.
namespace TimerDialogs {

// "内部中断" / "外部中断": a reason field, the send button and "取消". onSend gets the raw note.
ModalOverlay* interruption(QWidget* host, const QString& type,
                           std::function<void(const QString& note)> onSend);

struct RewardActions {
    std::function<void()> openPetdex;
    std::function<void()> openThoughts;
};
ModalOverlay* reward(QWidget* host, int xp, bool early, const std::optional<PetRecord>& pet,
                     RewardActions actions);

// "今日杂念清单": every open thought, kept in step with the page.
ModalOverlay* thoughtList(QWidget* host, TimerController& controller);
// "选择宠物": a card per unlocked pet.
ModalOverlay* petSelection(QWidget* host, TimerController& controller);
// "您获得了一只蛋", with the egg's picture (by its path) when there is one.
ModalOverlay* newEgg(QWidget* host, const QString& petName, const QString& picture = QString());

} // namespace TimerDialogs

} // namespace rz
