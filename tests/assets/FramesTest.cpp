#include "AssetTestSupport.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using rz::test::assetFile;

namespace {

// The habitat's frame table: walk frames per direction (left-down, left-up, right-down, right-up),
// the walk frames' relative duration and the sleep frames per direction.
struct SetCase {
    const char* name;
    int walk[4];
    double walkDuration;
    int sleep[4];
};

const SetCase kSets[] = {
    {"fireChicken-stage1", {11, 11, 11, 11}, 0.7, {11, 9, 11, 9}},
    {"fireChicken-stage2", {11, 11, 11, 11}, 0.8, {1, 1, 1, 1}},
    {"fireChicken-stage3", {9, 9, 9, 9}, 0.8, {1, 1, 1, 1}},
    {"leafSprite-stage1", {10, 10, 10, 10}, 0.8, {1, 1, 1, 1}},
    {"leafSprite-stage2", {13, 12, 13, 12}, 0.8, {1, 1, 1, 1}},
    {"leafSprite-stage3", {11, 12, 11, 12}, 0.8, {1, 1, 1, 1}},
    {"lumewingBeast-stage1", {12, 12, 12, 12}, 0.7, {1, 1, 1, 1}},
    {"lumewingBeast-stage2", {4, 4, 4, 4}, 0.8, {1, 1, 1, 1}},
    {"lumewingBeast-stage3", {13, 13, 13, 13}, 0.8, {1, 1, 1, 1}},
};

void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const kDirections[] = {"left-down", "left-up", "right-down", "right-up"};

QImage frameImage(const nlohmann::json& frame) {
    const std::string texture = frame.at("texture").get<std::string>();
    EXPECT_EQ(texture.rfind("res://", 0), 0u) << texture;
    return QImage(assetFile(QString::fromStdString(texture.substr(6))))
        .convertToFormat(QImage::Format_ARGB32);
}

// Mean difference over all four channels, 0 to 255.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qAlpha(p) - qAlpha(q)) + std::abs(qRed(p) - qRed(q)) +
                   std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (4.0 * a.width() * a.height());
}

// Share of pixels covered (more than half opaque) in one picture and not in the other.
double coverageDifference(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += (qAlpha(a.pixel(x, y)) > 128) != (qAlpha(b.pixel(x, y)) > 128);
    return double(differing) / (a.width() * a.height());
}

class FrameSetTest : public testing::TestWithParam<SetCase> {};

TEST_P(FrameSetTest, animationsFollowTheFrameTable) {
    const SetCase& c = GetParam();
    const QByteArray text =
        rz::test::readFile(assetFile(QStringLiteral("animations/%1-frames.json").arg(c.name)));
    const auto doc = nlohmann::json::parse(text.toStdString());
    const auto& animations = doc.at("animations");
    ASSERT_EQ(animations.size(), 12u);
    int index = 0;
    for (int d = 0; d < 4; ++d) {
        for (const char* action : {"idle", "walk", "sleep"}) {
            const auto& a = animations.at(index++);
            const std::string name = std::string(kDirections[d]) + "-" + action;
            SCOPED_TRACE(name);
            EXPECT_EQ(a.at("name"), name);
            EXPECT_EQ(a.at("speed"), 5.0);
            EXPECT_EQ(a.at("loop"), true);
            const std::string act = action;
            const size_t expected = act == "idle"   ? 1u
                                    : act == "walk" ? size_t(c.walk[d])
                                                    : size_t(c.sleep[d]);
            const double duration = act == "walk" ? c.walkDuration : 1.0;
            ASSERT_EQ(a.at("frames").size(), expected);
            for (const auto& f : a.at("frames"))
                EXPECT_DOUBLE_EQ(f.at("duration").get<double>(), duration);
        }
    }
}

TEST_P(FrameSetTest, framesStandOnTheBottomAndWalksLoop) {
    const SetCase& c = GetParam();
    const auto doc = nlohmann::json::parse(
        rz::test::readFile(assetFile(QStringLiteral("animations/%1-frames.json").arg(c.name))).toStdString());
    for (const auto& a : doc.at("animations")) {
        SCOPED_TRACE(a.at("name").get<std::string>());
        std::vector<QImage> frames;
        for (const auto& f : a.at("frames")) {
            frames.push_back(frameImage(f));
            ASSERT_EQ(frames.back().size(), QSize(256, 256));
            // The placement metrics put the lowest drawn row on the foot line: feet belong near the bottom.
            const QRect box = rz::test::drawnBox(frames.back());
            ASSERT_FALSE(box.isNull());
            EXPECT_GE(box.bottom(), 228);
            // Nothing runs off the frame's other edges, where it would be cut.
            EXPECT_GT(box.top(), 0);
            EXPECT_GT(box.left(), 0);
            EXPECT_LT(box.right(), 255);
        }
        if (frames.size() < 3)
            continue;
        // A loop has no jump: going from the last frame back to the first changes about as much as a step.
        double largestStep = 0;
        for (size_t i = 1; i < frames.size(); ++i)
            largestStep = std::max(largestStep, meanDifference(frames[i - 1], frames[i]));
        EXPECT_LE(meanDifference(frames.back(), frames.front()), largestStep * 1.5);
        EXPECT_GT(largestStep, 0.0) << "the cycle moves";
    }
}

TEST_P(FrameSetTest, backViewsAndSleepDifferFromTheFrontIdle) {
    const SetCase& c = GetParam();
    const auto doc = nlohmann::json::parse(
        rz::test::readFile(assetFile(QStringLiteral("animations/%1-frames.json").arg(c.name))).toStdString());
    const auto& animations = doc.at("animations");
    const QImage frontIdle = frameImage(animations.at(0).at("frames").at(0));
    const QImage backIdle = frameImage(animations.at(3).at("frames").at(0));
    const QImage frontSleep = frameImage(animations.at(2).at("frames").at(0));
    const QImage rightIdle = frameImage(animations.at(6).at("frames").at(0));
    EXPECT_GT(meanDifference(frontIdle, backIdle), 0.5);
    EXPECT_GT(meanDifference(frontIdle, frontSleep), 0.5);
    // Right faces mirror the left ones in outline; only the light stays at the top left.
    EXPECT_LT(coverageDifference(rightIdle, frontIdle.mirrored(true, false)), 0.002) << "right mirrors left";
}

INSTANTIATE_TEST_SUITE_P(AllSets, FrameSetTest, testing::ValuesIn(kSets), [](const auto& info) {
    std::string n = info.param.name;
    std::erase(n, '-');
    return n;
});

} // namespace
