#pragma once

#include <QString>
#include <span>

namespace rz {

// One page of the main window. The rail, the page area and the back buttons all read this table, so a
// page is added or moved in one place.
struct PageInfo {
    const char* id;
    // The rail item lit while the page is shown (its own, or the one it is reached from).
    const char* railItem;
    // The rail item's label and tooltip: the Chinese source text (pageTitle gives it translated).
    const char* title;
    // The rail item's glyph; null for a page the rail does not list.
    const char* icon;
    // Where the page's back button leads; null for a page without one.
    const char* back;
    // The back button leads to the page that opened this one instead, `back` until one did.
    bool backToOpener;
    // What a back button leading to this page says: the source text (pageBackLabel translates it).
    const char* backLabel;
    // The page fills the page area instead of keeping its content to a comfortable width.
    bool fillsWidth;
};

// The page's title and back label in the interface's language.
QString pageTitle(const PageInfo& page);
QString pageBackLabel(const PageInfo& page);

// Every page, the rail's items first in the rail's order.
std::span<const PageInfo> pages();
// The page of that id; null when there is none.
const PageInfo* findPage(const QString& id);

} // namespace rz
