/*
 * Keeps placements by window label in memory: initialize fills the map from the file, restore
 * applies an entry to a window, record replaces one, and save writes them all. Entries hold
 * physical pixels while Qt's widget calls take logical ones, so restore divides by the window's
 * pixel ratio and capture multiplies by it. initialize clears the map and so has to run before the
 * first restore. Recording changes memory alone; aboutToQuit records the open windows and then
 * saves.
 */
#include "host/WindowPlacementStore.h"

#include "core/Log.h"
#include "host/WindowSystem.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace rz {

namespace {

// The ratio must not be 0; callers put 1.0 in its place. Rounding rather than truncating keeps
// positions from drifting: 1001 at ratio 1.5 becomes 667, and toPhysical turns 667 (1000.5) back
// into 1001.
int toLogical(long long physical, qreal ratio) {
    return static_cast<int>(std::lround(static_cast<double>(physical) / ratio));
}

int toPhysical(int logical, qreal ratio) {
    return static_cast<int>(std::lround(logical * ratio));
}

// Tests a single point, in logical coordinates, against the full screen areas, including space
// taken by panels.
bool onConnectedMonitor(const QPoint& logical) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(logical))
            return true;
    return false;
}

// Records a window's placement when it is asked to close, so a window that is then destroyed (a mini
// window opened from the timer page) still comes back where it was.
class CloseRecorder final : public QObject {
public:
    // The window is the parent, so the recorder is deleted along with it and needs no other owner.
    CloseRecorder(WindowPlacementStore& store, QString label, QWidget* window)
        : QObject(window), m_store(store), m_label(std::move(label)), m_window(window) {
        window->installEventFilter(this);
    }

protected:
    // The filter runs before the window handles the close, so the window is still recorded as
    // visible if it was on screen. Returning false lets the close go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Close)
            m_store.record(m_label, m_window);
        return false;
    }

private:
    WindowPlacementStore& m_store;
    QString m_label;
    QWidget* m_window;
};

} // namespace

WindowPlacementStore::WindowPlacementStore(QString directory) : m_directory(std::move(directory)) {}

QString WindowPlacementStore::filePath() const {
    return QDir(m_directory).filePath(QString::fromLatin1(fileName));
}

void WindowPlacementStore::initialize() {
    m_entries.clear();
    QFile file(filePath());
    if (!file.exists())
        return;
    if (file.size() > WindowPlacementFile::maxFileBytes || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcHost) << "window placement file ignored: unreadable or too large:" << file.fileName();
        return;
    }
    QString error;
    // Reads one byte past the limit on purpose: a file that grew after the size check is then
    // refused by parse as too large, instead of being cut off and parsed.
    m_entries = WindowPlacementFile::parse(file.read(WindowPlacementFile::maxFileBytes + 1), &error);
    if (!error.isEmpty())
        qCWarning(lcHost).noquote() << "window placement file" << file.fileName()
                                    << "partly ignored:" << error;
}

// Windows closed earlier keep the entries they already have, and the file is written even when no
// window list was set.
void WindowPlacementStore::aboutToQuit() {
    if (m_windows)
        for (const auto& [label, window] : m_windows())
            record(label, window);
    save();
}

void WindowPlacementStore::restore(const QString& label, QWidget* window) {
    if (!window)
        return;
    if (m_tracking)
        new CloseRecorder(*this, label, window);
    // An entry with nothing in it counts as no entry. The window is then left as it was
    // configured, and is not shown from here.
    auto it = m_entries.find(label);
    if (it == m_entries.end() || it->second.isEmpty()) {
        m_entries[label] = capture(window, nullptr);
        return;
    }
    const WindowPlacement p = it->second;
    const qreal ratio = window->devicePixelRatioF() > 0 ? window->devicePixelRatioF() : 1.0;

    // Changing the frame recreates the native window, which hides it; show it again if it was shown.
    const bool frameless = window->windowFlags().testFlag(Qt::FramelessWindowHint);
    // Equal values mean a mismatch: both true is a frameless window that should have a frame, both
    // false a framed one that should not. When they differ, the window already matches and is not
    // recreated.
    if (frameless == p.decorated) {
        const bool wasVisible = window->isVisible();
        window->setWindowFlag(Qt::FramelessWindowHint, !p.decorated);
        if (wasVisible)
            window->show();
    }

    // Where the window system places windows itself, the stored position is kept for the next desktop
    // that lets the program place them.
    const QPoint position(toLogical(p.x, ratio), toLogical(p.y, ratio));
    if (WindowSystem::placesWindows() && onConnectedMonitor(position))
        window->move(position);

    // The maximum is applied last and wins over the minimum. A stored width of 300 at ratio 1.5 is
    // 200 logical pixels, and a minimum width of 400 raises it to 400.
    const QSize limitsMin = window->minimumSize(), limitsMax = window->maximumSize();
    const QSize size(toLogical(p.width, ratio), toLogical(p.height, ratio));
    window->resize(size.expandedTo(limitsMin).boundedTo(limitsMax));

    // Size comes before state, so that leaving the maximised state has the stored size to return
    // to. This flag is added but not removed, whereas the full-screen flag is set or cleared to
    // match the entry.
    if (p.maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    window->setWindowState(p.fullscreen ? window->windowState() | Qt::WindowFullScreen
                                        : window->windowState() & ~Qt::WindowFullScreen);
    // An entry stored as not visible does not hide a window that is already shown.
    if (p.visible) {
        window->show();
        window->raise();
        if (WindowSystem::placesWindows())
            window->activateWindow();
    }
}

void WindowPlacementStore::record(const QString& label, QWidget* window) {
    if (!window)
        return;
    auto it = m_entries.find(label);
    // The pointer leads into the entry being replaced. That works because capture returns a
    // finished value before the assignment overwrites the old one.
    m_entries[label] = capture(window, it == m_entries.end() ? nullptr : &it->second);
}

WindowPlacement WindowPlacementStore::capture(const QWidget* window, const WindowPlacement* previous) {
    const qreal ratio = window->devicePixelRatioF() > 0 ? window->devicePixelRatioF() : 1.0;
    WindowPlacement p;
    p.maximized = window->isMaximized();
    p.fullscreen = window->isFullScreen();
    p.visible = window->isVisible();
    p.decorated = !window->windowFlags().testFlag(Qt::FramelessWindowHint);
    // The flags above are always the current ones; just the six numbers come from the previous
    // entry. Without a usable previous entry the code goes on and measures the window.
    if ((p.maximized || p.fullscreen || window->isMinimized()) && previous && !previous->isEmpty()) {
        p.width = previous->width;
        p.height = previous->height;
        p.x = previous->x;
        p.y = previous->y;
        p.prevX = previous->prevX;
        p.prevY = previous->prevY;
        return p;
    }
    const QRect normal = p.maximized || p.fullscreen ? window->normalGeometry() : window->geometry();
    // A negative size would wrap to a huge unsigned number, so it is stored as 0.
    p.width = static_cast<unsigned>(std::max(0, toPhysical(normal.width(), ratio)));
    p.height = static_cast<unsigned>(std::max(0, toPhysical(normal.height(), ratio)));
    if (!WindowSystem::placesWindows() && previous && !previous->isEmpty()) {
        // The program cannot learn where the compositor put the window: the size is stored, the last
        // known position kept.
        p.x = previous->x;
        p.y = previous->y;
        p.prevX = previous->prevX;
        p.prevY = previous->prevY;
        return p;
    }
    // pos() includes the window frame, as move() expects in restore, while the size above excludes
    // it, as resize() expects. Mixing them would shift the window by its frame at each restart.
    const QPoint pos = p.maximized || p.fullscreen ? normal.topLeft() : window->pos();
    p.x = toPhysical(pos.x(), ratio);
    p.y = toPhysical(pos.y(), ratio);
    // The previous position changes on a real move alone. Going from (100, 50) to (300, 50) stores
    // (100, 50) as previous, and recording again at (300, 50) keeps it. A first capture uses its
    // own position for both.
    if (previous && (previous->x != p.x || previous->y != p.y)) {
        p.prevX = previous->x;
        p.prevY = previous->y;
    } else if (previous) {
        p.prevX = previous->prevX;
        p.prevY = previous->prevY;
    } else {
        p.prevX = p.x;
        p.prevY = p.y;
    }
    return p;
}

bool WindowPlacementStore::save() const {
    if (!QDir().mkpath(m_directory)) {
        qCWarning(lcHost) << "cannot create" << m_directory << "for the window placement file";
        return false;
    }
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcHost) << "cannot write" << file.fileName() << ":" << file.errorString();
        return false;
    }
    // The result needs no check here: QSaveFile remembers a write error and commit then fails.
    // Until commit succeeds, the old file stays in place.
    file.write(WindowPlacementFile::serialize(m_entries));
    if (!file.commit()) {
        qCWarning(lcHost) << "cannot write" << file.fileName() << ":" << file.errorString();
        return false;
    }
    return true;
}

} // namespace rz
