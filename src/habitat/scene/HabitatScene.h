#pragma once

#include "habitat/GridMapData.h"
#include "habitat/UnitManager.h"

#include <QGraphicsScene>
#include <QImage>
#include <memory>
#include <vector>

namespace rz {

namespace habitat {
class IDataStore;
}
class Random;
class TestNodeItem;
class PictureItem;
class UnitItem;

// The habitat's main scene drawn on Qt's scene graph: the grid, the garden pictures, the `Units`
// container (props and pets ordered by y), a label layer in front of it, the unit manager and the
// hidden developer overlay. The rules decide; the items only show the units' visual records.
class HabitatScene : public QGraphicsScene {
    Q_OBJECT
public:
    static constexpr double DESIGN_WIDTH = 1920.0;
    static constexpr double DESIGN_HEIGHT = 1080.0;

    explicit HabitatScene(Random* random = nullptr, QObject* parent = nullptr);
    ~HabitatScene() override;

    // Starts the grid and lays out the garden; the pets follow with spawn().
    void build();
    // Reads the pets and places one unit per pet.
    void spawn(habitat::IDataStore& store);

    // One frame: behaviour, animation clocks, then the items take over what changed.
    void step(double dt);
    // A left-button press at a world position.
    void press(QPointF world);

    // Whether the next frame changes a pixel: a pet walks, an animation of several frames plays, or a
    // sleep effect rises.
    bool animating() const;
    // Seconds until some unit decides what to do next (infinite when none will on its own).
    double secondsUntilDecision() const;

    GridMapData& grid() { return m_grid; }
    UnitManager& unitManager() { return *m_manager; }
    const std::vector<UnitItem*>& unitItems() const { return m_unitItems; }
    UnitItem* itemFor(const UnitController& unit) const;
    // A node by name: "GeminiMap2", "Grass", "Units", "MapTopShitou", "MapTopFence", "Labels", "TestNode".
    QGraphicsItem* node(const QString& name) const;
    TestNodeItem* testNode() const { return m_testNode; }

    // The ground: the garden picture and the grass, below every unit and never changing. Their nodes
    // paint nothing in a frame; a view paints them here once per size, into its cached background.
    void paintGround(QPainter* painter) const;
    // What lies around the design space where a window of another shape shows more than it: the
    // meadow going on, with trees along it, never over the design space itself. Painted with the
    // ground, once per size. With the garden's edge colours (edgeBlend of a built scene), the garden
    // fades into the meadow instead of ending in a straight line.
    struct EdgeBlend {
        // Where the garden picture lies in design space (it overhangs or falls short of the design
        // space's edges by a pixel or two).
        QRectF picture;
        // Each edge's colours along it (blurred), faded out away from the garden: top, bottom, left, right.
        QImage top, bottom, left, right;
    };
    static void paintSurroundings(QPainter* painter, const QRectF& rect, const EdgeBlend* blend = nullptr);
    const EdgeBlend& edgeBlend() const { return m_edgeBlend; }

    // Every pet's label is drawn this much larger than its design size (at least 1), so that it stays
    // readable where the garden is shown small; each label grows upwards from its baseline.
    void setLabelScale(double scale);
    double labelScale() const { return m_labelScale; }

private:
    void syncItems();

    GridMapData m_grid;
    std::unique_ptr<UnitManager> m_manager;
    QGraphicsItem* m_units = nullptr;
    QGraphicsItem* m_labels = nullptr;
    TestNodeItem* m_testNode = nullptr;
    std::vector<UnitItem*> m_unitItems;
    std::vector<PictureItem*> m_ground;
    EdgeBlend m_edgeBlend;
    double m_labelScale = 1.0;
};

} // namespace rz
