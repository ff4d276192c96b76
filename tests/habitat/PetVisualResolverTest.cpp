#include "habitat/PetVisualResolver.h"
#include "HabitatTestSupport.h"
#include "habitat/HabitatDrawing.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// A transparent picture with an opaque rectangle (columns x0..x1, rows y0..y1).
QImage drawnPicture(int size, int x0, int x1, int y0, int y1) {
    QImage image(size, size, QImage::Format_ARGB32);
    // A QImage created by size has uninitialised pixels, so it must be cleared before drawing.
    // Both ranges include their ends; x1 below x0 draws nothing and leaves a valid, fully
    // transparent picture.
    image.fill(Qt::transparent);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            image.setPixel(x, y, qRgba(200, 80, 40, 255));
    return image;
}

// A resource folder for one test: files are written below it and resource paths are served from it.
class ResourceRoot {
public:
    // The folder exists before this body runs because members are built first, and it still exists
    // when the destructor switches the root back. The root is global, so a second ResourceRoot
    // alive at the same time would replace the first one's folder.
    ResourceRoot() { setHabitatResourceRoot(m_dir.path()); }
    ~ResourceRoot() { setHabitatResourceRoot(QString()); }
    QString write(const QString& rel, const QByteArray& bytes) {
        const QString path = m_dir.file(rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    void picture(const QString& rel, const QImage& image) {
        // QImage::save does not create folders, so the empty write makes them first; save then
        // replaces the empty file.
        write(rel, QByteArray());
        EXPECT_TRUE(image.save(m_dir.file(rel)));
    }
    QString file(const QString& rel) const { return m_dir.file(rel); }

private:
    test::TempDir m_dir;
};

QByteArray fixture(const char* name) {
    return test::readFile(QStringLiteral(ROROROZ_HABITAT_TEST_DATA "/") + QLatin1String(name));
}

// A failure is reported at a line inside this helper, so the text in what is needed to tell which
// value was wrong.
void expectPoint(QPointF actual, QPointF expected, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
}

TEST(PetVisualResolver, TablesBySpeciesAndStage) {
    EXPECT_TRUE(PetVisualResolver::is_egg_stage(QStringLiteral("egg")));
    EXPECT_FALSE(PetVisualResolver::is_egg_stage(QStringLiteral("stage1")));
    struct Case {
        const char* species;
        const char* stage;
        double scale;
        QPointF shadow;
        QPointF sprite;
    };
    // A species or stage missing from the tables gets scale 0.4 and zero offsets. Negative y
    // points up, so -20 lifts the lumewingBeast sprite.
    const Case cases[] = {
        {"fireChicken", "stage1", 0.3, {15, -2}, {0, 0}},
        {"fireChicken", "stage2", 0.5, {15, -5}, {0, 0}},
        {"fireChicken", "stage3", 0.8, {15, -5}, {0, 0}},
        {"fireChicken", "egg", 0.3, {15, -10}, {0, 0}},
        {"leafSprite", "stage2", 0.6, {15, 0}, {0, 0}},
        {"lumewingBeast", "stage3", 1.2, {15, -5}, {0, -20}},
        {"lumewingBeast", "stage2", 0.6, {15, -5}, {0, -20}},
        {"unknown", "stage1", 0.4, {0, 0}, {0, 0}},
        {" fireChicken", "stage1", 0.4, {0, 0}, {0, 0}}, // the tables take the species exactly as given
        {"fireChicken", "stage4", 0.4, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        const QString species = QString::fromLatin1(c.species);
        const QString stage = QString::fromLatin1(c.stage);
        EXPECT_EQ(PetVisualResolver::sprite_scale(species, stage), QPointF(c.scale, c.scale))
            << c.species << c.stage;
        EXPECT_EQ(PetVisualResolver::shadow_position_offset(species, stage), c.shadow)
            << c.species << c.stage;
        EXPECT_EQ(PetVisualResolver::sprite_position_offset(species, stage), c.sprite)
            << c.species << c.stage;
    }
}

TEST(PetVisualResolver, PathsFallBackToTheFireChicken) {
    ResourceRoot root;
    // For the choice of path it is enough that the file exists: these empty JSON objects hold no
    // frames. The fireChicken egg is not written at all, and its path is still the fallback.
    root.write(QStringLiteral("animations/fireChicken-stage2-frames.json"), "{}");
    root.write(QStringLiteral("animations/pathBird-stage1-frames.json"), "{}");
    root.picture(QStringLiteral("assets/sprites/eggs/pathBird/egg.png"), drawnPicture(4, 0, 1, 0, 1));
    const QString defaultEgg = QStringLiteral("res://assets/sprites/eggs/fireChicken/egg.png");
    const QString defaultFrames = QString::fromLatin1(PetVisualResolver::DEFAULT_FRAMES);
    struct Case {
        const char* species;
        const char* stage; // nullptr: egg path
        QString expected;
    };
    // The species with "../" would lead back to the existing pathBird file if it were joined into
    // the path, so its fallback comes from refusing the name and not from a missing file.
    // Surrounding spaces are trimmed here, unlike in the scale and offset tables.
    const Case cases[] = {
        {"fireChicken", nullptr, defaultEgg},
        {"missingPet", nullptr, defaultEgg},
        {"  pathBird ", nullptr, QStringLiteral("res://assets/sprites/eggs/pathBird/egg.png")},
        {"", nullptr, defaultEgg},
        {"fireChicken", "stage2", QStringLiteral("res://animations/fireChicken-stage2-frames.json")},
        {"missingPet", "stage3", defaultFrames},
        {"fireChicken", "", defaultFrames},
        {"fireChicken", "egg", defaultFrames},
        {" pathBird", " stage1 ", QStringLiteral("res://animations/pathBird-stage1-frames.json")},
        {"../animations/pathBird", "stage1", defaultFrames}, // never outside the resources
    };
    for (const auto& c : cases) {
        const QString species = QString::fromLatin1(c.species);
        const QString path = c.stage ? PetVisualResolver::frames_path(species, QString::fromLatin1(c.stage))
                                     : PetVisualResolver::egg_texture_path(species);
        EXPECT_EQ(path, c.expected) << c.species << " " << (c.stage ? c.stage : "egg");
    }
}

TEST(PetVisualResolver, MetricsFromFramesWorkedExample) {
    SpriteFrames frames;
    frames.animations.push_back(
        {QStringLiteral("left-down-idle"), {{QString(), drawnPicture(16, 5, 10, 4, 14), 1.0}}});
    frames.animations.push_back(
        {QStringLiteral("left-down-walk"),
         {{QString(), drawnPicture(16, 2, 13, 8, 14), 1.0}, {QString(), QImage(), 1.0}}});
    // Drawn columns 5 to 10 and 2 to 13 both centre on 7.5, so x is (8 - 7.5) * 2 = 1. The lowest
    // row is 14 in both, so y is 18 - (14 - 8) * 2 = 6, which puts the feet on the line at 18. The
    // empty frame has no effect on the result.
    const VisualMetrics m = PetVisualResolver::metrics_from_frames(frames, {2, 2});
    expectPoint(m.sprite_offset, {1, 6}, "sprite_offset");
    expectPoint(m.shadow_size, {36, 10}, "shadow_size");
    expectPoint(m.shadow_offset, {0, 18}, "shadow_offset");
    EXPECT_EQ(m.content_top_y, 4);
    expectPoint(m.texture_size, {16, 16}, "texture_size");
    // The highest drawn row, 4, lands at 6 + (4 - 8) * 2 = -2, and the label sits 12 above that.
    // For these frames the label's y comes to 6 - 10 * scale, which gives 1 at 0.5 and -4 at 1.
    expectPoint(m.label_offset, {1, -14}, "label_offset");
    // A larger sprite pushes the label higher.
    EXPECT_NEAR(PetVisualResolver::metrics_from_frames(frames, {0.5, 0.5}).label_offset.y(), 1, 1e-9);
    EXPECT_NEAR(PetVisualResolver::metrics_from_frames(frames, {1, 1}).label_offset.y(), -4, 1e-9);
    // Nothing drawn anywhere: the defaults.
    SpriteFrames empty;
    empty.animations.push_back({QStringLiteral("a"), {{QString(), drawnPicture(8, 0, -1, 0, -1), 1.0}}});
    EXPECT_EQ(PetVisualResolver::metrics_from_frames(empty, {0.3, 0.3}),
              PetVisualResolver::default_metrics({0.3, 0.3}));
}

TEST(PetVisualResolver, DefaultMetrics) {
    // Without measured frames a 256 px picture is assumed. Both scales fit y = 18 - 108 * scale,
    // here 18 - 32.4 = -14.4, and the label is half the scaled picture plus 12 higher: -14.4 -
    // 38.4 - 12 = -64.8.
    const VisualMetrics small = PetVisualResolver::default_metrics({0.3, 0.3});
    expectPoint(small.sprite_offset, {0, -14.4}, "0.3 sprite_offset");
    expectPoint(small.shadow_size, {36, 10}, "0.3 shadow_size");
    expectPoint(small.label_offset, {0, -64.8}, "0.3 label_offset");
    const VisualMetrics large = PetVisualResolver::default_metrics({1.2, 1.2});
    expectPoint(large.sprite_offset, {0, -111.6}, "1.2 sprite_offset");
    expectPoint(large.shadow_size, {144, 28}, "1.2 shadow_size");
    expectPoint(large.label_offset, {0, -277.2}, "1.2 label_offset");
    EXPECT_EQ(large.texture_size, QPointF(256, 256));
    EXPECT_EQ(large.content_top_y, 0);
}

TEST(PetVisualResolver, TextureBoundsMeasuresTheDrawnPart) {
    EXPECT_FALSE(PetVisualResolver::texture_bounds(QImage()));
    // Opacity 5/255 is below the threshold, 6/255 above it.
    QImage faint(10, 10, QImage::Format_ARGB32);
    faint.fill(qRgba(0, 0, 0, 5));
    EXPECT_FALSE(PetVisualResolver::texture_bounds(faint));
    faint.setPixel(3, 7, qRgba(0, 0, 0, 6));
    const auto dot = PetVisualResolver::texture_bounds(faint);
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->center_x, 3);
    EXPECT_EQ(dot->top_y, 7);
    EXPECT_EQ(dot->bottom_y, 7);
    EXPECT_EQ(dot->ground_width, 1);

    // A wide head over narrow feet: the ground width is taken near the bottom only.
    QImage figure = drawnPicture(40, 5, 34, 0, 19);
    // The head spans 30 columns and the feet only 18 to 21, so a ground width of 4 can only come
    // from the lower rows. Both parts centre on 19.5.
    for (int y = 20; y < 40; ++y)
        for (int x = 5; x < 40; ++x)
            figure.setPixel(x, y, x >= 18 && x <= 21 ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0));
    // The converted picture has another byte layout, so this also checks that measuring does not
    // rely on ARGB32 input.
    const auto b = PetVisualResolver::texture_bounds(figure.convertToFormat(QImage::Format_RGBA8888));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->texture_size, QPointF(40, 40));
    EXPECT_EQ(b->center_x, 19.5);
    EXPECT_EQ(b->ground_width, 4);
}

TEST(SpriteFrames, ReadsOurJsonFormatTolerantly) {
    ResourceRoot root;
    root.picture(QStringLiteral("animations/a.png"), drawnPicture(16, 5, 10, 4, 14));
    root.picture(QStringLiteral("animations/b.png"), drawnPicture(16, 2, 13, 8, 14));
    root.write(QStringLiteral("animations/list.json"), fixture("frames-list.json"));
    root.write(QStringLiteral("animations/object.json"), fixture("frames-object.json"));

    const auto list = SpriteFrames::load_file(QStringLiteral("res://animations/list.json"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->animation_names(), (QStringList{"left-down-idle", "left-down-walk", "right-up-sleep"}));
    const SpriteAnimation* walk = list->animation(QStringLiteral("left-down-walk"));
    ASSERT_TRUE(walk);
    ASSERT_EQ(walk->frames.size(), 3u);
    EXPECT_DOUBLE_EQ(walk->frames[0].duration, 0.7);
    EXPECT_DOUBLE_EQ(walk->frames[1].duration, 0.7);
    EXPECT_FALSE(walk->frames[0].picture.isNull());
    EXPECT_TRUE(walk->frames[2].picture.isNull()); // a missing picture stays an empty frame
    EXPECT_FALSE(list->animation(QStringLiteral("right-up-sleep"))->loop);
    // The measured frames give the worked example's metrics.
    EXPECT_EQ(PetVisualResolver::metrics_from_frames(*list, {2, 2}).sprite_offset, QPointF(1, 6));

    const auto object = SpriteFrames::load_file(QStringLiteral("res://animations/object.json"));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->animation_names(), (QStringList{"right-down-idle", "right-down-walk"}));
    const SpriteAnimation* fast = object->animation(QStringLiteral("right-down-walk"));
    EXPECT_DOUBLE_EQ(fast->speed, 10);
    EXPECT_DOUBLE_EQ(fast->frames[0].duration, 2);
    EXPECT_DOUBLE_EQ(fast->frames[1].duration, 1);

    for (const QByteArray& bad :
         {QByteArray("{\"animations\": []}"), QByteArray("[1, 2]"), QByteArray("{oops"), QByteArray()}) {
        root.write(QStringLiteral("animations/bad.json"), bad);
        EXPECT_FALSE(SpriteFrames::load_file(QStringLiteral("res://animations/bad.json"))) << bad.constData();
    }
    EXPECT_FALSE(SpriteFrames::load_file(QStringLiteral("res://animations/none.json")));
}

TEST(SpriteFrames, PlaybackLoopsOrStopsOnTheLastFrame) {
    SpriteAnimation walk{
        QStringLiteral("w"), {{QString(), QImage(), 1.0}, {QString(), QImage(), 0.5}}, true, 5.0};
    AnimationCursor cursor;
    // A frame lasts duration / speed, here 0.2 s and 0.1 s, and the cursor adds up time across
    // calls: 0.19 + 0.02 passes the first limit, and another 0.1 completes the second frame and
    // wraps to the first.
    advance_animation(walk, cursor, 0.19);
    EXPECT_EQ(cursor.frame, 0);
    advance_animation(walk, cursor, 0.02); // 0.2 s: the first frame's time is 1.0 / 5
    EXPECT_EQ(cursor.frame, 1);
    advance_animation(walk, cursor, 0.1);
    EXPECT_EQ(cursor.frame, 0);
    walk.loop = false;
    advance_animation(walk, cursor, 1e9); // a stalled frame neither spins nor overflows
    EXPECT_EQ(cursor.frame, 1);
    EXPECT_TRUE(cursor.finished);
}

TEST(PetVisualResolver, VisualMetricsAreMeasuredOnceAndEggsAreNotCached) {
    ResourceRoot root;
    root.picture(QStringLiteral("animations/a.png"), drawnPicture(16, 5, 10, 4, 14));
    root.picture(QStringLiteral("animations/b.png"), drawnPicture(16, 2, 13, 8, 14));
    // The measured metrics outlast this test's files, so the species name must not be shared with
    // a test that expects other frames.
    const QString frames = QStringLiteral("animations/cacheBird-stage1-frames.json");
    root.write(frames, fixture("frames-list.json"));

    const QString species = QStringLiteral("cacheBird");
    const VisualMetrics first = PetVisualResolver::visual_metrics(species, QStringLiteral("stage1"));
    const QPointF s = PetVisualResolver::sprite_scale(species, QStringLiteral("stage1"));
    const auto list = SpriteFrames::load_file(QStringLiteral("res://") + frames);
    ASSERT_TRUE(list);
    VisualMetrics expected = PetVisualResolver::metrics_from_frames(*list, s);
    expected.label_offset = PetVisualResolver::label_offset(expected, {0, 0}, s);
    EXPECT_EQ(first, expected);

    // The frames are gone, yet the measured metrics stay.
    QFile::remove(root.file(frames));
    // With the file removed only the stored result can match, and the padded name shows that it is
    // found under the trimmed species.
    EXPECT_EQ(PetVisualResolver::visual_metrics(QStringLiteral(" cacheBird "), QStringLiteral("stage1")),
              first);

    const VisualMetrics egg =
        PetVisualResolver::visual_metrics(QStringLiteral("lumewingBeast"), QStringLiteral("egg"));
    VisualMetrics eggExpected = PetVisualResolver::default_metrics({0.3, 0.3});
    eggExpected.shadow_position_offset = QPointF(15, -10);
    EXPECT_EQ(egg, eggExpected);
}

TEST(HabitatDrawing, ShadowPolygon) {
    // The size is the full extent, so the half axes are 36 and 9. The 24 corners are 15 degrees
    // apart and y grows downwards, so corner 6 lies at 90 degrees, at 18 + 9 = 27.
    const QPolygonF shadow = shadow_polygon({72, 18}, {0, 18});
    ASSERT_EQ(shadow.size(), 24);
    expectPoint(shadow[0], {36, 18}, "right end");
    expectPoint(shadow[6], {0, 27}, "bottom");
    expectPoint(shadow[12], {-36, 18}, "left end");
    EXPECT_TRUE(shadow_polygon({0, 18}, {0, 18}).isEmpty());
    EXPECT_TRUE(shadow_polygon({72, -1}, {0, 18}).isEmpty());
}

TEST(HabitatDrawing, SleepGlyphsRiseFadeAndGrow) {
    const auto at0 = sleep_glyphs(0.0);
    expectPoint(at0[0].position, {0, 0}, "first glyph");
    EXPECT_NEAR(at0[0].opacity, 0.9, 1e-12);
    // Each glyph starts 12 px to the right of and 7 px above the one before, and runs 0.18 of a
    // cycle ahead of it. A full cycle rises 18 px, so the second is at -3.24 - 7 = -10.24.
    expectPoint(at0[1].position, {12 + std::sin(1.0) * 1.4, -18 * 0.18 - 7}, "second glyph");
    expectPoint(at0[2].position, {24 + std::sin(2.0) * 1.4, -18 * 0.36 - 14}, "third glyph");
    EXPECT_EQ(at0[0].font_size, 24);
    EXPECT_EQ(at0[2].font_size, 28);
    // Half a period later the first glyph has risen 9 px and faded.
    const auto half = sleep_glyphs(0.8);
    EXPECT_NEAR(half[0].position.y(), -9, 1e-12);
    EXPECT_NEAR(half[0].opacity, 0.25 + 0.5 * 0.65, 1e-12);
    // The clock wraps at 1.6 s: 1.5 + 0.2 - 1.6 = 0.1. The step of 3.3 holds two whole periods, so
    // subtracting the period once would not be enough.
    EXPECT_NEAR(advance_sleep_clock(1.5, 0.2), 0.1, 1e-12);
    EXPECT_NEAR(advance_sleep_clock(0.0, 3.3), 0.1, 1e-12);
    // A NaN step must not reach the clock, since adding to NaN yields NaN and it would never
    // recover.
    EXPECT_EQ(advance_sleep_clock(0.0, std::nan("")), 0.0);
}

TEST(HabitatDrawing, LabelLinesEndOnThePosition) {
    const auto lines = label_layout(QStringLiteral("小火鸡\n\n蛋\n"), 20);
    // Blank lines are dropped and leave no gap. The last line's baseline is fixed at 0 and earlier
    // lines stack upward from it, 22 px apart at size 20, so longer text does not grow down into
    // the pet.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, QStringLiteral("小火鸡"));
    EXPECT_EQ(lines[0].baseline_y, -22);
    EXPECT_EQ(lines[1].baseline_y, 0);
    EXPECT_EQ(lines[1].box_x, -50);
    EXPECT_EQ(lines[1].box_width, 100);
    EXPECT_TRUE(label_layout(QStringLiteral("\n\n"), 20).empty());
    EXPECT_TRUE(label_layout(QStringLiteral("x"), 0).empty());
    EXPECT_EQ(label_layout(QStringLiteral("x"), 16)[0].baseline_y, 0);
}

TEST(HabitatDrawing, SelectionRingLookPerMode) {
    const RingLook idle = ring_look(UnitState::IDLE, false);
    EXPECT_TRUE(idle.filled);
    EXPECT_DOUBLE_EQ(idle.opacity, 0.6);
    // QColor rounds these channels to integers, so the expected colour has to go through fromRgbF
    // as well to compare equal.
    EXPECT_EQ(idle.color, QColor::fromRgbF(0.2f, 0.95f, 0.45f));
    const RingLook walk = ring_look(UnitState::WALK, true);
    EXPECT_FALSE(walk.filled);
    EXPECT_DOUBLE_EQ(walk.opacity, 0.95);
    EXPECT_EQ(walk.color, QColor::fromRgbF(0.95f, 0.2f, 0.2f));
    EXPECT_EQ(ring_look(UnitState::SLEEP, true).color, QColor::fromRgbF(0.3f, 0.5f, 0.95f));
    EXPECT_EQ(walk.segments, 48);
    EXPECT_EQ(walk.radius, 50);
    EXPECT_EQ(walk.line_width, 6);
}

} // namespace
