#pragma once

#include "host/HostService.h"
#include "host/WindowPlacement.h"

#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace rz {

// Remembers where each window was, in ".window-state.json" in the configuration directory: restores a
// window's placement when it is created and writes every open window's placement when the application
// quits. A damaged file is ignored (the windows open at their configured placement) and rewritten then.
class WindowPlacementStore final : public HostService {
public:
    static constexpr const char* fileName = ".window-state.json";

    explicit WindowPlacementStore(QString directory);
    QString name() const override { return QStringLiteral("window placement store"); }
    // Reads the file; a missing, unreadable or damaged file leaves no entries. Never throws.
    void initialize() override;
    // Records every open window and writes the file.
    void aboutToQuit() override;

    using WindowList = std::function<std::vector<std::pair<QString, QWidget*>>()>;
    void setOpenWindows(WindowList windows) { m_windows = std::move(windows); }
    // Also record each restored window when it is asked to close; the store must then outlive it.
    void setRecordOnClose(bool on) { m_tracking = on; }

    // Applies the label's entry to a newly created window: decorations, position (only on a connected
    // monitor), size (clamped to the window's limits), maximised, full-screen, then shows it if it was
    // visible. Without a usable entry the window's current placement becomes its entry.
    void restore(const QString& label, QWidget* window);
    // Takes the window's current placement into its entry.
    void record(const QString& label, QWidget* window);
    // Writes all entries; false (logged) when the file cannot be written.
    bool save() const;

    const WindowPlacements& entries() const { return m_entries; }
    QString filePath() const;

    // A window's placement now, in physical pixels. While it is maximised, full-screen or minimised its
    // size and position are not meaningful, so those of `previous` are kept.
    static WindowPlacement capture(const QWidget* window, const WindowPlacement* previous);

private:
    QString m_directory;
    WindowPlacements m_entries;
    WindowList m_windows;
    bool m_tracking = false;
};

} // namespace rz
