#pragma once

#include "ui/common/AppContext.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace rz {

class DataAccess;
class FrameClock;
class IconButton;
class MiniClockFace;
class MiniTimerController;
class PillButton;
class RingTone;
class RingTonePlayer;
class TimerNote;

// The mini timer window's view: a 36 px title bar (home, logo, title, status pill, close), the clock or
// the interruption form, the phase's buttons and the stray-thought row. Pressing anywhere but on a
// control moves the window. Built for the window labelled "mini"; closing it with "×" only hides it.
class MiniTimerWindow : public QWidget {
    Q_OBJECT
public:
    // `ring` plays the overdue alert; without one the window makes its own ring tone player.
    explicit MiniTimerWindow(AppContext& ctx, RingTone* ring = nullptr, QWidget* parent = nullptr);
    ~MiniTimerWindow() override;

    MiniTimerController& controller() { return *m_controller; }
    DataAccess& access() { return *m_access; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // While the interruption form is shown Tab and Shift+Tab cycle inside it.
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* buildTitleBar();
    QWidget* buildTimerPage();
    QWidget* buildInterruptionForm();
    QWidget* buildInboxRow();
    void refresh();
    void refreshInbox();

    AppContext& m_ctx;
    DataAccess* m_access = nullptr;
    RingTonePlayer* m_player = nullptr;
    MiniTimerController* m_controller = nullptr;
    FrameClock* m_frames = nullptr;

    QLabel* m_status = nullptr;
    QStackedWidget* m_content = nullptr;
    MiniClockFace* m_clock = nullptr;
    TimerNote* m_shortNote = nullptr;
    PillButton* m_start = nullptr;
    QWidget* m_runningControls = nullptr;
    QWidget* m_overdueControls = nullptr;
    PillButton* m_thoughtList = nullptr;
    QLabel* m_formTitle = nullptr;
    QLineEdit* m_note = nullptr;
    QWidget* m_form = nullptr;
    // The control that opened the interruption form gets the focus back when it closes.
    QPointer<QWidget> m_formOpener;
    bool m_formShown = false;
    QLineEdit* m_thought = nullptr;
    IconButton* m_sendThought = nullptr;
};

} // namespace rz
