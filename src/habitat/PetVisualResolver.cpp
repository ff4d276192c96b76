/*
 * Works out which resources show a pet and where its picture, shadow and label go. visual_metrics
 * ties the parts together: it takes scale and shifts from the species catalogue, measures the
 * loaded frames, and adds the label position last, because that depends on the rest. A resource
 * that does not exist is replaced by a default path, and frames that cannot be loaded or measured
 * by default metrics. The metrics cache is a plain static without a lock, so calls must not
 * overlap on several threads.
 */
#include "habitat/PetVisualResolver.h"

#include "domain/SpeciesCatalog.h"
#include "habitat/HabitatSupport.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace rz {

namespace {

// The result indexes the per-stage arrays of HabitatLook, so the order of the names must match
// theirs. The match is exact; the text is not trimmed.
int stageColumn(const QString& stage) {
    static const char* const stages[] = {"egg", "stage1", "stage2", "stage3"};
    for (int i = 0; i < 4; ++i)
        if (stage == QLatin1String(stages[i]))
            return i;
    return -1;
}

// The catalogue's look of a species at a stage, or null for an unknown species or stage.
const HabitatLook* lookOf(const QString& species, const QString& stage, int& column) {
    // column is written even when the result is null and may then be -1, so callers use it only
    // after testing the pointer.
    column = stageColumn(stage);
    const Species* entry = findSpecies(species);
    return column >= 0 && entry && entry->habitat ? &*entry->habitat : nullptr;
}

QString frameResourcePath(const QString& species, const QString& stage) {
    return QStringLiteral("res://animations/%1-%2-frames.json").arg(species, stage);
}

} // namespace

bool PetVisualResolver::resource_exists(const QString& path) {
    const QString file = habitatResourceFile(path);
    return !file.isEmpty() && QFileInfo(file).isFile();
}

// Only a blank name is replaced. An unknown one passes through and meets its fallback when its
// resource is not found.
QString PetVisualResolver::normalize_species(const QString& species) {
    const QString trimmed = species.trimmed();
    return trimmed.isEmpty() ? QString::fromLatin1(DEFAULT_SPECIES) : trimmed;
}

QString PetVisualResolver::egg_texture_path(const QString& species) {
    const QString path =
        QStringLiteral("res://assets/sprites/eggs/%1/egg.png").arg(normalize_species(species));
    return resource_exists(path) ? path : QString::fromLatin1(DEFAULT_EGG_TEXTURE);
}

QString PetVisualResolver::frames_path(const QString& species, const QString& stage) {
    const QString s = stage.trimmed();
    // Eggs have no frames resource of their own, so they and a blank stage get the default without
    // a lookup.
    if (s.isEmpty() || is_egg_stage(s))
        return QString::fromLatin1(DEFAULT_FRAMES);
    const QString path = frameResourcePath(normalize_species(species), s);
    return resource_exists(path) ? path : QString::fromLatin1(DEFAULT_FRAMES);
}

QPointF PetVisualResolver::sprite_scale(const QString& species, const QString& stage) {
    int column = 0;
    if (const HabitatLook* look = lookOf(species, stage, column))
        return {look->spriteScale[column], look->spriteScale[column]};
    return {0.4, 0.4};
}

QPointF PetVisualResolver::shadow_position_offset(const QString& species, const QString& stage) {
    int column = 0;
    const HabitatLook* look = lookOf(species, stage, column);
    return look ? look->shadowOffset[column] : QPointF(0, 0);
}

QPointF PetVisualResolver::sprite_position_offset(const QString& species, const QString& stage) {
    int column = 0;
    const HabitatLook* look = lookOf(species, stage, column);
    return look ? look->spriteOffset[column] : QPointF(0, 0);
}

VisualMetrics PetVisualResolver::visual_metrics(const QString& species, const QString& stage) {
    static QHash<QString, VisualMetrics> cache;
    const QPointF scale = sprite_scale(species, stage);
    const QPointF spo = sprite_position_offset(species, stage);
    const auto finish = [&](VisualMetrics metrics) {
        metrics.sprite_position_offset = spo;
        metrics.shadow_position_offset = shadow_position_offset(species, stage);
        // The label is computed again here because the metrics were built with a zero species
        // shift, and the label has to move with the picture.
        metrics.label_offset = label_offset(metrics, spo, scale);
        return metrics;
    };
    if (is_egg_stage(stage))
        return finish(default_metrics(scale));
    const QString key = normalize_species(species) + QLatin1Char(':') + stage;
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    const std::shared_ptr<const SpriteFrames> frames = SpriteFrames::load(frames_path(species, stage));
    // Default metrics used for frames that failed to load are cached too, so that species and
    // stage is not tried again.
    VisualMetrics metrics = finish(frames ? metrics_from_frames(*frames, scale) : default_metrics(scale));
    cache.insert(key, metrics);
    return metrics;
}

std::optional<TextureBounds> PetVisualResolver::texture_bounds(const QImage& picture) {
    return measure_texture_bounds(picture);
}

// One placement serves all frames: centre and foot row are averaged, while the highest top and the
// widest base are kept. Frames with nothing drawn are left out. The last measured size stands for
// all, so the frames of a resource need to share one size.
VisualMetrics PetVisualResolver::metrics_from_frames(const SpriteFrames& frames, QPointF s) {
    double sumCx = 0, sumBy = 0, top = 0, gw = 0;
    QPointF ts;
    int measured = 0;
    for (const SpriteAnimation& animation : frames.animations) {
        for (const SpriteFrame& frame : animation.frames) {
            const std::optional<TextureBounds> b = frame.picture.bounds();
            if (!b)
                continue;
            sumCx += b->center_x;
            sumBy += b->bottom_y;
            top = measured == 0 ? b->top_y : std::min(top, b->top_y);
            gw = measured == 0 ? b->ground_width : std::max(gw, b->ground_width);
            ts = b->texture_size;
            ++measured;
        }
    }
    if (measured == 0)
        return default_metrics(s);
    const double cx = sumCx / measured;
    const double by = sumBy / measured;
    VisualMetrics m;
    // Moves the picture's centre so that the foot row lands at GROUND_OFFSET. For a 256 pixel
    // picture at scale 0.4 with centre 128 and foot 236, this gives x = 0 and y = 51.2 - 94.4 + 18
    // = -25.2.
    m.sprite_offset =
        QPointF(ts.x() * s.x() * 0.5 - cx * s.x(), ts.y() * s.y() * 0.5 - by * s.y() + GROUND_OFFSET);
    // A base of 200 pixels at scale 0.4 gives a shadow 72 by 17.28; one of 50 is raised to 36 wide
    // and 10 high.
    const double width = std::max(36.0, gw * s.x() * 0.9);
    m.shadow_size = QPointF(width, std::clamp(width * 0.24, 10.0, 28.0));
    m.shadow_offset = QPointF(0, GROUND_OFFSET);
    m.content_top_y = top;
    m.texture_size = ts;
    m.label_offset = label_offset(m, QPointF(0, 0), s);
    return m;
}

// The same formulas as for measured frames, with 128 as the centre column, 236 as the foot row and
// 0 as the top.
VisualMetrics PetVisualResolver::default_metrics(QPointF s) {
    constexpr double size = DEFAULT_TEXTURE_SIZE;
    VisualMetrics m;
    m.sprite_offset =
        QPointF(size * s.x() * 0.5 - 128 * s.x(), size * s.y() * 0.5 - 236 * s.y() + GROUND_OFFSET);
    const double width = DEFAULT_SHADOW_WIDTH * s.x();
    m.shadow_size = QPointF(width, std::clamp(width * 0.24, 10.0, 28.0));
    m.shadow_offset = QPointF(0, GROUND_OFFSET);
    m.content_top_y = 0;
    m.texture_size = QPointF(size, size);
    m.label_offset = label_offset(m, QPointF(0, 0), s);
    return m;
}

QPointF PetVisualResolver::label_offset(const VisualMetrics& m, QPointF spo, QPointF s) {
    // The offset names the picture's centre, so half the scaled height is taken off to reach its
    // upper edge. With y = -25.2, scale 0.4, size 256 and top 0, that is -76.4, and the label sits
    // at -88.4.
    const double top =
        m.sprite_offset.y() + spo.y() + m.content_top_y * s.y() - m.texture_size.y() * s.y() * 0.5;
    return {m.sprite_offset.x() + spo.x(), top - LABEL_GAP};
}

} // namespace rz
