/*
 * Draws the garden as graphics items: pictures, shadows, sleep glyphs, rings, name labels and the
 * developer grid. UnitItem::sync copies a unit's visual record into its child items, and their
 * setters compare it with what they hold, so an unchanged value asks for no repaint. Pictures are
 * painted through drawPicture, which takes scaled copies from one cache shared by every item. That
 * cache, the label families and the glyph table are plain statics without a lock, so all of this
 * belongs to the GUI thread. Label families have to be set before the labels are built, because a
 * label takes its font in its constructor.
 */
#include "habitat/scene/SceneItems.h"

#include "habitat/GridMapData.h"
#include "habitat/HabitatDrawing.h"
#include "habitat/HabitatSupport.h"
#include "habitat/UnitController.h"

#include <QCache>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStaticText>
#include <QVariant>
#include <cmath>
#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace rz {

namespace {

constexpr const char* kLabelFontResource = "res://assets/fonts/NotoSansCJKsc-Regular.otf";
constexpr const char* kLabelFontFamily = "Noto Sans CJK SC";
// Pictures land on whole device pixels, up to half a pixel from their exact place: item bounds keep a
// margin for that.
constexpr double kPictureMargin = 12.0;
// Scaled copies of the pictures in sight (a pet's frames are a few dozen KiB each); the ground's pictures
// are larger than the largest kept here.
constexpr int kPictureCacheKiB = 32 * 1024;
// At four bytes a pixel this is a picture of 512 x 512, which is itself still kept.
constexpr qint64 kLargestCachedKiB = 1024;

// The size is part of the key because one picture may be wanted at several sizes, after a resize
// for instance. Copies at a former size are not removed; they age out as the cache fills.
struct ScaledKey {
    quint64 image;
    int width;
    int height;
    friend bool operator==(const ScaledKey&, const ScaledKey&) = default;
};

// Hashes the same three fields that equality compares, so equal keys meet in one bucket. It stands
// in the key's own namespace, where QCache finds it by argument lookup.
size_t qHash(const ScaledKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.image, key.width, key.height);
}

// The limit is in KiB, so every insert has to give its cost in KiB too. The cache owns its pixmaps
// and drops the least recently used ones when the limit is passed.
QCache<ScaledKey, QPixmap>& scaledCache() {
    static QCache<ScaledKey, QPixmap> cache(kPictureCacheKiB);
    return cache;
}

// Returns by value: a QPixmap shares its data, so the caller's copy stays valid even if the cache
// drops the entry later.
QPixmap scaledPixmap(const FramePicture& picture, QSize pixels) {
    QCache<ScaledKey, QPixmap>& cache = scaledCache();
    const ScaledKey key{picture.key(), pixels.width(), pixels.height()};
    if (const QPixmap* hit = cache.object(key))
        return *hit;
    QImage image = picture.image();
    // Smooth scaling works on premultiplied pixels anyway; the result is handed over, not copied, so
    // that a garden-sized picture exists once at a time.
    if (pixels != image.size())
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // Widened to 64 bits before multiplying, so a large size cannot overflow. 200 x 150 pixels
    // cost 117 KiB; 10 x 10 would round down to 0 and is counted as 1, so that small pictures also
    // fill the cache.
    const qint64 cost = std::max<qint64>(1, qint64(pixels.width()) * pixels.height() * 4 / 1024);
    // The ground's pictures are drawn once per size into the view's own background cache: a second
    // copy here would only double them.
    if (cost <= kLargestCachedKiB)
        cache.insert(key, new QPixmap(pixmap), cost);
    return pixmap;
}

// Qt accepts only pixel sizes above zero, hence the lower limit of 1.
QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(std::max(1, pixels));
    return font;
}

QStringList& labelFamilies() {
    static QStringList families;
    return families;
}

QFont labelFont() {
    QFont font = pixelFont(habitatFontFamily(), UnitVisuals::LABEL_FONT_SIZE);
    if (!labelFamilies().isEmpty())
        font.setFamilies(labelFamilies());
    return font;
}

} // namespace

// A null item and an item never named both give an empty string.
QString nodeName(const QGraphicsItem* item) {
    return item ? item->data(kNodeNameKey).toString() : QString();
}

void setNodeName(QGraphicsItem* item, const QString& name) {
    item->setData(kNodeNameKey, name);
}

// Worked out once, on the first call, and kept for the process: the installed family, else the
// bundled file, else the application's own font when that file yields no family. It needs a
// running QGuiApplication.
QString habitatFontFamily() {
    static const QString family = [] {
        if (QFontDatabase::families().contains(QLatin1String(kLabelFontFamily)))
            return QString::fromLatin1(kLabelFontFamily);
        const int id =
            QFontDatabase::addApplicationFont(habitatResourceFile(QLatin1String(kLabelFontResource)));
        const QStringList loaded = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return loaded.isEmpty() ? QGuiApplication::font().family() : loaded.first();
    }();
    return family;
}

// The order matters: the copies and frames are freed first, since the trim at the end can only
// give back memory that is already free.
void releaseHabitatPictures() {
    scaledCache().clear();
    SpriteFrames::release_unused();
#ifdef __GLIBC__
    // What the garden freed would stay with the allocator for reuse; the garden may not come back for
    // hours, so its pages go back to the system now.
    malloc_trim(0);
#endif
}

// Setting these values by hand also switches off glibc's own adjustment of them. Blocks already
// allocated stay where they are, so this has to run before the first pictures are decoded.
void keepPicturesOutOfHeaps() {
#ifdef __GLIBC__
    // The allocator's own starting values, fixed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

void setLabelFontFamilies(const QStringList& families) {
    labelFamilies() = families;
}

void drawPicture(QPainter* painter, const FramePicture& picture, QPointF centre) {
    if (picture.isNull())
        return;
    const QRectF local(centre.x() - picture.width() / 2.0, centre.y() - picture.height() / 2.0,
                       picture.width(), picture.height());
    const QTransform t = painter->worldTransform();
    // A scaled copy only fits an upright picture. A rotated, sheared or mirrored one, such as a
    // sprite scaled by (-1, 1), is drawn from the full image with the painter's own smooth
    // scaling, uncached.
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0) {
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(local, picture.image());
        painter->restore();
        return;
    }
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QRectF device = t.mapRect(local);
    // Counted in physical pixels: a 100 x 80 picture at scale 0.5 covers 50 x 40 units, which is
    // 100 x 80 pixels at a pixel ratio of 2.
    const QSize pixels(qRound(device.width() * dpr), qRound(device.height() * dpr));
    // A side under half a pixel rounds to zero; there is nothing to show or to scale then.
    if (pixels.isEmpty())
        return;
    QPixmap pixmap = scaledPixmap(picture, pixels);
    // Set on the local copy only. It makes the pixmap measure its logical size again, 50 x 40 in
    // the example above.
    pixmap.setDevicePixelRatio(dpr);
    painter->save();
    // The copy already has its final size and the position is in device coordinates, so the
    // transform must not be applied a second time.
    painter->setWorldTransform(QTransform());
    // Rounded in physical pixels, then divided back: at a ratio of 2, x = 10.3 becomes 20.6, then
    // 21, and is drawn at 10.5.
    painter->drawPixmap(QPointF(std::round(device.x() * dpr) / dpr, std::round(device.y() * dpr) / dpr),
                        pixmap);
    painter->restore();
}

// --- PictureItem -------------------------------------------------------------------------------------

PictureItem::PictureItem(FramePicture picture, QPointF offset, QGraphicsItem* parent)
    : QGraphicsItem(parent), m_picture(std::move(picture)), m_offset(offset) {}

void PictureItem::setImage(const FramePicture& picture) {
    if (picture.key() == m_picture.key())
        return;
    // The scene must hear of new bounds before m_picture changes, while boundingRect still gives
    // the old ones. Animation frames of equal size skip this and only repaint.
    if (picture.size() != m_picture.size())
        prepareGeometryChange();
    m_picture = picture;
    update();
}

QRectF PictureItem::boundingRect() const {
    if (m_picture.isNull())
        return {};
    return QRectF(m_offset.x() - m_picture.width() / 2.0, m_offset.y() - m_picture.height() / 2.0,
                  m_picture.width(), m_picture.height())
        .adjusted(-kPictureMargin, -kPictureMargin, kPictureMargin, kPictureMargin);
}

void PictureItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    drawPicture(painter, m_picture, m_offset);
}

GroupItem::GroupItem(const QString& name, QGraphicsItem* parent) : QGraphicsItem(parent) {
    // Lets the scene skip painting this item; its children are drawn all the same.
    setFlag(ItemHasNoContents);
    setNodeName(this, name);
}

// --- ShadowItem --------------------------------------------------------------------------------------

ShadowItem::ShadowItem(QGraphicsItem* parent) : QGraphicsItem(parent) {
    setNodeName(this, QStringLiteral("shadow"));
    // The drawn shadow is kept as a pixmap, so moving a pet copies it instead of filling the
    // polygon again.
    setCacheMode(DeviceCoordinateCache);
    // The stored size starts at (-1, -1), so this first call differs from it and really builds the
    // polygon and bounds.
    setGeometry({72, 18}, {0, 18});
}

void ShadowItem::setGeometry(QPointF size, QPointF offset) {
    if (size == m_size && offset == m_offset)
        return;
    prepareGeometryChange();
    m_size = size;
    m_offset = offset;
    m_polygon = shadow_polygon(size, offset);
    // One unit more on each side leaves room for the smoothed edge.
    m_bounds = m_polygon.boundingRect().adjusted(-1, -1, 1, 1);
}

void ShadowItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (m_polygon.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgbF(0, 0, 0, float(SHADOW_OPACITY)));
    painter->drawPolygon(m_polygon);
}

// --- SleepEffectItem ---------------------------------------------------------------------------------

SleepEffectItem::SleepEffectItem(QGraphicsItem* parent) : QGraphicsItem(parent) {
    setNodeName(this, QStringLiteral("SleepEffect"));
}

// A clock that stands still causes no repaint.
void SleepEffectItem::setClock(double t) {
    if (t == m_t)
        return;
    m_t = t;
    update();
}

// The bounds are the same for every clock value, which is why setClock needs no geometry change.
QRectF SleepEffectItem::boundingRect() const {
    // Three glyphs of up to 28 px, spread 24 px to the right and rising up to 32 px.
    return {-8, -66, 64, 78};
}

void SleepEffectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // The glyph at each of its few sizes is laid out once; a frame only places and fades it.
    struct Glyph {
        QStaticText text;
        // Kept beside the text because drawing a static text with a font other than the prepared
        // one lays it out again.
        QFont font;
        qreal ascent = 0;
    };
    // Shared by all sleep effects and never emptied; it holds one entry for each font size met.
    static QHash<int, Glyph> glyphs;
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setPen(Qt::black);
    for (const SleepGlyph& glyph : sleep_glyphs(m_t)) {
        auto it = glyphs.find(glyph.font_size);
        if (it == glyphs.end()) {
            Glyph made{QStaticText(QStringLiteral("z")),
                       pixelFont(QGuiApplication::font().family(), glyph.font_size)};
            made.text.setTextFormat(Qt::PlainText);
            made.text.prepare(QTransform(), made.font);
            // drawStaticText takes the top left corner, while the glyph positions are baselines:
            // with an ascent of 20, a baseline at y = -30 is drawn from y = -50.
            made.ascent = QFontMetricsF(made.font).ascent();
            it = glyphs.insert(glyph.font_size, made);
        }
        painter->setOpacity(glyph.opacity);
        painter->setFont(it->font);
        // Placed by its baseline, as text is.
        painter->drawStaticText(glyph.position - QPointF(0, it->ascent), it->text);
    }
}

// --- SelectionRingItem -------------------------------------------------------------------------------

SelectionRingItem::SelectionRingItem(QGraphicsItem* parent) : QGraphicsItem(parent) {
    setNodeName(this, QStringLiteral("SelectionRing"));
}

void SelectionRingItem::setLook(UnitState mode, bool selected) {
    if (mode == m_mode && selected == m_selected)
        return;
    m_mode = mode;
    m_selected = selected;
    update();
}

QRectF SelectionRingItem::boundingRect() const {
    const RingLook look = ring_look(m_mode, m_selected);
    // Half the line lies outside the radius, so a whole line width leaves the other half spare:
    // radius 30 with width 4 reaches 32, and the bounds go to 34.
    const double r = look.radius + look.line_width;
    return {-r, -r, 2 * r, 2 * r};
}

void SelectionRingItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const RingLook look = ring_look(m_mode, m_selected);
    QColor color = look.color;
    color.setAlphaF(float(look.opacity));
    painter->setRenderHint(QPainter::Antialiasing);
    if (look.filled) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
    } else {
        painter->setPen(QPen(color, look.line_width));
        painter->setBrush(Qt::NoBrush);
    }
    painter->drawEllipse(QPointF(0, 0), look.radius, look.radius);
}

// --- WorldLabelItem ----------------------------------------------------------------------------------

WorldLabelItem::WorldLabelItem(QGraphicsItem* parent) : QGraphicsItem(parent), m_font(labelFont()) {
    setNodeName(this, QStringLiteral("IDLabel"));
    setCacheMode(DeviceCoordinateCache);
}

void WorldLabelItem::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    layout();
}

void WorldLabelItem::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

// Measures the lines afresh after a text change. Colour plays no part in the bounds, so setColor
// does not come here.
void WorldLabelItem::layout() {
    prepareGeometryChange();
    const QFontMetricsF metrics(m_font);
    QRectF bounds;
    for (const LabelLine& line : label_layout(m_text, UnitVisuals::LABEL_FONT_SIZE, WIDTH)) {
        // A name wider than its box widens the bounds evenly: an advance of 120 in a box of 100
        // gives -60 to 60.
        const double half = std::max(line.box_width, metrics.horizontalAdvance(line.text)) / 2;
        bounds |= QRectF(-half, line.baseline_y - metrics.ascent(), 2 * half, metrics.height());
    }
    // The halo's pen is 6 wide and reaches 3 beyond the letters; 4 leaves one more for smoothing.
    // Without any line the bounds stay empty.
    m_bounds = bounds.isNull() ? QRectF() : bounds.adjusted(-4, -4, 4, 4);
    update();
}

void WorldLabelItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QFontMetricsF metrics(m_font);
    // A soft cream halo keeps the names readable over flowers, water and other pets.
    QPainterPath outline;
    // The arguments must stay the same as in layout(), or the letters could leave the bounds
    // measured there.
    for (const LabelLine& line : label_layout(m_text, UnitVisuals::LABEL_FONT_SIZE, WIDTH)) {
        // In a box from -50 to 50, a text 60 wide starts at -30. One 120 wide starts at -60, so it
        // overhangs both sides alike.
        const double x = line.box_x + (line.box_width - metrics.horizontalAdvance(line.text)) / 2;
        outline.addText(QPointF(x, line.baseline_y), m_font, line.text);
    }
    // Opaque, so the name's contrast against it (about 12:1) never depends on what lies behind.
    painter->setPen(QPen(HALO, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    // The halo comes first because its pen also covers 3 units inside the letters, which the fill
    // then paints over. With all lines in one path, no line's halo can cover another line's
    // letters.
    painter->drawPath(outline);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    painter->drawPath(outline);
}

// --- UnitItem ----------------------------------------------------------------------------------------

UnitItem::UnitItem(const UnitController& unit, QGraphicsItem* labelLayer, QGraphicsItem* parent)
    : QGraphicsItem(parent), m_unit(unit) {
    setFlag(ItemHasNoContents);
    setNodeName(this, unit.display_name());
    m_ring = new SelectionRingItem(this);
    m_ring->setVisible(false);
    // Puts the ring above VisualRoot, which keeps the default z of 0.
    m_ring->setZValue(1);
    m_ring->setPos(0, UnitVisuals::RING_Y);
    m_ring->setTransform(QTransform::fromScale(1, UnitVisuals::RING_SCALE_Y));
    m_visualRoot = new GroupItem(QStringLiteral("VisualRoot"), this);
    // Siblings of equal z are stacked in the order they were added, so the order of creation from
    // here on is the order of drawing.
    m_shadow = new ShadowItem(m_visualRoot);
    m_sprite = new PictureItem({}, {}, m_visualRoot);
    setNodeName(m_sprite, QStringLiteral("AnimatedSprite2D"));
    m_egg = new PictureItem({}, {}, m_visualRoot);
    setNodeName(m_egg, QStringLiteral("EggSprite"));
    // Set once, as sync only moves the egg and changes its picture; the sprite's scale follows the
    // record.
    m_egg->setTransform(QTransform::fromScale(UnitVisuals::EGG_SCALE, UnitVisuals::EGG_SCALE));
    m_sleep = new SleepEffectItem(m_visualRoot);
    // Its parent is the label layer, so that layer owns it and its position is in the layer's
    // coordinates.
    m_label = new WorldLabelItem(labelLayer);
    // Comes last, since sync uses every child made above.
    sync();
}

UnitItem::~UnitItem() = default;

void UnitItem::sync() {
    const UnitVisuals& v = m_unit.visuals();
    const QPointF position = m_unit.position();
    if (position != pos()) {
        setPos(position);
        // A unit further down the scene is drawn in front: y = 300 covers y = 280. A unit starting
        // at (0, 0) skips this, and its default z of 0 is already right.
        setZValue(position.y());
    }
    // The label does not move with this item, so it gets the sum: a unit at (200, 300) with a
    // label offset of (0, -90) puts it at (200, 210). Its z is still the unit's y, 300, so labels
    // overlap in the order of their pets.
    const QPointF labelPosition = position + v.label_position;
    if (labelPosition != m_label->pos()) {
        m_label->setPos(labelPosition);
        m_label->setZValue(position.y());
    }
    m_label->setText(v.label_text);
    m_label->setColor(v.label_color);

    m_shadow->setVisible(v.shadow_visible);
    m_shadow->setPos(v.shadow_position);
    m_shadow->setGeometry(v.shadow_size, v.shadow_offset);

    m_sprite->setVisible(v.sprite_visible);
    // A hidden sprite keeps its last picture and scale and catches up in the sync that shows it
    // again.
    if (v.sprite_visible) {
        m_sprite->setPos(v.sprite_position);
        const QTransform scale = QTransform::fromScale(v.sprite_scale.x(), v.sprite_scale.y());
        if (m_sprite->transform() != scale)
            m_sprite->setTransform(scale);
        // Stays null, and the sprite draws nothing, when the unit is not playing or the animation
        // is missing or empty. The frame number is held in range: 7 in an animation of four frames
        // shows the last, 3.
        FramePicture frame;
        if (v.frames && v.playing)
            if (const SpriteAnimation* animation = v.frames->animation(v.animation);
                animation && !animation->frames.empty())
                frame = animation
                            ->frames[size_t(std::clamp(v.cursor.frame, 0, int(animation->frames.size()) - 1))]
                            .picture;
        m_sprite->setImage(frame);
    }

    m_egg->setVisible(v.egg_visible);
    if (v.egg_visible) {
        m_egg->setPos(v.egg_position);
        m_egg->setImage(v.egg_texture);
    }

    m_sleep->setVisible(v.sleep_effect_visible);
    m_sleep->setPos(v.sleep_effect_position);
    // While hidden the clock is not passed on, which spares needless updates.
    if (v.sleep_effect_visible)
        m_sleep->setClock(v.sleep_clock);

    m_ring->setLook(v.ring_mode, v.ring_selected);
}

// --- TestNodeItem ------------------------------------------------------------------------------------

TestNodeItem::TestNodeItem(const GridMapData& grid, QGraphicsItem* parent)
    : QGraphicsItem(parent), m_grid(grid) {
    setNodeName(this, QStringLiteral("TestNode"));
    // The drawn grid is kept, so a change in the grid data alone brings no repaint; the setters
    // below ask for one.
    setCacheMode(DeviceCoordinateCache);
}

void TestNodeItem::setShowBlocked(bool on) {
    m_blocked = on;
    update();
}

void TestNodeItem::setShowDots(bool on) {
    m_dots = on;
    update();
}

void TestNodeItem::setShowText(bool on) {
    m_text = on;
    update();
}

// The grid's four corner cells serve as the outermost points. The 50 units around them hold the
// widest mark, a blocked cell's circle of radius 45.
QRectF TestNodeItem::boundingRect() const {
    const QPointF top = GridMapData::cell_to_world({0, 0});
    const QPointF bottom = GridMapData::cell_to_world({GridMapData::ROWS - 1, GridMapData::COLS - 1});
    const QPointF left = GridMapData::cell_to_world({GridMapData::ROWS - 1, 0});
    const QPointF right = GridMapData::cell_to_world({0, GridMapData::COLS - 1});
    return QRectF(QPointF(left.x() - 50, top.y() - 50), QPointF(right.x() + 50, bottom.y() + 50));
}

void TestNodeItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const QFont font = pixelFont(QGuiApplication::font().family(), 16);
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    for (int row = 0; row < GridMapData::ROWS; ++row) {
        for (int col = 0; col < GridMapData::COLS; ++col) {
            const Cell cell{row, col};
            const QPointF c = GridMapData::cell_to_world(cell);
            if (m_blocked && m_grid.is_blocked(cell)) {
                // The text of the cell before leaves a white pen behind, so the shapes clear it
                // each time.
                painter->setPen(Qt::NoPen);
                painter->setBrush(QColor(214, 58, 48, 120));
                painter->drawEllipse(c, 45, 45);
            }
            if (m_dots) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(QColor(255, 255, 255, 230));
                painter->drawEllipse(c, 7, 7);
                painter->setBrush(QColor(40, 32, 28));
                painter->drawEllipse(c, 5, 5);
            }
            if (m_text) {
                // Centred in an 84 px box whose baseline lies 24 px below the centre.
                const QString text = QStringLiteral("%1,%2").arg(row).arg(col);
                // A text 40 wide starts at c.x - 42 + 22 = c.x - 20, which centres it on the cell.
                const QPointF baseline(c.x() - 42 + (84 - metrics.horizontalAdvance(text)) / 2, c.y() + 24);
                // A dark copy one unit down and to the right comes first, so the white text stays
                // readable on light ground.
                painter->setPen(QColor(0, 0, 0, 160));
                painter->drawText(baseline + QPointF(1, 1), text);
                painter->setPen(Qt::white);
                painter->drawText(baseline, text);
            }
        }
    }
}

} // namespace rz
