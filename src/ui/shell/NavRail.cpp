/*
 * Builds the main window's navigation column and supplies its logo. The logo is decoded on a
 * worker thread as a QImage, and logo() later waits for that result and turns it into a pixmap,
 * which has to happen on the GUI thread. The buttons come from the table of pages; a click only
 * emits itemClicked, and the highlight moves when the owner answers with setCurrentPage. m_lit is
 * the one record of the lit item, and applyLit brings every button into line with it.
 */
#include "ui/shell/NavRail.h"

#include "core/AppPaths.h"
#include "ui/common/Accessibility.h"
#include "ui/common/Pictures.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"
#include "ui/shell/Pages.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <future>

namespace rz {

namespace {

// The logo's picture, decoded once on a thread of its own: a copy already scaled for a screen ratio, or
// the full picture (ratio 0).
struct LogoPicture {
    QImage image;
    qreal ratio = 0;
};

// Holds no valid future until preloadLogo fills it. Access is not locked, so preloadLogo and logo
// must be called from the same thread.
std::shared_future<LogoPicture>& logoPicture() {
    static std::shared_future<LogoPicture> picture;
    return picture;
}

const QString fullLogo = QStringLiteral("/images/logo-v2.png");

} // namespace

QString NavRail::scaledLogoName(int ratio) {
    return QStringLiteral("logo-v2-%1.png").arg(48 * ratio);
}

// The picture is fitted into the box without distortion: at ratio 1.5 the box is 72 by 72 pixels,
// and a picture that is not square fills only one side of it.
QImage NavRail::scaleLogo(const QImage& picture, qreal dpr) {
    return picture.scaled(QSize(48, 48) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Only the first call starts a decode, and its ratio decides which picture is loaded. Later calls
// return at once, even for another ratio; logo() deals with the mismatch.
void NavRail::preloadLogo(qreal dpr) {
    if (logoPicture().valid())
        return;
    logoPicture() = std::async(std::launch::async, [dpr] {
                        const int whole = qRound(dpr);
                        // A ratio of 1.5 rounds to 2 but fails the comparison, so fractional
                        // screens take the full picture.
                        if (qFuzzyCompare(dpr, qreal(whole)) && (whole == 1 || whole == 2)) {
                            QImage scaled =
                                Pictures::read(assetPath(QStringLiteral("/images/") + scaledLogoName(whole)));
                            // A copy of another size (damaged or not ours) is not used.
                            if (scaled.size() == QSize(48, 48) * whole)
                                return LogoPicture{std::move(scaled), dpr};
                        }
                        return LogoPicture{Pictures::read(assetPath(fullLogo)), 0};
                    }).share();
}

QPixmap NavRail::logo(qreal dpr) {
    // Null pixmaps are cached too, so a logo that could not be read is not tried again for that
    // ratio.
    static QHash<qreal, QPixmap> cache;
    if (auto it = cache.constFind(dpr); it != cache.constEnd())
        return *it;
    preloadLogo(dpr);
    // Blocks until the worker has finished; the reference stays valid because the static future
    // keeps the result.
    const LogoPicture& picture = logoPicture().get();
    QImage scaled;
    if (picture.ratio > 0 && qFuzzyCompare(picture.ratio, dpr)) {
        scaled = picture.image;
    } else {
        // Reached with a prescaled copy when the ratios differ, say preloaded for 2 and now asked
        // for 1: the full picture is read here on the calling thread rather than rescaling the
        // small copy.
        const QImage full = picture.ratio > 0 ? Pictures::read(assetPath(fullLogo)) : picture.image;
        if (!full.isNull())
            scaled = scaleLogo(full, dpr);
    }
    QPixmap pm;
    if (!scaled.isNull()) {
        pm = QPixmap::fromImage(scaled);
        pm.setDevicePixelRatio(dpr);
    }
    cache.insert(dpr, pm);
    return pm;
}

NavRail::NavRail(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navRail"));
    setAccessibleName(QCoreApplication::translate("rz::NavRail", "导航"));
    Accessibility::setContainerRole(this, QAccessible::PageTabList);
    setFixedWidth(84);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 22, 18, 22);
    layout->setSpacing(14);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("railLogo"));
    logo->setAccessibleName(QStringLiteral("Rororoz"));
    logo->setFixedSize(48, 48);
    logo->setAlignment(Qt::AlignCenter);
    if (const QPixmap pm = NavRail::logo(devicePixelRatioF()); !pm.isNull()) {
        logo->setPixmap(pm);
    } else {
        // No logo file: the product's initial on a brand disc keeps the rail's shape.
        logo->setText(QStringLiteral("R"));
        logo->setFont(Theme::font(24, QFont::Black));
        logo->setStyleSheet(QStringLiteral("color:white;background:#E94B35;border-radius:24px;"));
    }
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(16);

    for (const PageInfo& page : pages()) {
        if (!page.icon)
            continue;
        const QString id = QString::fromLatin1(page.id);
        const QString label = pageTitle(page);
        auto* button = new IconButton(QString::fromLatin1(page.icon), label, label, 24, this);
        button->setObjectName(QStringLiteral("rail-") + id);
        button->setBoxSize(48);
        button->setGlyphColor(Theme::mutedText);
        // Page tabs, so assistive technology hears which page is current; the rail alone decides the
        // checked state, a press only asks for the page.
        button->setCheckable(true);
        Accessibility::setKind(button, Accessibility::Kind::PageTab);
        // Qt has already toggled the checkable button when clicked arrives, so pressing the
        // current item would uncheck it. applyLit after the signal restores the state from m_lit,
        // whether or not the page changed.
        connect(button, &QPushButton::clicked, this, [this, id] {
            Q_EMIT itemClicked(id);
            applyLit();
        });
        layout->addWidget(button, 0, Qt::AlignHCenter);
        m_items.push_back({id, button});
    }
    layout->addStretch(1);
}

// A page without a button of its own lights the item its table entry names. An unknown id comes
// back unchanged and, matching no button, leaves every item unlit.
QString NavRail::itemForPage(const QString& pageId) {
    const PageInfo* page = findPage(pageId);
    return page ? QString::fromLatin1(page->railItem) : pageId;
}

IconButton* NavRail::item(const QString& itemId) const {
    for (const Item& i : m_items)
        if (i.id == itemId)
            return i.button;
    return nullptr;
}

void NavRail::setCurrentPage(const QString& pageId) {
    m_lit = itemForPage(pageId);
    applyLit();
}

void NavRail::applyLit() {
    for (const Item& i : m_items) {
        const bool on = i.id == m_lit;
        // The previous state is read from the "lit" property because a click may have flipped
        // isChecked already. Only real changes are announced: moving to another item notifies the
        // old and the new one, repeating the current page notifies none.
        const bool wasOn = i.button->property("lit").toBool();
        i.button->setChecked(on);
        i.button->setFill(on ? Theme::brand : QColor());
        i.button->setGlyphColor(on ? QColor(Qt::white) : Theme::mutedText);
        i.button->setProperty("lit", on);
        if (on != wasOn)
            Accessibility::notifySelected(i.button);
    }
}

void NavRail::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::railBackground);
    p.fillRect(QRect(width() - 1, 0, 1, height()), Theme::border);
}

} // namespace rz
