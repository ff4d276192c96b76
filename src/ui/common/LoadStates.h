#pragma once

#include <QString>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QWidget;

namespace rz {

class PillButton;

// The loading and error states of a data page: "加载中..." and a card with the error text and "重试".
// Both are laid into the page where it adds them; the page shows one of them, or neither, per state.
class LoadStates {
public:
    // onRetry: the retry button's action.
    LoadStates(QBoxLayout* into, QWidget* parent, std::function<void()> onRetry);
    // Shows "加载中..." while `loading` and no error; the error card with `error`, the retry enabled
    // only while no load runs.
    void show(bool loading, const std::optional<QString>& error);

private:
    QLabel* m_loading;
    QWidget* m_errorBox;
    QLabel* m_error;
    PillButton* m_retry;
};

} // namespace rz
