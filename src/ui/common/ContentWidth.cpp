/*
 * Watches a page's resize events and recomputes its layout's side margins each time, leaving the
 * top and bottom ones alone.
 */
#include "ui/common/ContentWidth.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>
#include <algorithm>

namespace rz {

namespace {

class ContentWidthCap : public QObject {
public:
    // The page is the parent and deletes this object with itself, so capContentWidth() keeps no
    // pointer.
    ContentWidthCap(QWidget* page, int maxWidth, int sideMargin)
        : QObject(page), m_page(page), m_maxWidth(maxWidth), m_sideMargin(sideMargin) {
        page->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_page && event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    void apply() {
        // A page without a layout is left alone until its next resize, so set the layout first.
        QLayout* layout = m_page->layout();
        if (!layout)
            return;
        // With a maximum of 1200 and a margin of 32, a 1600 pixel page gets 200 a side; up to 1264
        // it keeps 32.
        const int side = std::max(m_sideMargin, (m_page->width() - m_maxWidth) / 2);
        QMargins m = layout->contentsMargins();
        if (m.left() == side && m.right() == side)
            return;
        m.setLeft(side);
        m.setRight(side);
        layout->setContentsMargins(m);
    }

    QWidget* m_page;
    int m_maxWidth;
    int m_sideMargin;
};

} // namespace

void capContentWidth(QWidget* page, int maxWidth, int sideMargin) {
    if (page)
        new ContentWidthCap(page, maxWidth, sideMargin);
}

} // namespace rz
