#pragma once

class QWidget;

namespace rz {

class ModalOverlay;
struct ReviewResult;

// "复盘奖励": shown after the first review of a day, over the whole window; deletes itself when closed.
namespace ReviewRewardDialog {
ModalOverlay* open(QWidget* host, const ReviewResult& result);
} // namespace ReviewRewardDialog

} // namespace rz
