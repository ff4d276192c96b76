#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace rz {

struct SpriteFrame {
    QString image_path;    // the file the picture was read from; empty for pictures made in memory
    QImage image;          // null when the picture could not be read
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
