/*
 * Renders the pet animations for each species and stage and describes them in a JSON file.
 * frameSets holds the frame counts and timings; animationsOf expands one entry into twelve
 * animations, three actions in four directions, with a pose and file name per frame. writeFrameSet
 * paints each frame, saves it and reuses the same picture for the contact sheet. The path made in
 * animationsOf serves both the saved file and its texture entry, so the two cannot differ.
 */
#include "FrameSets.h"

#include "AssetIo.h"
#include "ContactSheet.h"

#include <nlohmann/json.hpp>

namespace rz::art {

namespace {

// The order must match the count arrays in FrameSet. The words matter too: animationsOf takes the
// back view from the ending "up" and mirroring from the beginning "right".
const char* const kDirections[4] = {"left-down", "left-up", "right-down", "right-up"};
constexpr double kFramesPerSecond = 5.0;
constexpr double kSleepDuration = 1.0;
constexpr double kIdleDuration = 1.0;

// Names the picture folder, the JSON file and the contact sheet alike, so a change here moves all
// three.
QString setName(const FrameSet& set) {
    return speciesKey(set.species) + QStringLiteral("-stage%1").arg(set.stage);
}

struct Frame {
    QString file; // relative to the asset tree
    double duration;
    Pose pose;
    bool mirrored;
};

struct Animation {
    QString name;
    std::vector<Frame> frames;
};

std::vector<Animation> animationsOf(const FrameSet& set) {
    std::vector<Animation> list;
    const QString dir = QStringLiteral("animations/") + setName(set) + QLatin1Char('/');
    for (int d = 0; d < 4; ++d) {
        const QString direction = QString::fromLatin1(kDirections[d]);
        const bool up = direction.endsWith(QLatin1String("up"));
        const bool mirrored = direction.startsWith(QLatin1String("right"));
        auto add = [&](const QString& action, int count, double duration, auto poseOf) {
            Animation a{direction + QLatin1Char('-') + action, {}};
            for (int i = 0; i < count; ++i) {
                // The phase runs from 0 up to, but not including, 1: four frames get 0, 0.25, 0.5
                // and 0.75. Phase 1 would repeat the first frame when the animation loops.
                Pose pose = poseOf(double(i) / count);
                // Set after poseOf has built the pose, so the action lambdas need not know the
                // direction.
                pose.back = up;
                // Frame numbers have at least two digits, as in left-down-walk-03.png.
                a.frames.push_back({dir + a.name + QStringLiteral("-%1.png").arg(i, 2, 10, QLatin1Char('0')),
                                    duration, pose, mirrored});
            }
            list.push_back(std::move(a));
        };
        add(QStringLiteral("idle"), 1, kIdleDuration, [](double) { return Pose{}; });
        add(QStringLiteral("walk"), set.walkFrames[d], set.walkDuration, [](double t) {
            Pose p;
            p.walk = t;
            return p;
        });
        // With a count of 1 this is a still picture at breath 0.
        add(QStringLiteral("sleep"), set.sleepFrames[d], kSleepDuration, [](double t) {
            Pose p;
            p.sleep = true;
            p.breath = t;
            return p;
        });
    }
    return list;
}

} // namespace

const std::vector<FrameSet>& frameSets() {
    // Built on the first call and kept, so the returned reference stays valid. The first entry
    // sleeps with 11 frames facing down and 9 facing up; with 4 idle, 44 walk and 40 sleep frames
    // it yields 88 pictures.
    static const std::vector<FrameSet> sets = {
        {Species::FireChicken, 1, {11, 11, 11, 11}, 0.7, {11, 9, 11, 9}},
        {Species::FireChicken, 2, {11, 11, 11, 11}, 0.8, {1, 1, 1, 1}},
        {Species::FireChicken, 3, {9, 9, 9, 9}, 0.8, {1, 1, 1, 1}},
        {Species::LeafSprite, 1, {10, 10, 10, 10}, 0.8, {1, 1, 1, 1}},
        {Species::LeafSprite, 2, {13, 12, 13, 12}, 0.8, {1, 1, 1, 1}},
        {Species::LeafSprite, 3, {11, 12, 11, 12}, 0.8, {1, 1, 1, 1}},
        {Species::LumewingBeast, 1, {12, 12, 12, 12}, 0.7, {1, 1, 1, 1}},
        {Species::LumewingBeast, 2, {4, 4, 4, 4}, 0.8, {1, 1, 1, 1}},
        {Species::LumewingBeast, 3, {13, 13, 13, 13}, 0.8, {1, 1, 1, 1}},
    };
    return sets;
}

void writeFrameSet(const QString& out, const FrameSet& set) {
    ContactSheet sheet(setName(set) + QStringLiteral(": every animation, frames left to right (128 px)"),
                       QColor(0xa8, 0xd8, 0x7c));
    // The ordered type keeps keys in the order they are written here instead of sorting them.
    nlohmann::ordered_json animations = nlohmann::ordered_json::array();
    for (const Animation& a : animationsOf(set)) {
        nlohmann::ordered_json frames = nlohmann::ordered_json::array();
        std::vector<QImage> pictures;
        for (const Frame& f : a.frames) {
            pictures.push_back(petPicture(set.species, set.stage, f.pose, f.mirrored));
            writePng(pictures.back(), out + QLatin1Char('/') + f.file);
            // A braced list made up only of pairs that begin with a string becomes a JSON object,
            // not an array.
            frames.push_back({{"texture", QString(QStringLiteral("res://") + f.file).toStdString()},
                              {"duration", f.duration}});
        }
        animations.push_back({{"name", a.name.toStdString()},
                              {"speed", kFramesPerSecond},
                              {"loop", true},
                              {"frames", frames}});
        sheet.addRow(a.name + QStringLiteral(" (%1)").arg(a.frames.size()), pictures, {128});
    }
    nlohmann::ordered_json doc{{"format", "rororoz-frames"}, {"version", 1}, {"animations", animations}};
    const std::string text = doc.dump(1, '\t') + "\n";
    writeFile(out + QStringLiteral("/animations/") + setName(set) + QStringLiteral("-frames.json"),
              QByteArray::fromStdString(text));
    writePng(sheet.render(),
             out + QStringLiteral("/contact/frames-") + setName(set) + QStringLiteral(".png"));
}

} // namespace rz::art
