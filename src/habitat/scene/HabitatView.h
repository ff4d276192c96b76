#pragma once

#include "habitat/PetPayload.h"
#include "habitat/store/DataStoreManager.h"
#include "habitat/store/SQLiteDataStore.h"

#include <QElapsedTimer>
#include <QGraphicsView>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace rz {

namespace habitat {
class DBManager;
}
class HabitatScene;
class Random;

// The habitat program in a widget: its loader (the bootstrap gate that holds the start back until the
// pets have arrived), the main scene fitted into the widget with its aspect kept (the meadow and trees
// around the design space fill the rest), and the frame loop.
//
// Embedded in a page, the scene waits for the init-pets message from that page; standalone it starts at
// once. Frames run at display rate only while something moves and the widget is visible; between a
// still garden's decisions one wake-up is armed; hidden or minimised, nothing runs.
class HabitatView : public QGraphicsView {
    Q_OBJECT
public:
    struct Options {
        habitat::DataStoreManager::Mode mode = habitat::DataStoreManager::Mode::Web;
        // Local mode: the standalone program's own database.
        QString databasePath = QString::fromLatin1(habitat::SQLiteDataStore::DEFAULT_DATABASE_PATH);
        // The page the scene is embedded in, the only sender it accepts; none: it starts at once.
        const QObject* embedder = nullptr;
        Random* random = nullptr;
        // The families the pets' names are drawn from (setLabelFontFamilies); empty: the habitat's face.
        QStringList labelFamilies;
    };

    explicit HabitatView(Options options, QWidget* parent = nullptr);
    ~HabitatView() override;

    // A message from the embedding page. Only an init-pets message from that page, before the scene
    // has started, is taken; it replaces the pets handed over and opens the gate.
    void postMessage(const QByteArray& message, const QObject* origin);

    // The main scene once started, else null.
    HabitatScene* habitat() const { return m_scene; }
    bool hasStarted() const { return m_scene != nullptr; }
    bool hasSpawned() const { return m_spawned; }
    // Frames are being delivered at display rate.
    bool isTicking() const;
    // A single wake-up for the next decision is armed.
    bool isWaiting() const { return m_wake.isActive(); }

    // Runs one frame of dt seconds now (tests, tools), then goes on as usual.
    void advance(double dt);
    // The developer overlay (the standalone program's keyboard toggle).
    void setTestNodeVisible(bool visible);
    bool isTestNodeVisible() const;

Q_SIGNALS:
    // The scene's document has loaded; the embedding page posts its pets on every load.
    void loaded();
    // The garden is laid out; the pets follow once it has been painted.
    void sceneStarted();
    void petsSpawned();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class Driver;
    void startScene();
    void spawnPets();
    void fit();
    void frame();
    void schedule();
    void refreshAccessibleText();

    Options m_options;
    PetHandOff m_gate;
    bool m_startQueued = false;
    HabitatScene* m_scene = nullptr;
    std::unique_ptr<habitat::DBManager> m_db;
    bool m_spawnQueued = false;
    bool m_spawned = false;
    bool m_inFrame = false;
    Driver* m_driver;
    QTimer m_wake;
    QElapsedTimer m_clock;
    QPointer<QWidget> m_watchedWindow;
};

} // namespace rz
