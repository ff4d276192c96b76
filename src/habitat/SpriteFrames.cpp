#include "habitat/SpriteFrames.h"

#include "habitat/HabitatJson.h"
#include "habitat/HabitatSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace rz {

namespace {

constexpr int kMaxFramesPerAnimation = 1024;

double positiveOr(const Json& value, double fallback) {
    if (!value.is_number())
        return fallback;
    const double d = value.get<double>();
    return std::isfinite(d) && d > 0 ? d : fallback;
}

QString framePicturePath(const QString& text, const QString& baseDir) {
    if (text.startsWith(QStringLiteral("res://")))
        return habitatResourceFile(text);
    if (QDir::isAbsolutePath(text))
        return text;
    if (text.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QString();
    return baseDir + QLatin1Char('/') + text;
}

SpriteAnimation readAnimation(const QString& name, const Json& data, const QString& baseDir) {
    SpriteAnimation animation;
    animation.name = name;
    if (!data.is_object())
        return animation;
    if (auto it = data.find("speed"); it != data.end())
        animation.speed = positiveOr(*it, 5.0);
    else if (auto fps = data.find("fps"); fps != data.end())
        animation.speed = positiveOr(*fps, 5.0);
    if (auto it = data.find("loop"); it != data.end() && it->is_boolean())
        animation.loop = it->get<bool>();
    const auto frames = data.find("frames");
    if (frames == data.end() || !frames->is_array())
        return animation;
    const auto durations = data.find("durations");
    const bool haveDurations = durations != data.end() && durations->is_array();
    int i = 0;
    for (const Json& entry : *frames) {
        if (i >= kMaxFramesPerAnimation)
            break;
        SpriteFrame frame;
        QString picture;
        if (entry.is_string()) {
            picture = jsonToText(entry);
        } else if (entry.is_object()) {
            for (const char* key : {"image", "texture", "path"}) {
                if (auto it = entry.find(key); it != entry.end() && it->is_string()) {
                    picture = jsonToText(*it);
                    break;
                }
            }
            if (auto it = entry.find("duration"); it != entry.end())
                frame.duration = positiveOr(*it, 1.0);
        }
        if (haveDurations && static_cast<size_t>(i) < durations->size())
            frame.duration = positiveOr((*durations)[static_cast<size_t>(i)], frame.duration);
        // The picture itself is decoded later, together with the others (decodeFrames).
        frame.image_path = framePicturePath(picture, baseDir);
        animation.frames.push_back(std::move(frame));
        ++i;
    }
    return animation;
}

} // namespace

const SpriteAnimation* SpriteFrames::animation(const QString& name) const {
    for (const SpriteAnimation& a : animations)
        if (a.name == name)
            return &a;
    return nullptr;
}

QStringList SpriteFrames::animation_names() const {
    QStringList names;
    for (const SpriteAnimation& a : animations)
        names << a.name;
    return names;
}

namespace {

// Decodes every frame's picture, spread over the processor's cores: a species at one stage has about a
// hundred frames, and decoding them one after another is most of the time a garden takes to show its pets.
void decodeFrames(SpriteFrames& frames) {
    std::vector<SpriteFrame*> pending;
    for (SpriteAnimation& animation : frames.animations)
        for (SpriteFrame& frame : animation.frames)
            if (!frame.image_path.isEmpty())
                pending.push_back(&frame);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < pending.size(); i = next++)
            pending[i]->image.load(pending[i]->image_path);
    };
    const unsigned helpers = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), 4) - 1;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < helpers && t + 1 < pending.size(); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace

std::shared_ptr<const SpriteFrames> SpriteFrames::load_file(const QString& path, QString* error) {
    const QString file = habitatResourceFile(path);
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1").arg(path);
        return nullptr;
    }
    QString parseError;
    const std::optional<Json> data = parseJson(f.readAll(), &parseError);
    if (!data || !data->is_object()) {
        if (error)
            *error = data ? QStringLiteral("not a frames resource") : parseError;
        return nullptr;
    }
    const QString baseDir = QFileInfo(file).absolutePath();
    auto frames = std::make_shared<SpriteFrames>();
    const auto list = data->find("animations");
    if (list != data->end() && list->is_array()) {
        for (const Json& entry : *list) {
            if (!entry.is_object())
                continue;
            const auto name = entry.find("name");
            if (name == entry.end() || !name->is_string())
                continue;
            frames->animations.push_back(readAnimation(jsonToText(*name), entry, baseDir));
        }
    } else if (list != data->end() && list->is_object()) {
        for (const auto& [name, entry] : list->items())
            frames->animations.push_back(readAnimation(QString::fromStdString(name), entry, baseDir));
    }
    if (frames->animations.empty()) {
        if (error)
            *error = QStringLiteral("no animations");
        return nullptr;
    }
    decodeFrames(*frames);
    return frames;
}

std::shared_ptr<const SpriteFrames> SpriteFrames::load(const QString& resource_path) {
    static QHash<QString, std::shared_ptr<const SpriteFrames>> cache;
    if (const auto it = cache.constFind(resource_path); it != cache.cend())
        return *it;
    auto frames = load_file(resource_path);
    if (frames)
        cache.insert(resource_path, frames);
    return frames;
}

void advance_animation(const SpriteAnimation& animation, AnimationCursor& cursor, double dt) {
    const int count = static_cast<int>(animation.frames.size());
    if (count == 0 || cursor.finished || !(dt > 0) || !(animation.speed > 0))
        return;
    cursor.frame = std::clamp(cursor.frame, 0, count - 1);
    cursor.elapsed += dt;
    // Bounded so that a huge step (a stalled frame) cannot spin here.
    for (int guard = 0; guard < 10000; ++guard) {
        const double frameTime =
            animation.frames[static_cast<size_t>(cursor.frame)].duration / animation.speed;
        if (cursor.elapsed < frameTime)
            return;
        cursor.elapsed -= frameTime;
        if (cursor.frame + 1 < count) {
            ++cursor.frame;
        } else if (animation.loop) {
            cursor.frame = 0;
        } else {
            cursor.finished = true;
            cursor.elapsed = 0;
            return;
        }
    }
    cursor.elapsed = 0;
}

} // namespace rz
