#include "ui/shell/Pages.h"

#include <QCoreApplication>

namespace rz {

namespace {

// The titles and back labels are the Chinese source texts, translated where they are shown (pageTitle,
// pageBackLabel).
constexpr PageInfo table[] = {
    // id, rail item, title, icon, back, back to opener, back label, fills the width
    {"timer", "timer", QT_TRANSLATE_NOOP("rz::Pages", "番茄时钟"), "timer-line", nullptr, false,
     QT_TRANSLATE_NOOP("rz::Pages", "主页"), false},
    {"petdex", "petdex", QT_TRANSLATE_NOOP("rz::Pages", "宠物图鉴"), "book-open-line", nullptr, false,
     QT_TRANSLATE_NOOP("rz::Pages", "宠物图鉴"), false},
    {"habitat", "habitat", QT_TRANSLATE_NOOP("rz::Pages", "宠物家园"), "plant-line", nullptr, false,
     QT_TRANSLATE_NOOP("rz::Pages", "宠物家园"), true},
    {"settings", "settings", QT_TRANSLATE_NOOP("rz::Pages", "设置"), "settings-3-line", nullptr, false,
     QT_TRANSLATE_NOOP("rz::Pages", "设置"), false},
    {"today-review", "settings", QT_TRANSLATE_NOOP("rz::Pages", "今日回顾"), nullptr, "settings", true,
     QT_TRANSLATE_NOOP("rz::Pages", "今日回顾"), false},
    {"data-center", "settings", QT_TRANSLATE_NOOP("rz::Pages", "数据中心"), nullptr, "settings", false,
     QT_TRANSLATE_NOOP("rz::Pages", "数据中心"), false},
    {"all-records", "settings", QT_TRANSLATE_NOOP("rz::Pages", "全部记录"), nullptr, "data-center", false,
     QT_TRANSLATE_NOOP("rz::Pages", "全部记录"), false},
};

} // namespace

std::span<const PageInfo> pages() {
    return table;
}

QString pageTitle(const PageInfo& page) {
    return QCoreApplication::translate("rz::Pages", page.title);
}

QString pageBackLabel(const PageInfo& page) {
    return QCoreApplication::translate("rz::Pages", page.backLabel);
}

const PageInfo* findPage(const QString& id) {
    for (const PageInfo& page : table)
        if (id == QLatin1String(page.id))
            return &page;
    return nullptr;
}

} // namespace rz
