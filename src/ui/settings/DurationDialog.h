#pragma once

#include "ui/common/ModalOverlay.h"

#include <functional>
#include <vector>

class QLineEdit;

namespace rz {

class PillButton;

// "设置番茄时长": presets, the custom field and confirm. Presets only fill the field; "确认" or Enter
// hands the field's text to `confirm`, which returns true when it took the value (the dialog closes).
class DurationDialog : public ModalOverlay {
    Q_OBJECT
public:
    DurationDialog(QWidget* host, int minutes, std::function<bool(const QString&)> confirm);

    QLineEdit* field() const { return m_field; }

private:
    void setField(const QString& text);
    void onEdited(const QString& typed);
    void submit();
    void refresh();

    std::function<bool(const QString&)> m_confirm;
    QLineEdit* m_field;
    QString m_text;
    std::vector<std::pair<int, PillButton*>> m_presets;
    PillButton* m_ok;
};

} // namespace rz
