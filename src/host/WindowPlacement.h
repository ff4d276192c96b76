#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <map>
#include <optional>

class QWidget;

namespace rz {

// Where one window was: sizes and positions in physical pixels, with the four window-state flags.
struct WindowPlacement {
    unsigned width = 0;
    unsigned height = 0;
    int x = 0;
    int y = 0;
    // The position held before the last recorded move.
    int prevX = 0;
    int prevY = 0;
    bool maximized = false;
    bool visible = true;
    bool decorated = true;
    bool fullscreen = false;

    // The entry that says nothing: all six numbers 0, not maximised or full-screen, visible, decorated.
    bool isEmpty() const;
    bool operator==(const WindowPlacement&) const = default;
};

using WindowPlacements = std::map<QString, WindowPlacement>;

// Where a new window of `size` goes in a screen's `available` area: centred along each side where it
// fits, else at that side's start, so the title bar is never off-screen (a 1280 × 860 window on a
// 1280 × 720 screen at 150 %).
QPoint initialWindowPosition(const QSize& size, const QRect& available);

// The placement file: an indented JSON object keyed by window label whose values hold the ten members
// "width", "height", "x", "y", "prev_x", "prev_y", "maximized", "visible", "decorated", "fullscreen" in
// this order.
namespace WindowPlacementFile {
// Larger files cannot be ours; they are ignored unread.
inline constexpr qint64 maxFileBytes = 64 * 1024;
// Sizes beyond this are taken for damage, not for a window.
inline constexpr unsigned maxExtent = 32768;

// Entries of a file's text. Text that is not a JSON object yields nothing; an entry with a missing or
// wrongly typed member or an absurd number is left out on its own. `error` receives why, for the log.
WindowPlacements parse(const QByteArray& text, QString* error = nullptr);
QByteArray serialize(const WindowPlacements& placements);
} // namespace WindowPlacementFile

} // namespace rz
