#include "ui/shell/Pages.h"

namespace rz {

namespace {

// clang-format off
constexpr PageInfo table[] = {
    // id              rail item   title       icon               back           opener  back label  fills
    {"timer",          "timer",    "番茄时钟", "timer-line",      nullptr,       false,  "主页",     false},
    {"petdex",         "petdex",   "宠物图鉴", "book-open-line",  nullptr,       false,  "宠物图鉴", false},
    {"habitat",        "habitat",  "宠物家园", "plant-line",      nullptr,       false,  "宠物家园", true},
    {"settings",       "settings", "设置",     "settings-3-line", nullptr,       false,  "设置",     false},
    {"today-review",   "settings", "今日回顾", nullptr,           "settings",    true,   "今日回顾", false},
    {"data-center",    "settings", "数据中心", nullptr,           "settings",    false,  "数据中心", false},
    {"all-records",    "settings", "全部记录", nullptr,           "data-center", false,  "全部记录", false},
};
// clang-format on

} // namespace

std::span<const PageInfo> pages() {
    return table;
}

const PageInfo* findPage(const QString& id) {
    for (const PageInfo& page : table)
        if (id == QLatin1String(page.id))
            return &page;
    return nullptr;
}

} // namespace rz
