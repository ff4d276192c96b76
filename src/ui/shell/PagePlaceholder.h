#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace rz {

// A page whose content is not built yet: its heading and, for pages that have one, the back button.
class PagePlaceholder : public QWidget {
    Q_OBJECT
public:
    PagePlaceholder(const QString& pageId, const QString& title, QWidget* parent = nullptr);
    // Adds the back button ("arrow-left-s-line" and the label) that calls onBack.
    void setBack(const QString& label, std::function<void()> onBack);

private:
    QVBoxLayout* m_layout;
};

// The heading of a page as every page shows it.
QString pageTitle(const QString& pageId);

} // namespace rz
