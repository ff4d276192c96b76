#pragma once

#include "ui/common/AppContext.h"
#include "ui/common/PageParts.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QApplication;

class QScrollArea;
class QVBoxLayout;

namespace rz {

class DataAccess;
class NavRail;
class RingTone;
class RingTonePlayer;
class TimerPage;
class UpdateDialog;
class UpdateFlow;

// The main window's root: the navigation rail and the page area. It keeps which page is shown and, for a
// page whose back button returns to its opener (today-review), where that is; switching pages destroys
// the old page with all its state. What it knows of each page comes from the table in Pages.h.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the first paint needs and no data: the theme, the typeface's regular and bold faces and the
    // rail's logo. The application runs it while the database opens on its own thread.
    static void warmUp(QApplication& app);

    QString currentPage() const { return m_currentPage; }
    // Where the page's back button leads now; empty for a page without one.
    QString backTarget(const QString& pageId) const;
    // The page widget shown now (the timer page while "timer" is current).
    QWidget* currentPageWidget() const { return m_page; }
    DataAccess& access() { return *m_access; }
    // The window's one update flow: the start-up check, the settings page's bindings and the dialog.
    UpdateFlow& updateFlow() { return *m_updates; }
    // The timer page while it is shown, else null.
    TimerPage* timerPage() const;
    // Replaces the ring tone output (tests and snapshots use a silent one); pages made later use it.
    void setRingTone(RingTone* tone);

public Q_SLOTS:
    // Shows a page by its id in the table of pages; any other id is ignored.
    void showPage(const QString& pageId);
    // Shows the timer page and opens its list of today's stray thoughts.
    void openThoughtList();

Q_SIGNALS:
    void pageChanged(const QString& pageId);

protected:
    bool event(QEvent* event) override;

private:
    // A page's way to another page; a page that returns to its opener remembers `fromPage`.
    void navigateFrom(const QString& fromPage, const QString& target);
    // Shows the page a click led to, its first control focused.
    void navigate(const QString& pageId);
    // The back button of a page: what it says and where it goes.
    PageParts::BackLink backLink(const QString& pageId);
    QWidget* createPage(const QString& pageId);
    // Shows the update dialog while the flow wants it open and names a version, else closes it.
    void syncUpdateDialog();
    // Gives the keyboard focus to the first control of the page just opened from the rail.
    void focusPage();

    AppContext& m_ctx;
    DataAccess* m_access = nullptr;
    RingTonePlayer* m_player = nullptr;
    class ToneSwitch;
    std::unique_ptr<ToneSwitch> m_tone;
    NavRail* m_rail = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_page = nullptr;
    QString m_currentPage;
    // Pages that return to their opener: who opened them last.
    QHash<QString, QString> m_openers;
    UpdateFlow* m_updates = nullptr;
    QPointer<UpdateDialog> m_updateDialog;
    bool m_startupDone = false;
};

} // namespace rz
