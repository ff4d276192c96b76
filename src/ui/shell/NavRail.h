#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <vector>

namespace rz {

class IconButton;

// The fixed 84 px column at the left of the main window: the logo and an item for every page of the
// table that has an icon.
class NavRail : public QWidget {
    Q_OBJECT
public:
    explicit NavRail(QWidget* parent = nullptr);
    // Lights the item that owns the page, as the table of pages says.
    void setCurrentPage(const QString& pageId);
    // The rail item lit for a page.
    static QString itemForPage(const QString& pageId);
    // The 48 px logo at a device pixel ratio (decoded once); null when the file cannot be read.
    static QPixmap logo(qreal devicePixelRatio);
    // Starts decoding the logo for a screen of `devicePixelRatio` on a thread of its own, for logo() to
    // pick up. On a normal or double-density screen that is the copy the asset build scaled already.
    static void preloadLogo(qreal devicePixelRatio);
    // The rail's logo scaled from the full picture for a screen of `devicePixelRatio`.
    static QImage scaleLogo(const QImage& picture, qreal devicePixelRatio);
    // The file name (in "images") of the copy scaled for a screen of whole ratio `ratio` (1 or 2).
    static QString scaledLogoName(int ratio);
    IconButton* item(const QString& itemId) const;

Q_SIGNALS:
    void itemClicked(const QString& itemId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Item {
        QString id;
        IconButton* button;
    };
    void applyLit();

    std::vector<Item> m_items;
    QString m_lit;
};

} // namespace rz
