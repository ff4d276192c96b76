#include "host/shell/HostShell.h"
#include "persistence/Migrations.h"
#include "persistence/SqlService.h"
#include "support/TestSupport.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// A window that paints itself one colour and counts its paints.
class Painted final : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), QColor(0x12, 0x34, 0x56));
    }
};

} // namespace

// Showing a window makes its backing store ahead of the first paint (and maps its memory); the paint
// must keep that store and still cover the whole window.
TEST(HostShell, AShownWindowsFirstPaintKeepsTheStoreMadeAheadAndCoversIt) {
    test::TempDir dir;
    SqlService sql{dir.path(), appMigrations()};
    HostShell shell{sql};
    for (const QSize size : {QSize(1280, 860), QSize(321, 243)}) {
        Painted window;
        window.resize(size);
        shell.show(&window);
        ASSERT_NE(window.backingStore(), nullptr);
        EXPECT_EQ(window.backingStore()->size(), size);
        auto* image = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
        ASSERT_NE(image, nullptr);
        const uchar* madeAhead = image->constBits();
        ASSERT_TRUE(test::waitUntil([&] { return window.paints > 0; }));
        image = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->constBits(), madeAhead) << "the store was made again at the first paint";
        const QRgb colour = qRgb(0x12, 0x34, 0x56);
        for (const QPoint p : {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1),
                               QPoint(size.width() / 2, size.height() / 2), QPoint(size.width() - 1, 0)})
            EXPECT_EQ(image->pixel(p), colour)
                << size.width() << "x" << size.height() << " at " << p.x() << "," << p.y();
        // Shown again at the same size: nothing is made again; a child shown through the shell leaves
        // its window's store alone.
        shell.hide(&window);
        shell.show(&window);
        EXPECT_EQ(window.backingStore()->size(), size);
        QWidget child(&window);
        child.resize(40, 30);
        shell.show(&child);
        EXPECT_EQ(window.backingStore()->size(), size);
    }
}
