#include "ui/common/Theme.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace rz;

// A slim scroll bar gets its look when it first shows (most never do). One that appears only when the
// content grows looks and lays out exactly like one styled from the start.
TEST(SlimScrollBars, ABarThatAppearsLaterIsAsSlimAsOneStyledFromTheStart) {
    struct Area {
        std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
        QScrollArea* scroll = Theme::verticalScrollArea(window.get(), QStringLiteral("area"));
        QWidget* content = new QWidget;
        Area() {
            window->resize(300, 200);
            auto* layout = new QVBoxLayout(window.get());
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(scroll);
            scroll->setWidget(content);
            content->setMinimumHeight(100);
        }
    };
    Area later, early;
    // The early one shows its bar at once; the later one only once its content outgrows the view.
    early.content->setMinimumHeight(1000);
    early.window->show();
    later.window->show();
    QApplication::processEvents();
    EXPECT_FALSE(later.scroll->verticalScrollBar()->isVisible());
    EXPECT_TRUE(later.scroll->verticalScrollBar()->styleSheet().isEmpty()) << "not styled before it shows";
    later.content->setMinimumHeight(1000);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QScrollBar* a = later.scroll->verticalScrollBar();
    const QScrollBar* b = early.scroll->verticalScrollBar();
    ASSERT_TRUE(a->isVisible());
    EXPECT_FALSE(a->styleSheet().isEmpty());
    EXPECT_EQ(a->styleSheet(), b->styleSheet());
    EXPECT_EQ(a->geometry(), b->geometry());
    EXPECT_EQ(later.scroll->viewport()->width(), early.scroll->viewport()->width());
    EXPECT_LT(a->width(), 12) << "slim, not the default bar";
}
