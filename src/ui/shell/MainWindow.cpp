#include "ui/shell/MainWindow.h"

#include "core/AppPaths.h"
#include "core/Log.h"
#include "domain/DataAccess.h"
#include "persistence/UserSettings.h"
#include "shell/MiniWindow.h"
#include "shell/Shell.h"
#include "ui/common/Accessibility.h"
#include "ui/common/ContentWidth.h"
#include "ui/common/FocusCycle.h"
#include "ui/common/RingTonePlayer.h"
#include "ui/common/Theme.h"
#include "ui/datacenter/DataCenterPage.h"
#include "ui/habitat/HabitatPage.h"
#include "ui/petdex/PetdexPage.h"
#include "ui/records/AllRecordsPage.h"
#include "ui/review/ReviewPage.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/NavRail.h"
#include "ui/shell/Pages.h"
#include "ui/shell/UpdateDialog.h"
#include "ui/timer/OverdueAlert.h"
#include "ui/timer/TimerPage.h"
#include "updates/UpdateFlow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace rz {

// The ring tone the timer page plays through: the real player unless replaced.
class MainWindow::ToneSwitch final : public RingTone {
public:
    explicit ToneSwitch(RingTone* target) : m_target(target) {}
    void setTarget(RingTone* target) { m_target = target; }
    bool isPlayer(const RingTone* player) const { return m_target == player; }
    void play() override {
        if (m_target)
            m_target->play();
    }

private:
    RingTone* m_target;
};

MainWindow::MainWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    FocusRing::track();
    setObjectName(QStringLiteral("mainWindowRoot"));
    setWindowTitle(QString::fromLatin1(AppConfig::productName));
    setMinimumSize(960, 640);
    resize(1280, 860);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Theme::background);
    setPalette(pal);
    setFont(Theme::font(14));

    m_access = new DataAccess(ctx.sql, ctx.databaseUrl, ctx.clock, ctx.random, this);
    m_player = new RingTonePlayer(this);
    m_tone = std::make_unique<ToneSwitch>(m_player);
    m_updates = new UpdateFlow(ctx.updater, ctx.clock, QString::fromLatin1(AppConfig::mainWindowLabel), this);
    connect(m_updates, &UpdateFlow::dialogOpenChanged, this, &MainWindow::syncUpdateDialog);
    connect(m_updates, &UpdateFlow::stateChanged, this, &MainWindow::syncUpdateDialog);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_rail = new NavRail(this);
    layout->addWidget(m_rail);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageArea"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    Theme::useSlimScrollBars(m_scroll);
    layout->addWidget(m_scroll, 1);
    connect(m_rail, &NavRail::itemClicked, this, &MainWindow::navigate);

    // Start the data store without waiting: the pages' own loads run its initialisation anyway.
    m_access->run(
        this, [](DomainContext& c) { initializeDatabase(c.store); }, [] {},
        [](const QString& error) {
            qCWarning(lcUi) << "Failed to initialize database on app startup." << error;
        });
    showPage(QStringLiteral("timer"));
}

MainWindow::~MainWindow() = default;

void MainWindow::warmUp(QApplication& app) {
    NavRail::preloadLogo(app.devicePixelRatio());
    Theme::apply(app);
    // Loading a face is the costly part of the first text; later sizes of the same face are cheap. The
    // sizes are the page's own (body text, page title), so the work is not repeated for them.
    // untranslated: measured only, to load the faces (Latin and Chinese) before the first paint
    QFontMetrics(Theme::font(14)).horizontalAdvance(QStringLiteral("专注 25:00"));
    // untranslated: measured only, as above
    QFontMetrics(Theme::font(28, QFont::Bold)).horizontalAdvance(QStringLiteral("番茄时钟"));
    NavRail::logo(app.devicePixelRatio());
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !m_startupDone) {
        m_startupDone = true;
        // The start-up check runs once, in the main window only, and only inside the desktop host; the
        // flow itself skips it in a copy that cannot update itself. It waits for the first paint to be
        // on screen: the updater it wakes is loaded then.
        if (m_ctx.shell.insideHost())
            QTimer::singleShot(0, m_updates, &UpdateFlow::runStartupCheck);
    }
    return QWidget::event(event);
}

void MainWindow::showPage(const QString& pageId) {
    // Only the window's own pages exist; an id from elsewhere leaves the page shown as it is.
    const PageInfo* info = findPage(pageId);
    if (!info) {
        qCWarning(lcUi) << "Ignoring unknown page" << pageId;
        return;
    }
    // The old page goes with all its state (dialogs, typed text, channels).
    if (QWidget* old = m_scroll->takeWidget()) {
        // Kept as the window's child until deleted, so it never outlives the window's data access; the
        // deletion waits because the old page may be inside the click that navigates.
        old->hide();
        old->setParent(this);
        old->deleteLater();
    }
    m_page = nullptr;
    m_currentPage = pageId;
    m_rail->setCurrentPage(pageId);
    m_page = createPage(pageId);
    // The garden fills the page; every other page keeps its content to a comfortable width.
    if (!info->fillsWidth)
        capContentWidth(m_page, kPageContentMaxWidth, kPageSideMargin);
    m_scroll->setWidget(m_page);
    Q_EMIT pageChanged(pageId);
}

void MainWindow::focusPage() {
    // On the next turn: the page lays out and shows its controls first.
    QTimer::singleShot(0, this, [this, page = QPointer<QWidget>(m_page)] {
        if (!page || page != m_page)
            return;
        const QList<QWidget*> stops = tabStopsInside(page);
        // Shown as keyboard focus only when a key led here (FocusRing follows the last input).
        if (!stops.isEmpty())
            stops.first()->setFocus(Qt::OtherFocusReason);
        else
            m_scroll->setFocus(Qt::OtherFocusReason);
    });
}

void MainWindow::navigate(const QString& pageId) {
    showPage(pageId);
    focusPage();
}

void MainWindow::navigateFrom(const QString& fromPage, const QString& target) {
    if (const PageInfo* info = findPage(target); info && info->backToOpener)
        m_openers.insert(target, fromPage);
    navigate(target);
}

QString MainWindow::backTarget(const QString& pageId) const {
    const PageInfo* info = findPage(pageId);
    if (!info || !info->back)
        return {};
    if (info->backToOpener)
        return m_openers.value(pageId, QString::fromLatin1(info->back));
    return QString::fromLatin1(info->back);
}

PageParts::BackLink MainWindow::backLink(const QString& pageId) {
    const QString target = backTarget(pageId);
    const PageInfo* info = findPage(target);
    return {info ? pageBackLabel(*info) : QString(), [this, target] { navigate(target); }};
}

void MainWindow::setRingTone(RingTone* tone) {
    m_tone->setTarget(tone ? tone : m_player);
}

TimerPage* MainWindow::timerPage() const {
    return qobject_cast<TimerPage*>(m_page);
}

QWidget* MainWindow::createPage(const QString& pageId) {
    if (pageId == QLatin1String("timer")) {
        TimerPage::Hooks hooks;
        hooks.onNavigate = [this](const QString& target) { navigateFrom(QStringLiteral("timer"), target); };
        hooks.onOpenMiniTimer = [this] { openMiniWindow(m_ctx.shell, MiniWindowOpener::UserInterface); };
        hooks.prepareRingTone = [player = QPointer<RingTonePlayer>(m_player), tone = m_tone.get()] {
            if (player && tone->isPlayer(player))
                player->prepare();
        };
        return new TimerPage(*m_access, *m_tone,
                             HandledOverdueSessions::givenOrProcessWide(m_ctx.handledOverdue),
                             uiPreferencesPath(m_ctx.configDirectory), hooks);
    }
    if (pageId == QLatin1String("petdex"))
        return new PetdexPage(*m_access);
    if (pageId == QLatin1String("habitat"))
        return new HabitatPage(*m_access, &m_ctx.random);
    if (pageId == QLatin1String("settings"))
        return new SettingsPage(*m_access, *m_updates, [this](const QString& target) {
            navigateFrom(QStringLiteral("settings"), target);
        });
    if (pageId == QLatin1String("today-review"))
        return new ReviewPage(*m_access, backLink(pageId));
    if (pageId == QLatin1String("data-center"))
        return new DataCenterPage(*m_access, backLink(pageId), [this] {
            navigateFrom(QStringLiteral("data-center"), QStringLiteral("all-records"));
        });
    if (pageId == QLatin1String("all-records"))
        return new AllRecordsPage(*m_access, backLink(pageId));
    // showPage lets only the table's pages through, and each has its view above.
    Q_UNREACHABLE();
    return nullptr;
}

void MainWindow::syncUpdateDialog() {
    if (m_updates->isDialogVisible()) {
        if (!m_updateDialog) {
            m_updateDialog = new UpdateDialog(this, *m_updates);
            connect(m_updateDialog, &ModalOverlay::closed, this, [this] { m_updateDialog = nullptr; });
            m_updateDialog->open();
        }
    } else if (m_updateDialog) {
        m_updateDialog->dismiss();
    }
}

void MainWindow::openThoughtList() {
    if (m_currentPage != QLatin1String("timer"))
        showPage(QStringLiteral("timer"));
    if (TimerPage* page = timerPage())
        page->openThoughtList();
}

} // namespace rz
