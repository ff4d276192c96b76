// rororoz-habitat: the habitat scene on its own, in local mode. Its pets live in the habitat's own
// SQLite file in the configuration folder (habitat/db/pet.db); the first start creates the table and
// three sample pets. Keys: D shows or hides the developer overlay; 1, 2 and 3 switch its blocked
// cells, centre dots and cell names.

#include "core/Random.h"
#include "habitat/scene/HabitatScene.h"
#include "habitat/scene/HabitatView.h"
#include "habitat/scene/SceneItems.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

class HabitatWindow : public rz::HabitatView {
public:
    explicit HabitatWindow(rz::Random* random)
        : rz::HabitatView(Options{rz::habitat::DataStoreManager::Mode::Local,
                                  QString::fromLatin1(rz::habitat::SQLiteDataStore::DEFAULT_DATABASE_PATH),
                                  nullptr, random, {}}) {
        setWindowTitle(QStringLiteral("宠物家园"));
        setMinimumSize(480, 270);
        resize(1280, 720);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        rz::TestNodeItem* overlay = habitat() ? habitat()->testNode() : nullptr;
        if (!overlay)
            return HabitatView::keyPressEvent(event);
        switch (event->key()) {
        case Qt::Key_D:
            setTestNodeVisible(!isTestNodeVisible());
            break;
        case Qt::Key_1:
            overlay->setShowBlocked(!overlay->showBlocked());
            break;
        case Qt::Key_2:
            overlay->setShowDots(!overlay->showDots());
            break;
        case Qt::Key_3:
            overlay->setShowText(!overlay->showText());
            break;
        default:
            return HabitatView::keyPressEvent(event);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    rz::SystemRandom random;
    HabitatWindow window(&random);
    window.show();
    return app.exec();
}
