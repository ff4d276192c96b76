/*
 * Builds and paints the small timer window and turns its clicks and keys into controller or shell
 * calls, while the timer's own state lives in the controller. The controller's changed signal runs
 * refresh, which rewrites the status, page, buttons and clock from that state; ticked normally
 * touches just the clock face. The constructor creates the controller before the build functions,
 * since they connect buttons straight to it, and calls refresh before open so the widgets agree
 * before the first reload. The stray-thought row sits outside the page stack, so it stays in view
 * beside both the clock and the interruption form.
 */
#include "ui/mini/MiniTimerWindow.h"

#include "core/AppPaths.h"
#include "domain/DataAccess.h"
#include "shell/Shell.h"
#include "ui/common/Accessibility.h"
#include "ui/common/FocusCycle.h"
#include "ui/common/FrameClock.h"
#include "ui/common/PillButton.h"
#include "ui/common/RingTonePlayer.h"
#include "ui/common/Theme.h"
#include "ui/mini/MiniTimerController.h"
#include "ui/timer/TimerNote.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace rz {

// The clock text (46 px) with the overtime below it while overdue. While overdue the time blinks every
// 0.8 s and bounces every 0.9 s (4 px up, 3 px down), both read from the view's clock so nothing else
// ticks.
class MiniClockFace : public QWidget {
public:
    explicit MiniClockFace(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("miniTime"));
        setMinimumHeight(80);
    }

    // Runs on ticks and on refreshes, with 0 as the overtime when there is no session. The repaint
    // is just queued here, so several calls before the next paint merge into one.
    void setDisplay(const TimerDisplay& display, qint64 overtimeMs) {
        m_display = display;
        m_overtimeMs = overtimeMs;
        // Qt tells assistive technology only about real changes: the name with the phase, the
        // description (the time, read on demand) with the second shown.
        setAccessibleName(
            clockAccessibleName(QCoreApplication::translate("rz::MiniTimerWindow", "迷你计时"), display));
        setAccessibleDescription(clockAccessibleDescription(display));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        // A session still being restored is drawn in the calm style, even if its phase already
        // says overdue.
        const bool overdue = m_display.phase == TimerPhase::Overdue && !m_display.restoring;
        qreal offset = 0;
        qreal opacity = 1;
        if (overdue) {
            // Both effects come from the overtime alone, so a repaint at any moment finds its
            // place in the cycle without stored animation state. At 1035 ms, 1035 % 800 = 235
            // gives full opacity, and 1035 % 900 = 135 gives t = 0.15, which bounce turns into 2
            // px up.
            opacity = (m_overtimeMs % 800) < 400 ? 1.0 : 0.35;
            offset = bounce(double(m_overtimeMs % 900) / 900.0);
        }
        const QFont big = Theme::font(46, QFont::Bold);
        const int bigHeight = QFontMetrics(big).height();
        const int smallHeight = overdue ? 20 : 0;
        // Time and overtime are centred as one block, for which the overdue state reserves 20 px
        // more. The bounce offset is kept out of top, so the time moves while the overtime line
        // below stays still.
        const int top = (height() - bigHeight - smallHeight) / 2;
        p.setOpacity(opacity);
        p.setFont(big);
        p.setPen(overdue ? Theme::alert : Theme::text);
        p.drawText(QRectF(0, top + offset, width(), bigHeight), Qt::AlignCenter, m_display.mainText);
        if (overdue && m_display.overtimeText) {
            // The painter still holds the blink's opacity; without this reset the overtime line
            // would fade along with the time.
            p.setOpacity(1);
            p.setFont(Theme::font(14, QFont::DemiBold));
            p.setPen(Theme::alert);
            p.drawText(QRectF(0, top + bigHeight, width(), smallHeight), Qt::AlignCenter,
                       *m_display.overtimeText);
        }
    }

private:
    // 0 → 4 px up at 30 % → 3 px down at 60 % → back at the end, linearly between.
    static qreal bounce(double t) {
        // Each piece starts where the one before ended, so the time never jumps: t = 0.3 gives -4
        // from both sides, t = 0.6 gives 3, and t near 1 comes back to 0. Negative values are up,
        // as y grows downwards.
        if (t < 0.3)
            return -4 * (t / 0.3);
        if (t < 0.6)
            return -4 + 7 * ((t - 0.3) / 0.3);
        return 3 * (1 - (t - 0.6) / 0.4);
    }

    TimerDisplay m_display;
    qint64 m_overtimeMs = 0;
};

namespace {

// Controls of the window are small pills that may shrink to fit three in a row.
PillButton* pill(const QString& text, PillButton::Kind kind, const char* name, QWidget* parent) {
    auto* b = new PillButton(text, kind, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(Theme::font(13, QFont::DemiBold));
    b->setFixedHeight(32);
    // An explicit minimum replaces the button's own minimum size hint, which could otherwise keep
    // a long caption from shrinking this far.
    b->setMinimumWidth(56);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return b;
}

IconButton* sendButton(const char* name, const QString& accessibleName, QWidget* parent) {
    auto* b = new IconButton(QStringLiteral("send-plane-2-line"), accessibleName,
                             QCoreApplication::translate("rz::MiniTimerWindow", "发送"), 16, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setBoxSize(30);
    b->setFill(Theme::brand);
    b->setGlyphColor(Qt::white);
    return b;
}

QLineEdit* field(const QString& placeholder, const char* name, QWidget* parent) {
    auto* f = new QLineEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setPlaceholderText(placeholder);
    // A placeholder disappears once something is typed, so its text also serves as the lasting
    // accessible name.
    f->setAccessibleName(placeholder);
    f->setFont(Theme::font(13));
    f->setFixedHeight(30);
    f->setStyleSheet(Theme::fieldStyleSheet(10));
    return f;
}

// A row that never starts a window move, also on its padding.
QWidget* noDragRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    // An unhandled press on the padding would otherwise climb to the window's mousePressEvent,
    // which begins a drag.
    row->setAttribute(Qt::WA_NoMousePropagation);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    return row;
}

} // namespace

MiniTimerWindow::MiniTimerWindow(AppContext& ctx, RingTone* ring, QWidget* parent)
    : QWidget(parent), m_ctx(ctx) {
    FocusRing::track();
    setObjectName(QStringLiteral("miniTimerWindow"));
    setWindowTitle(QString::fromLatin1(AppConfig::productName));
    // Both windows carry the product's title; a screen reader tells them apart by this name.
    setAccessibleName(tr("%1 小窗").arg(QString::fromLatin1(AppConfig::productName)));
    setAutoFillBackground(false);
    m_access = new DataAccess(ctx.sql, ctx.databaseUrl, ctx.clock, ctx.random, this);
    // A ring given by the caller leaves m_player null, which also skips the prepare call at the
    // end. The window's own player is its child and is deleted with it.
    if (!ring)
        ring = m_player = new RingTonePlayer(this);
    m_controller = new MiniTimerController(*m_access, ctx.shell, *ring,
                                           HandledOverdueSessions::givenOrProcessWide(ctx.handledOverdue),
                                           uiPreferencesPath(ctx.configDirectory), this);
    // Running, only the second shown changes; overdue, the blink and the bounce take every frame.
    m_frames = new FrameClock(
        this, [this] { m_controller->frame(); },
        [this]() -> qint64 {
            const auto& session = m_controller->model().session();
            // Without a session, or while one is being restored, there is no second boundary to
            // wait for, so a flat 1000 ms is returned.
            if (!session || m_controller->model().isRestoring())
                return 1000;
            return session->msToNextSecond(m_controller->model().nowMs());
        });

    auto* layout = new QVBoxLayout(this);
    // One pixel on each side keeps the children off the border that paintEvent draws.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(buildTitleBar());
    m_content = new QStackedWidget(this);
    // The order of the two pages matters: refresh selects index 0 for the clock and index 1 for
    // the form.
    m_content->addWidget(buildTimerPage());
    m_form = buildInterruptionForm();
    m_content->addWidget(m_form);
    layout->addWidget(m_content, 1);
    layout->addWidget(buildInboxRow());

    connect(m_controller, &MiniTimerController::changed, this, &MiniTimerWindow::refresh);
    connect(m_controller, &MiniTimerController::ticked, this, [this] {
        const TimerDisplay d = m_controller->display();
        const auto& s = m_controller->model().session();
        m_clock->setDisplay(d, s ? s->overtimeMs(m_controller->model().nowMs()) : 0);
        // The label still holds the text of the last refresh. When the controller's text differs
        // from it, more than the clock is out of date, so everything is brought into step.
        if (m_status->text() != m_controller->statusText())
            refresh();
    });
    connect(m_controller, &MiniTimerController::framesWantedChanged, m_frames, &FrameClock::setWanted);
    connect(m_controller, &MiniTimerController::interruptionFormOpened, this, [this] {
        m_note->clear();
        m_note->setFocus();
    });
    // Clicking send leaves the note in place; it is emptied by this signal, or when the form is
    // next opened.
    connect(m_controller, &MiniTimerController::interruptionSent, m_note, &QLineEdit::clear);
    connect(m_controller, &MiniTimerController::shortFinishStored, m_shortNote,
            [this] { m_shortNote->showNote(shortFinishNote()); });
    // The field was emptied when addThought took the text, so a failure reported later puts the
    // text back for another try. setText signals textChanged only if the text differs, hence the
    // direct call to refreshInbox.
    connect(m_controller, &MiniTimerController::thoughtAddFailed, this, [this](const QString& text) {
        m_thought->setText(text);
        refreshInbox();
    });
    refresh();
    m_controller->open();
    // The ring tone is loaded once the window is up, so opening does not wait for the media backend.
    if (m_player)
        QTimer::singleShot(0, m_player, &RingTonePlayer::prepare);
}

MiniTimerWindow::~MiniTimerWindow() = default;

QWidget* MiniTimerWindow::buildTitleBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("miniTitleBar"));
    bar->setFixedHeight(36);
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(6, 0, 6, 0);
    l->setSpacing(6);

    auto* home = new IconButton(QStringLiteral("home-4-line"), tr("打开主页"), tr("打开主页"), 16, bar);
    home->setObjectName(QStringLiteral("miniHome"));
    home->setBoxSize(26);
    // Window chrome: reached by Tab like every control, but a click leaves the focus where it was.
    home->setFocusPolicy(Qt::TabFocus);
    connect(home, &QPushButton::clicked, m_controller, &MiniTimerController::showMainWindow);
    l->addWidget(home);

    auto* logo = new QLabel(bar);
    logo->setObjectName(QStringLiteral("miniLogo"));
    logo->setFixedSize(16, 16);
    const QPixmap picture(assetPath(QStringLiteral("/images/logo-v2.png")));
    // A picture that cannot be loaded leaves a blank 16 px space. Otherwise it is scaled to device
    // pixels, 32 × 32 at a ratio of 2, and setScaledContents fits that into the 16 px label, which
    // keeps it sharp on dense screens.
    if (!picture.isNull())
        logo->setPixmap(picture.scaled(QSize(16, 16) * devicePixelRatioF(), Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation));
    logo->setScaledContents(true);
    l->addWidget(logo);

    auto* title = new QLabel(QString::fromLatin1(AppConfig::productName), bar);
    title->setFont(Theme::font(13, QFont::DemiBold));
    l->addWidget(title);
    l->addStretch(1);

    m_status = new QLabel(bar);
    m_status->setObjectName(QStringLiteral("miniStatus"));
    m_status->setFont(Theme::font(11, QFont::DemiBold));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setFixedHeight(20);
    l->addWidget(m_status);

    auto* close = new IconButton(QString(), tr("关闭小窗"), tr("关闭小窗"), 16, bar);
    close->setObjectName(QStringLiteral("miniClose"));
    close->setTextGlyph(QStringLiteral("×"), 18);
    close->setBoxSize(26);
    close->setFocusPolicy(Qt::TabFocus);
    connect(close, &QPushButton::clicked, this, [this] { m_ctx.shell.hide(this); });
    l->addWidget(close);
    return bar;
}

// The start button, the running row and the overdue row are all built here once and stacked in the
// same layout; refresh then shows at most one of them, and the clock's stretch takes up the height
// that the others leave.
QWidget* MiniTimerWindow::buildTimerPage() {
    auto* page = new QWidget(this);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(10, 0, 10, 6);
    l->setSpacing(4);
    m_clock = new MiniClockFace(page);
    l->addWidget(m_clock, 1);
    m_shortNote = new TimerNote("miniFinishNote", 12, page);
    l->addWidget(m_shortNote);

    m_start = pill(tr("开始专注"), PillButton::Kind::Primary, "miniStart", page);
    m_start->setMinimumWidth(120);
    connect(m_start, &QPushButton::clicked, m_controller, &MiniTimerController::start);
    l->addWidget(m_start, 0, Qt::AlignHCenter);

    m_runningControls = new QWidget(page);
    auto* running = new QHBoxLayout(m_runningControls);
    running->setContentsMargins(0, 0, 0, 0);
    running->setSpacing(6);
    // The second argument gives the caption a translation entry of its own, apart from the full
    // name used as the accessible name below.
    auto* internal = pill(tr("内部中断", "button"), PillButton::Kind::Secondary, "miniInternal", page);
    auto* external = pill(tr("外部中断", "button"), PillButton::Kind::Secondary, "miniExternal", page);
    // The buttons may carry a shorter text than their full name (English has three of them to fit).
    internal->setAccessibleName(tr("内部中断"));
    external->setAccessibleName(tr("外部中断"));
    auto* early = pill(tr("提前完成"), PillButton::Kind::Primary, "miniFinishEarly", page);
    connect(internal, &QPushButton::clicked, this, [this, internal] {
        m_formOpener = internal;
        m_controller->beginInterruption(QStringLiteral("internal"));
    });
    connect(external, &QPushButton::clicked, this, [this, external] {
        m_formOpener = external;
        m_controller->beginInterruption(QStringLiteral("external"));
    });
    connect(early, &QPushButton::clicked, m_controller, &MiniTimerController::finishEarly);
    for (QWidget* b :
         {static_cast<QWidget*>(internal), static_cast<QWidget*>(external), static_cast<QWidget*>(early)})
        running->addWidget(b, 1);
    l->addWidget(m_runningControls);

    m_overdueControls = new QWidget(page);
    auto* overdue = new QHBoxLayout(m_overdueControls);
    overdue->setContentsMargins(0, 0, 0, 0);
    overdue->setSpacing(6);
    auto* complete = pill(tr("任务完成"), PillButton::Kind::Alert, "miniComplete", page);
    // The 0 only fills the caption until the constructor's first refresh replaces it with the
    // controller's label.
    m_thoughtList = pill(tr("打开杂念列表(%1)").arg(0), PillButton::Kind::Secondary, "miniThoughtList", page);
    connect(complete, &QPushButton::clicked, m_controller, &MiniTimerController::completeTask);
    connect(m_thoughtList, &QPushButton::clicked, m_controller, &MiniTimerController::openThoughtList);
    overdue->addWidget(complete, 1);
    overdue->addWidget(m_thoughtList, 1);
    l->addWidget(m_overdueControls);
    return page;
}

QWidget* MiniTimerWindow::buildInterruptionForm() {
    auto* form = new QWidget(this);
    auto* l = new QVBoxLayout(form);
    l->setContentsMargins(10, 6, 10, 6);
    l->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* back = pill(tr("返回"), PillButton::Kind::Secondary, "miniBack", form);
    back->setFixedWidth(64);
    connect(back, &QPushButton::clicked, m_controller, &MiniTimerController::cancelInterruption);
    head->addWidget(back);
    m_formTitle = new QLabel(form);
    m_formTitle->setObjectName(QStringLiteral("miniFormTitle"));
    m_formTitle->setFont(Theme::font(15, QFont::DemiBold));
    head->addWidget(m_formTitle, 1);
    l->addLayout(head);
    // Together with the equal stretch after the note row, this centres the row in the space under
    // the heading.
    l->addStretch(1);

    QWidget* row = noDragRow(form);
    m_note = field(tr("输入中断原因..."), "miniNote", row);
    auto* send = sendButton("miniSendInterruption", tr("发送中断"), row);
    // The note is passed on as typed, blank included; this view neither trims nor checks it.
    connect(send, &QPushButton::clicked, this, [this] { m_controller->sendInterruption(m_note->text()); });
    row->layout()->addWidget(m_note);
    row->layout()->addWidget(send);
    l->addWidget(row);
    l->addStretch(1);
    return form;
}

QWidget* MiniTimerWindow::buildInboxRow() {
    QWidget* row = noDragRow(this);
    row->setObjectName(QStringLiteral("miniInboxRow"));
    row->layout()->setContentsMargins(10, 6, 10, 8);
    m_thought = field(tr("添加杂念..."), "miniThought", row);
    m_sendThought = sendButton("miniSendThought", tr("发送杂念"), row);
    // clear() and setText() emit textChanged too, so the send button follows the text whether it
    // was changed by the user or by code.
    connect(m_thought, &QLineEdit::textChanged, this, &MiniTimerWindow::refreshInbox);
    connect(m_sendThought, &QPushButton::clicked, this, [this] {
        const QString text = m_thought->text();
        if (m_controller->addThought(text)) {
            m_thought->clear();
            // The next thought can be typed at once; the emptied field disables the send button, which
            // would otherwise hand the focus on to whatever comes next.
            m_thought->setFocus(Qt::OtherFocusReason);
        }
    });
    row->layout()->addWidget(m_thought);
    row->layout()->addWidget(m_sendThought);
    return row;
}

// Rebuilds the view from the controller's present state, so it can be called again at any time.
// Its one memory of the past is m_formShown, which tells a form that has just closed from one that
// was not open.
void MiniTimerWindow::refresh() {
    const MiniTimerController& c = *m_controller;
    if (c.hasSession()) // a new session: the note about the last one is done
        m_shortNote->dismiss();
    m_status->setText(c.statusText());
    // Each look has to set both colours: a new StatusLook value without a case here would leave
    // them empty in the style sheet.
    QString fg, bg;
    switch (c.statusLook()) {
    case MiniTimerController::StatusLook::Success:
        fg = Theme::success.name();
        bg = QStringLiteral("#E5F0E2");
        break;
    case MiniTimerController::StatusLook::Alert:
        fg = Theme::alert.name();
        bg = QStringLiteral("#FBE1D8");
        break;
    case MiniTimerController::StatusLook::Neutral:
        fg = Theme::mutedText.name();
        bg = Theme::track.name();
        break;
    }
    m_status->setStyleSheet(
        QStringLiteral("QLabel{color:%1;background:%2;border-radius:10px;padding:0 8px;}").arg(fg, bg));

    const bool interrupt = c.mode() == MiniTimerController::Mode::Interrupt;
    m_content->setCurrentIndex(interrupt ? 1 : 0);
    // Must be computed before m_formShown is overwritten on the next line. It is true for the
    // single refresh in which the form goes from shown to hidden, so later refreshes do not pull
    // the focus away from where the user put it.
    const bool formClosed = m_formShown && !interrupt;
    m_formShown = interrupt;
    // Any type other than "external" gets the internal title.
    m_formTitle->setText(c.interruptionType() == QLatin1String("external") ? tr("外部中断") : tr("内部中断"));
    const TimerPhase phase = c.phase();
    // No session gives the start button; with a session, the phase picks the running or the
    // overdue row. During a restore the start button can be visible but is disabled, so no second
    // session is started over the one coming back.
    m_start->setVisible(!c.hasSession());
    m_start->setEnabled(!c.model().isRestoring());
    m_runningControls->setVisible(c.hasSession() && phase == TimerPhase::Running);
    m_overdueControls->setVisible(c.hasSession() && phase == TimerPhase::Overdue);
    m_thoughtList->setText(c.thoughtListLabel());
    m_thoughtList->setAccessibleName(c.thoughtListLabel());

    const auto& s = c.model().session();
    m_clock->setDisplay(c.display(), s ? s->overtimeMs(c.model().nowMs()) : 0);
    refreshInbox();
    if (formClosed) {
        // Back to the button that opened the form, or to the first control the clock page shows.
        QWidget* to = m_formOpener && m_formOpener->isVisible() && m_formOpener->isEnabled()
                          ? m_formOpener.data()
                          : nullptr;
        // The opener can be hidden by now, for instance when the session became overdue while the
        // form was open. The focus then goes to the first pill of the row now showing. While the
        // whole window is hidden isVisible() is false for all of them, and the focus is left
        // alone.
        for (QWidget* w : {static_cast<QWidget*>(m_start), m_runningControls, m_overdueControls})
            if (!to && w->isVisible())
                to = w == m_start ? w : w->findChild<PillButton*>();
        if (to)
            to->setFocus(Qt::OtherFocusReason);
    }
}

// Qt hands Tab from a focused child up through its parents, so this override decides for the whole
// window. With the form open the title bar and the stray-thought row are left out of the cycle,
// and returning true tells Qt that the key has been used.
bool MiniTimerWindow::focusNextPrevChild(bool next) {
    if (!m_formShown)
        return QWidget::focusNextPrevChild(next);
    cycleFocus(tabStopsInside(m_form), next);
    return true;
}

// A thought needs a session to belong to, so the field is disabled without one. The button also
// needs visible characters: three spaces trim to an empty string and keep it disabled.
void MiniTimerWindow::refreshInbox() {
    const bool held = m_controller->hasSession();
    m_thought->setEnabled(held);
    m_sendThought->setEnabled(held && !m_thought->text().trimmed().isEmpty());
}

// Keys arrive here when the focused child did not use them, so Esc works from the text fields as
// well as from the buttons.
void MiniTimerWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Esc closes what is innermost: the interruption form first (as its "返回" does), else the window
    // (as its close button does).
    if (m_formShown)
        m_controller->cancelInterruption();
    else
        m_ctx.shell.hide(this);
}

// Plain labels and the clock face ignore presses, which then travel up to this handler, so the
// title and the time both serve as handles for moving the window.
void MiniTimerWindow::mousePressEvent(QMouseEvent* event) {
    // Presses that reach the window itself landed on no control: they move the window.
    if (event->button() == Qt::LeftButton) {
        m_ctx.shell.startDragging(this);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MiniTimerWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::background);
    p.setPen(Theme::border);
    // A one-pixel outline covers one pixel more than the rectangle's width and height, so without
    // the adjustment its right and bottom edges would fall outside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(Theme::border);
    // The title bar starts at y = 1, inside the border, and is 36 px high, so this line lies on
    // its last row. Change it together with the height in buildTitleBar.
    p.drawLine(1, 36, width() - 2, 36);
}

} // namespace rz
