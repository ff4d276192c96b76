#pragma once

#include "habitat/SpriteFrames.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <optional>

namespace rz {

// How a pet's pictures are placed around the unit's origin (the centre of its cell).
struct VisualMetrics {
    QPointF sprite_offset;          // centre of the picture, so that its drawn part stands on the foot line
    QPointF sprite_position_offset; // extra shift of the picture for a species and stage
    QPointF label_offset;           // position of the name label
    QPointF shadow_size{72, 18};
    QPointF shadow_offset{0, 18};   // centre of the shadow ellipse within the shadow node
    QPointF shadow_position_offset; // position of the shadow node
    QPointF texture_size{256, 256};
    double content_top_y = 0.0; // topmost drawn row of all frames, in picture pixels

    bool operator==(const VisualMetrics&) const = default;
};

// Turns a species and stage into resource paths, a scale and placement metrics.
class PetVisualResolver {
public:
    PetVisualResolver() = delete;

    static constexpr const char* DEFAULT_SPECIES = "fireChicken";
    static constexpr const char* DEFAULT_EGG_TEXTURE = "res://assets/sprites/eggs/fireChicken/egg.png";
    // Frames resources are our JSON format, hence the .json name.
    static constexpr const char* DEFAULT_FRAMES = "res://animations/fireChicken-stage1-frames.json";
    static constexpr double GROUND_OFFSET = 18.0;
    static constexpr double DEFAULT_TEXTURE_SIZE = 256.0;
    static constexpr double ALPHA_THRESHOLD = TEXTURE_ALPHA_THRESHOLD;
    static constexpr double DEFAULT_SHADOW_WIDTH = 120.0;
    static constexpr double LABEL_GAP = 12.0;

    static bool is_egg_stage(const QString& stage) { return stage == QLatin1String("egg"); }
    static QString normalize_species(const QString& species);
    static QString egg_texture_path(const QString& species);
    static QString frames_path(const QString& species, const QString& stage);
    static QPointF sprite_scale(const QString& species, const QString& stage);
    static QPointF shadow_position_offset(const QString& species, const QString& stage);
    static QPointF sprite_position_offset(const QString& species, const QString& stage);

    // Metrics for a species and stage, measured once per species and stage from its frames and shared
    // by every unit; eggs are computed without pictures and not cached.
    static VisualMetrics visual_metrics(const QString& species, const QString& stage);
    static VisualMetrics metrics_from_frames(const SpriteFrames& frames, QPointF scale);
    static std::optional<TextureBounds> texture_bounds(const QImage& picture);
    static VisualMetrics default_metrics(QPointF scale);
    static QPointF label_offset(const VisualMetrics& metrics, QPointF sprite_position_offset, QPointF scale);

    // Whether a resource exists at a resource path (a frames resource or a picture).
    static bool resource_exists(const QString& path);
};

} // namespace rz
