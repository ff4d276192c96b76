#pragma once

#include "habitat/PetAiProfile.h"
#include "habitat/SpriteFrames.h"

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QImage>
#include <QPolygonF>
#include <QString>

namespace rz {

class GridMapData;
class UnitController;

// The name of a scene node ("Units", "MapTopFence", "IDLabel"…), kept on its item.
inline constexpr int kNodeNameKey = 0;
QString nodeName(const QGraphicsItem* item);
void setNodeName(QGraphicsItem* item, const QString& name);

// The habitat's text face: the installed Noto Sans CJK SC when present, else the bundled one.
QString habitatFontFamily();
// The families the pets' names are drawn from, first to last; empty: the habitat's face alone. An
// application that already draws its texts from a cut of the same face passes it first, so the garden
// loads no second copy of a large face for a few names.
void setLabelFontFamilies(const QStringList& families);

// Draws a picture centred on a point of the item, pre-scaled to the device pixels it covers and placed
// on whole device pixels, so that downscaled art stays smooth and repainting is a plain copy. The scaled
// copies are shared by every item showing the same picture at the same size.
void drawPicture(QPainter* painter, const FramePicture& picture, QPointF centre);
// Makes the allocator map every large block (a decoded picture) apart and give free heap tops back at
// once, for the rest of the process. Otherwise each large block freed raises both thresholds, and the
// pictures decoded next, on the reading threads too, land in heaps that keep their pages after the
// garden has gone.
void keepPicturesOutOfHeaps();
// Lets go of the scaled copies and of the frames no unit holds any more: the garden has been left.
void releaseHabitatPictures();

// A still picture centred on its position plus an offset (before the item's scale).
class PictureItem : public QGraphicsItem {
public:
    explicit PictureItem(FramePicture picture = {}, QPointF offset = {}, QGraphicsItem* parent = nullptr);
    void setImage(const FramePicture& picture);
    const FramePicture& picture() const { return m_picture; }
    QImage image() const { return m_picture.image(); }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    FramePicture m_picture;
    QPointF m_offset;
};

// An empty node that only groups and orders its children.
class GroupItem : public QGraphicsItem {
public:
    explicit GroupItem(const QString& name, QGraphicsItem* parent = nullptr);
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

// The soft elliptic shadow under a pet.
class ShadowItem : public QGraphicsItem {
public:
    explicit ShadowItem(QGraphicsItem* parent = nullptr);
    void setGeometry(QPointF size, QPointF offset);
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    QPointF m_size{-1, -1};
    QPointF m_offset;
    QPolygonF m_polygon;
    QRectF m_bounds;
};

// Three rising "z" glyphs.
class SleepEffectItem : public QGraphicsItem {
public:
    explicit SleepEffectItem(QGraphicsItem* parent = nullptr);
    void setClock(double t);
    double clock() const { return m_t; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    double m_t = 0.0;
};

// The selection ring; the habitat keeps it hidden, but its mode and flag follow the unit.
class SelectionRingItem : public QGraphicsItem {
public:
    explicit SelectionRingItem(QGraphicsItem* parent = nullptr);
    void setLook(UnitState mode, bool selected);
    UnitState mode() const { return m_mode; }
    bool isSelected() const { return m_selected; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    UnitState m_mode = UnitState::IDLE;
    bool m_selected = false;
};

// A pet's two-line name label: the last line's baseline on the item's position, each line centred
// over x = 0.
class WorldLabelItem : public QGraphicsItem {
public:
    static constexpr double WIDTH = 100.0;
    // The cream halo around the letters.
    static inline const QColor HALO{255, 250, 240};
    explicit WorldLabelItem(QGraphicsItem* parent = nullptr);
    void setText(const QString& text);
    void setColor(const QColor& color);
    const QString& text() const { return m_text; }
    const QColor& color() const { return m_color; }
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    void layout();
    QString m_text;
    QColor m_color{0xFF, 0xFF, 0xFF};
    QFont m_font;
    QRectF m_bounds;
};

// One unit as drawn: root at the unit's position, ordered by its y among the props and other units;
// `VisualRoot` holds the shadow, the sprite, the egg picture and the sleep effect in that order. The
// label lives in the scene's label layer, in front of every pet and prop.
class UnitItem : public QGraphicsItem {
public:
    UnitItem(const UnitController& unit, QGraphicsItem* labelLayer, QGraphicsItem* parent = nullptr);
    ~UnitItem() override;

    // Takes over what the unit's visual record says now; repaints only what changed.
    void sync();
    const UnitController& unit() const { return m_unit; }
    // The frame picture the sprite shows now (null when none).
    QImage spriteImage() const { return m_sprite->image(); }

    QGraphicsItem* visualRoot() const { return m_visualRoot; }
    ShadowItem* shadow() const { return m_shadow; }
    PictureItem* sprite() const { return m_sprite; }
    PictureItem* egg() const { return m_egg; }
    SleepEffectItem* sleepEffect() const { return m_sleep; }
    SelectionRingItem* ring() const { return m_ring; }
    WorldLabelItem* label() const { return m_label; }

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    const UnitController& m_unit;
    GroupItem* m_visualRoot;
    ShadowItem* m_shadow;
    PictureItem* m_sprite;
    PictureItem* m_egg;
    SleepEffectItem* m_sleep;
    SelectionRingItem* m_ring;
    WorldLabelItem* m_label;
};

// The developer overlay: blocked cells, cell centres and cell names over the whole grid.
class TestNodeItem : public QGraphicsItem {
public:
    explicit TestNodeItem(const GridMapData& grid, QGraphicsItem* parent = nullptr);
    void setShowBlocked(bool on);
    void setShowDots(bool on);
    void setShowText(bool on);
    bool showBlocked() const { return m_blocked; }
    bool showDots() const { return m_dots; }
    bool showText() const { return m_text; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    const GridMapData& m_grid;
    bool m_blocked = true;
    bool m_dots = true;
    bool m_text = true;
};

} // namespace rz
