#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QAbstractScrollArea;
class QScrollArea;
class QApplication;
class QWidget;

namespace rz {

// The warm, light look shared by every page.
namespace Theme {
inline const QColor background{0xFF, 0xF3, 0xE3}; // page background
inline const QColor brand{0xE9, 0x4B, 0x35};      // lit rail item, progress ring, main buttons
inline const QColor success{0x5B, 0x8E, 0x55};
inline const QColor alert{0xD8, 0x52, 0x30};
inline const QColor text{0x3A, 0x2A, 0x22};      // warm near-black body text
inline const QColor mutedText{0x8A, 0x72, 0x64}; // secondary lines
inline const QColor card{0xFF, 0xFF, 0xFF};
inline const QColor track{0xF6, 0xE1, 0xCB};  // empty ring and bars
inline const QColor border{0xF0, 0xDC, 0xC6}; // hairlines and field outlines
inline const QColor railBackground{0xFF, 0xFA, 0xF2};
inline const QColor softBrand{0xFD, 0xE8, 0xE2}; // pills and chosen outlines' fill
inline constexpr int cardRadius = 18;

// Loads the system's font configuration (its files and caches) on a thread of its own. Needs no
// application object, so the program calls it first, and the configuration loads while the application
// connects to the display; the theme's first font waits for it instead of loading it a second time.
void preloadFontConfiguration();
// The full face every text falls back to: the installed Noto Sans CJK SC, else the bundled copy
// (registered once, only when none is installed).
QString fontFamily();
// The interface's own cut of that face (only the characters of our texts), registered once from the
// assets; empty when it is missing.
QString interfaceFamily();
// Registers the cut's faces in `folder` and returns their family, or an empty string (and a warning) when
// a weight is missing or damaged, so that every text is drawn from the full face instead.
QString registerInterfaceFaces(const QString& folder);
// A font at a pixel size: the interface's cut first, then the full face for every other character.
QFont font(int pixelSize, int weight = QFont::Normal);
// Sets a widget's text colour through its palette (cheaper than a style sheet).
void setTextColor(QWidget* widget, const QColor& color);
// The text field look: white with a warm outline, the brand colour when focused, a sand fill and muted
// text when disabled.
QString fieldStyleSheet(int radius = 12);
// Slim warm scroll bars (a rounded sand handle, no arrows) on a scroll area.
void useSlimScrollBars(QAbstractScrollArea* area);
// A frameless scroll area that resizes its content and scrolls only vertically, with slim bars.
QScrollArea* verticalScrollArea(QWidget* parent, const QString& objectName);
// Font, palette and the few style sheet rules of the whole application.
void apply(QApplication& app);
} // namespace Theme

} // namespace rz
