#pragma once

#include "ui/common/ModalOverlay.h"

namespace rz {

struct ReviewResult;

// "复盘奖励": shown after the first review of a day, over the whole window; deletes itself when closed.
class ReviewRewardDialog : public ModalOverlay {
    Q_OBJECT
public:
    ReviewRewardDialog(QWidget* host, const ReviewResult& result);
};

} // namespace rz
