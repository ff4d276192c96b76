/*
 * Loads sprite animations from JSON, decodes their pictures on several threads and steps a cursor
 * through the frames. load answers from a cache and turns to load_file on a miss; that first
 * builds the animations with picture paths only, then has decodeFrames fill in the pictures before
 * the result is shared as const. A picture read from a file keeps the encoded bytes with the size,
 * bounds and key taken at reading time, and image() decodes them again. The cache has no lock, so
 * load and release_unused must not run at the same time on different threads.
 */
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

// Entries beyond this count are dropped without an error; the animation keeps those before them.
constexpr int kMaxFramesPerAnimation = 1024;

// Zero, negative and non-finite numbers also give the fallback, since speed is later a divisor and
// a frame without duration would take no time.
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
    // A relative path with a ".." segment gives an empty path, which decodeFrames skips, leaving
    // the frame blank. "a/../b.png" is caught, "a..b.png" is not.
    if (text.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QString();
    return baseDir + QLatin1Char('/') + text;
}

SpriteAnimation readAnimation(const QString& name, const Json& data, const QString& baseDir) {
    SpriteAnimation animation;
    animation.name = name;
    if (!data.is_object())
        return animation;
    // "speed" takes precedence over "fps" even when its value is unusable; the result is then 5,
    // not the value of "fps".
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
            // The first of these keys that holds a string wins, so "image" hides "texture" and
            // "path".
            for (const char* key : {"image", "texture", "path"}) {
                if (auto it = entry.find(key); it != entry.end() && it->is_string()) {
                    picture = jsonToText(*it);
                    break;
                }
            }
            if (auto it = entry.find("duration"); it != entry.end())
                frame.duration = positiveOr(*it, 1.0);
        }
        // The shared list overrides a frame's own duration where its entry is usable. With
        // durations [2, 0] and a second frame that states 3, the frames last 2 and 3.
        if (haveDurations && static_cast<size_t>(i) < durations->size())
            frame.duration = positiveOr((*durations)[static_cast<size_t>(i)], frame.duration);
        // The picture itself is decoded later, together with the others (decodeFrames).
        frame.image_path = framePicturePath(picture, baseDir);
        // A frame without a usable picture is still added, so that positions keep matching the
        // durations list.
        animation.frames.push_back(std::move(frame));
        ++i;
    }
    return animation;
}

} // namespace

// The pointer leads into this object, so the caller must keep the SpriteFrames alive while using
// it. Among equal names the first is found.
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

// Reads every frame's picture, spread over the processor's cores: a species at one stage has about a
// hundred frames, and decoding them one after another is most of the time a garden takes to show its pets.
void decodeFrames(SpriteFrames& frames) {
    // These pointers stay valid only while no animation or frame is added or removed, which holds
    // until the threads are joined.
    std::vector<SpriteFrame*> pending;
    for (SpriteAnimation& animation : frames.animations)
        for (SpriteFrame& frame : animation.frames)
            if (!frame.image_path.isEmpty())
                pending.push_back(&frame);
    // Each thread draws its next index from this counter. An index is handed out once, so no two
    // threads write the same frame and no lock is needed.
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < pending.size(); i = next++)
            pending[i]->picture = FramePicture::read(pending[i]->image_path);
    };
    // hardware_concurrency may return 0, which counts as one core. Eight cores give 3 helpers,
    // four threads with the caller; one core gives none.
    const unsigned helpers = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), 4) - 1;
    std::vector<std::thread> threads;
    // No more helpers start than there are pictures beyond the first, so a single picture starts
    // no thread.
    for (unsigned t = 0; t < helpers && t + 1 < pending.size(); ++t)
        threads.emplace_back(work);
    work();
    // The helpers use pending and next by reference, so they must end before this function
    // returns.
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace

// Fails when the file cannot be opened or parsed, is not an object or has no animations. A picture
// that cannot be read is no failure: its frame just stays blank.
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
        // In this form the key is the name. A value that is not an object still adds an animation,
        // one without frames, whereas the list form skips such entries.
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

namespace {
QHash<QString, std::shared_ptr<const SpriteFrames>>& framesCache() {
    static QHash<QString, std::shared_ptr<const SpriteFrames>> cache;
    return cache;
}
} // namespace

// The key is the path as given, so two spellings of one file are read separately. A failed load is
// not stored, and the next call tries again.
std::shared_ptr<const SpriteFrames> SpriteFrames::load(const QString& resource_path) {
    auto& cache = framesCache();
    if (const auto it = cache.constFind(resource_path); it != cache.cend())
        return *it;
    auto frames = load_file(resource_path);
    if (frames)
        cache.insert(resource_path, frames);
    return frames;
}

// A use count of 1 means that the cache's own pointer is the last one left.
void SpriteFrames::release_unused() {
    // Kept while a unit holds them, so that units spawned one after another read a resource once.
    framesCache().removeIf([](const auto& entry) { return entry.value().use_count() == 1; });
}

// --- FramePicture ------------------------------------------------------------------------------------

std::optional<TextureBounds> measure_texture_bounds(const QImage& picture) {
    if (picture.isNull())
        return std::nullopt;
    // One known layout makes the scan a plain walk over bytes (alpha is the top byte of ARGB32).
    const QImage image =
        picture.format() == QImage::Format_ARGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return std::nullopt;
    const int w = image.width();
    const int h = image.height();
    // Opacity above 0.02 of 255.
    const int threshold = static_cast<int>(std::floor(TEXTURE_ALPHA_THRESHOLD * 255.0));
    // The limits start outside the picture so that the first drawn pixel replaces them; a maxY
    // still at -1 means nothing was drawn.
    int minX = w, maxX = -1, minY = h, maxY = -1;
    std::vector<int> rowMin(static_cast<size_t>(h), w);
    std::vector<int> rowMax(static_cast<size_t>(h), -1);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) > threshold) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        rowMin[static_cast<size_t>(y)] = first;
        rowMax[static_cast<size_t>(y)] = last;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = y;
    }
    if (maxY < 0)
        return std::nullopt;
    // The base is measured over the lowest fifth of the drawn height, at least 4 rows. Drawn rows
    // 50 to 150 are 101 rows, giving a band of 21, from 130 to 150. Blank rows inside the band
    // change nothing, as their limits are w and -1.
    const int band = std::max(4, static_cast<int>(std::ceil((maxY - minY + 1) * 0.2)));
    int bandMin = w, bandMax = -1;
    for (int y = std::max(minY, maxY - band + 1); y <= maxY; ++y) {
        bandMin = std::min(bandMin, rowMin[static_cast<size_t>(y)]);
        bandMax = std::max(bandMax, rowMax[static_cast<size_t>(y)]);
    }
    TextureBounds bounds;
    bounds.texture_size = QPointF(w, h);
    // The middle between the outermost drawn columns of the whole picture, not of the band:
    // columns 10 and 21 give 15.5.
    bounds.center_x = (minX + maxX) / 2.0;
    bounds.bottom_y = maxY;
    bounds.top_y = minY;
    bounds.ground_width = bandMax >= 0 ? bandMax - bandMin + 1 : maxX - minX + 1;
    return bounds;
}

// Holds the file's bytes instead of the much larger pixels, beside what was measured during the
// one decoding in read.
struct FramePicture::Encoded {
    QByteArray bytes;
    QSize size;
    std::optional<TextureBounds> bounds;
    quint64 id = 0;
};

namespace {
// A frame picture file larger than this is not read.
constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;
// Keys of read pictures: the top bit keeps them apart from QImage cache keys.
constexpr quint64 kReadPictureKey = quint64(1) << 63;
// Atomic because read runs on several threads at once and each picture needs its own number.
std::atomic<quint64> nextPictureId{1};
} // namespace

FramePicture::FramePicture(QImage image) : m_image(std::move(image)) {}

// Gives an empty picture when the file cannot be opened, is too large or does not decode. The
// pixels decoded here serve only for checking and measuring and are dropped on return.
FramePicture FramePicture::read(const QString& file) {
    QFile f(file);
    // The size is tested before readAll, so an oversized file never reaches memory.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxPictureBytes)
        return {};
    auto encoded = std::make_shared<Encoded>();
    encoded->bytes = f.readAll();
    const QImage image = QImage::fromData(encoded->bytes);
    if (image.isNull())
        return {};
    encoded->size = image.size();
    encoded->bounds = measure_texture_bounds(image);
    encoded->id = kReadPictureKey | nextPictureId++;
    FramePicture picture;
    picture.m_encoded = std::move(encoded);
    return picture;
}

QSize FramePicture::size() const {
    return m_encoded ? m_encoded->size : m_image.size();
}

// A picture read from a file is decoded on each call, so a caller that draws it often should hold
// on to the result; key() can identify it.
QImage FramePicture::image() const {
    return m_encoded ? QImage::fromData(m_encoded->bytes) : m_image;
}

quint64 FramePicture::key() const {
    return m_encoded ? m_encoded->id : quint64(m_image.cacheKey()) & ~kReadPictureKey;
}

// Cheap for a picture read from a file; one built from a QImage is scanned again on each call.
std::optional<TextureBounds> FramePicture::bounds() const {
    return m_encoded ? m_encoded->bounds : measure_texture_bounds(m_image);
}

void advance_animation(const SpriteAnimation& animation, AnimationCursor& cursor, double dt) {
    const int count = static_cast<int>(animation.frames.size());
    // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps.
    if (count == 0 || cursor.finished || !(dt > 0) || !(animation.speed > 0))
        return;
    // The cursor may come from an animation with more frames, so its index is brought into range
    // before use.
    cursor.frame = std::clamp(cursor.frame, 0, count - 1);
    cursor.elapsed += dt;
    // Bounded so that a huge step (a stalled frame) cannot spin here.
    for (int guard = 0; guard < 10000; ++guard) {
        const double frameTime =
            animation.frames[static_cast<size_t>(cursor.frame)].duration / animation.speed;
        if (cursor.elapsed < frameTime)
            return;
        // The remainder carries over. At speed 5 and duration 1 a frame takes 0.2, so a step of
        // 0.5 from the start of a loop of four ends on frame 2 with 0.1 elapsed.
        cursor.elapsed -= frameTime;
        if (cursor.frame + 1 < count) {
            ++cursor.frame;
        } else if (animation.loop) {
            cursor.frame = 0;
        } else {
            // The cursor stays on the last frame, and later calls return at once until the caller
            // resets finished.
            cursor.finished = true;
            cursor.elapsed = 0;
            return;
        }
    }
    // Reached only after 10000 frame changes in one call; the time still left over is dropped so
    // that the next call does not go on working it off.
    cursor.elapsed = 0;
}

} // namespace rz
