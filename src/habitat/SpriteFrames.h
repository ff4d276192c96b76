#pragma once

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace rz {

// The drawn part of one picture.
struct TextureBounds {
    QPointF texture_size;
    double center_x = 0;
    double bottom_y = 0;
    double top_y = 0;
    double ground_width = 0;
};

inline constexpr double TEXTURE_ALPHA_THRESHOLD = 0.02;
// Measures the drawn part (opacity above the threshold); none when nothing is drawn.
std::optional<TextureBounds> measure_texture_bounds(const QImage& picture);

// A frame's picture. Read from a file it is kept as the file's bytes (a few per cent of its pixels) and
// decoded only when it is drawn at a new size, its drawn part measured once as it is read; a species at
// one stage has about a hundred frames, which decoded would weigh tens of megabytes. Made in memory, it
// is kept as it is. Copies share one picture.
class FramePicture {
public:
    FramePicture() = default;
    FramePicture(QImage image); // NOLINT: a picture made in memory stands for itself
    // Reads, checks and measures a picture file; a null picture when it cannot be read.
    static FramePicture read(const QString& file);

    bool isNull() const { return !m_encoded && m_image.isNull(); }
    QSize size() const;
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    // The pixels, decoded anew for a picture read from a file.
    QImage image() const;
    // Stays the same for the picture's life and differs between pictures: the key of its scaled copies.
    quint64 key() const;
    std::optional<TextureBounds> bounds() const;

private:
    struct Encoded;
    std::shared_ptr<const Encoded> m_encoded;
    QImage m_image;
};

struct SpriteFrame {
    QString image_path;    // the file the picture was read from; empty for pictures made in memory
    FramePicture picture;  // null when the picture could not be read
    double duration = 1.0; // relative duration; the frame shows for duration / speed seconds
};

struct SpriteAnimation {
    QString name;
    std::vector<SpriteFrame> frames;
    bool loop = true;
    double speed = 5.0; // frames per second
};

// A frames resource: named animations of picture frames, in the order the resource lists them.
//
// Our JSON format (readers are tolerant, unknown members are ignored):
//   {"animations": [{"name": "left-down-idle", "speed": 5, "loop": true,
//                    "frames": ["left-down-idle-0.png", …], "durations": [1.0, …]}, …]}
// "animations" may also be an object keyed by name; a frame may also be an object
// {"image"|"texture"|"path": …, "duration": …}. Picture paths are relative to the resource's folder
// unless they are "res://" paths or absolute.
class SpriteFrames {
public:
    std::vector<SpriteAnimation> animations;

    bool has_animation(const QString& name) const { return animation(name) != nullptr; }
    const SpriteAnimation* animation(const QString& name) const;
    QStringList animation_names() const;

    // Reads a resource file (resource path or file path); nullptr and an error text when it cannot be
    // read or holds no usable animation. Pictures that fail to load stay null frames.
    static std::shared_ptr<const SpriteFrames> load_file(const QString& path, QString* error = nullptr);
    // load_file through a process-wide cache, as resources are shared by every unit of the scene.
    static std::shared_ptr<const SpriteFrames> load(const QString& resource_path);
    // Forgets the cached resources no unit holds any more (the scene has gone).
    static void release_unused();
};

// Where playback of one animation stands.
struct AnimationCursor {
    int frame = 0;
    double elapsed = 0.0; // seconds into the current frame
    bool finished = false;
};

// Moves the cursor on by dt seconds: looping animations wrap, the others stop on their last frame.
void advance_animation(const SpriteAnimation& animation, AnimationCursor& cursor, double dt);

} // namespace rz
