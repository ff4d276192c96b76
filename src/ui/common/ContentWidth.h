#pragma once

class QWidget;

namespace rz {

// Keeps a page's content at most `maxWidth` pixels wide and centred on wide windows: the left and right
// margins of the page's layout grow beyond `sideMargin` once the page is wider than the content and
// those margins; a narrower page keeps `sideMargin` exactly.
void capContentWidth(QWidget* page, int maxWidth, int sideMargin);

// The widest a page's content grows (cards, columns), and the margin beside it on narrower windows.
inline constexpr int kPageContentMaxWidth = 1200;
inline constexpr int kPageSideMargin = 32;

} // namespace rz
