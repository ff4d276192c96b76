#pragma once

#include "ui/common/ModalOverlay.h"

class QLabel;

namespace rz {

class PillButton;
class UpdateFlow;

// The found release over rail and page: version, notes, download progress, the last error, "稍后再说"
// and "立即更新". Only its buttons close it; the veil and Esc do nothing.
class UpdateDialog : public ModalOverlay {
    Q_OBJECT
public:
    UpdateDialog(QWidget* host, UpdateFlow& flow);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    UpdateFlow& m_flow;
    QLabel* m_title;
    QLabel* m_summary;
    QLabel* m_notes;
    QLabel* m_progress;
    QLabel* m_error;
    PillButton* m_later;
    PillButton* m_install;
};

} // namespace rz
