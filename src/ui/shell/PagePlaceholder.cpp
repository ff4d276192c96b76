/*
 * Provides a bare page with a heading and, on request, a back button, plus the lookup from page id
 * to Chinese title. The constructor does not call that lookup: the caller passes the title in.
 */
#include "ui/shell/PagePlaceholder.h"

#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rz {

QString pageTitle(const QString& pageId) {
    if (pageId == QLatin1String("timer"))
        return QStringLiteral("番茄时钟");
    if (pageId == QLatin1String("petdex"))
        return QStringLiteral("宠物图鉴");
    if (pageId == QLatin1String("habitat"))
        return QStringLiteral("宠物家园");
    if (pageId == QLatin1String("settings"))
        return QStringLiteral("设置");
    if (pageId == QLatin1String("today-review"))
        return QStringLiteral("今日回顾");
    if (pageId == QLatin1String("data-center"))
        return QStringLiteral("数据中心");
    if (pageId == QLatin1String("all-records"))
        return QStringLiteral("全部记录");
    // An unknown id serves as its own title, so the result is empty only for an empty id.
    return pageId;
}

PagePlaceholder::PagePlaceholder(const QString& pageId, const QString& title, QWidget* parent)
    : QWidget(parent) {
    setObjectName(pageId + QStringLiteral("Page"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(36, 32, 36, 32);
    m_layout->setSpacing(8);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    heading->setFont(Theme::font(28, QFont::Bold));
    m_layout->addWidget(heading);
    m_layout->addStretch(1);
}

// Call it at most once per page, as every call inserts a further button above the heading. onBack
// is copied into the connection and must not be empty, since invoking an empty std::function
// throws.
void PagePlaceholder::setBack(const QString& label, std::function<void()> onBack) {
    auto* back = new PillButton(label, PillButton::Kind::Secondary, this);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIconName(QStringLiteral("arrow-left-s-line"), 20);
    connect(back, &QPushButton::clicked, this, [onBack] { onBack(); });
    m_layout->insertWidget(0, back, 0, Qt::AlignLeft);
}

} // namespace rz
