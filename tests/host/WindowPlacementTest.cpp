/*
 * Checks how window placements are turned into JSON text, read back, applied to widgets and
 * written at exit. The tests climb in layers: the text format alone, then a store over a temporary
 * folder with real widgets, then the whole program ended by a signal. The store tests share one
 * order of calls: initialize, restore for a window, setOpenWindows, aboutToQuit, and then a second
 * store that reads the result. The final test covers the arithmetic that places a window having no
 * earlier position.
 */
#include "host/WindowPlacement.h"
#include "host/WindowPlacementStore.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// The gaps between names also span line breaks, so this needs DotMatchesEverythingOption to match
// indented text. It proves the order of the names and says nothing about their values.
const char* const memberOrder =
    R"("width".*"height".*"x".*"y".*"prev_x".*"prev_y".*"maximized".*"visible".*"decorated".*"fullscreen")";

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Width and x are inserted as raw JSON text, not as numbers, so a test can put in a quoted string,
// a fraction or a number too large for any integer type.
QByteArray entry(const char* width = "800", const char* x = "10") {
    return QByteArray(R"({"width":)") + width + R"(,"height":600,"x":)" + x +
           R"(,"y":20,"prev_x":0,"prev_y":0,"maximized":false,"visible":false,"decorated":true,"fullscreen":false})";
}

} // namespace

TEST(WindowPlacementFile, WritesTenMembersInOrderAndReadsThemBack) {
    WindowPlacements in;
    // The values follow the member order of the file: size, position, previous position, then the
    // four flags. The two entries take opposite flags, so a flag that is swapped or stuck shows up
    // in the comparison.
    in[QStringLiteral("main")] = {1280, 860, -300, 40, 5, 6, true, false, true, false};
    in[QStringLiteral("mini")] = {320, 240, 1500, 900, 1400, 800, false, true, false, true};
    const QByteArray text = WindowPlacementFile::serialize(in);
    EXPECT_TRUE(text.contains("\n  \"main\": {\n    \"width\": 1280")) << "indented:\n" << text.constData();
    const QString main = QString::fromUtf8(text.mid(text.indexOf("\"main\""), text.indexOf("\"mini\"")));
    EXPECT_TRUE(
        QRegularExpression(QString::fromLatin1(memberOrder), QRegularExpression::DotMatchesEverythingOption)
            .match(main)
            .hasMatch());
    QString error;
    EXPECT_EQ(WindowPlacementFile::parse(text, &error), in);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

TEST(WindowPlacementFile, DamagedOrHostileTextYieldsNoEntryAndNoCrash) {
    // Nesting this deep can exhaust the stack of a parser that recurses without a limit.
    const QByteArray deep = QByteArray(200000, '[') + QByteArray(200000, ']');
    // Well formed and holding a good main entry, so its length of more than 70,000 bytes is what
    // must get it refused.
    const QByteArray big = "{\"main\":" + entry() + ",\"pad\":\"" + QByteArray(70000, 'x') + "\"}";
    const QByteArray cases[] = {"",
                                "not json at all",
                                "[1,2,3]",
                                "null",
                                "{\"main\": " + entry().left(40),
                                "\xff\xfe{\"main\":1}",
                                deep,
                                big};
    for (const QByteArray& text : cases) {
        QString error;
        EXPECT_TRUE(WindowPlacementFile::parse(text, &error).empty()) << text.left(60).constData();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(WindowPlacementFile, AnUnusableEntryIsDroppedAloneAndTheOthersKept) {
    struct Case {
        const char* why;
        QByteArray bad;
    };
    // Several numbers are chosen to slip past a simple type check. 4000000000 still fits an
    // unsigned 32-bit integer, so a range check is needed as well, and 9223372036854775807 is the
    // largest signed 64-bit value. The last case gives maximized as 0, which must not pass for
    // false.
    const Case cases[] = {
        {"not an object", "5"},
        {"width as text", entry("\"800\"")},
        {"negative width", entry("-1")},
        {"absurd width", entry("4000000000")},
        {"width beyond every integer", entry("18446744073709551615")},
        {"fractional", entry("800.5")},
        {"absurd position", entry("800", "9223372036854775807")},
        {"member missing", R"({"width":1,"height":1})"},
        {"flag as number",
         R"({"width":1,"height":1,"x":0,"y":0,"prev_x":0,"prev_y":0,"maximized":0,"visible":true,"decorated":true,"fullscreen":false})"},
    };
    for (const Case& c : cases) {
        const auto out = WindowPlacementFile::parse("{\"mini\":" + c.bad + ",\"main\":" + entry() + "}");
        // One entry left, and that one being main, means the bad mini entry was dropped without
        // taking its neighbour along.
        EXPECT_EQ(out.size(), 1u) << c.why;
        EXPECT_EQ(out.count(QStringLiteral("main")), 1u) << c.why;
    }
}

class WindowPlacementStoreTest : public ::testing::Test {
protected:
    QString path() const { return dir.file(QStringLiteral(".window-state.json")); }
    // Builds a fresh store over the same folder, so whatever it holds after initialize came from
    // the file and not from an earlier store's memory.
    WindowPlacementStore loaded() {
        WindowPlacementStore store(dir.path());
        store.initialize();
        return store;
    }
    test::TempDir dir;
};

TEST_F(WindowPlacementStoreTest, RoundTripThroughTheFile) {
    {
        WindowPlacementStore store(dir.path());
        store.initialize();
        QWidget w;
        w.setMinimumSize(100, 100);
        w.resize(500, 400);
        w.move(30, 40);
        store.restore(QStringLiteral("main"), &w); // no entry: the current placement becomes it
        // Moving after restore separates the current position from the previous one: 60,70 against
        // the 30,40 that was in force when the entry was made.
        w.resize(520, 410);
        w.move(60, 70);
        // The lambda holds w by reference, so w has to live until aboutToQuit has returned.
        store.setOpenWindows([&] { return std::vector<std::pair<QString, QWidget*>>{{"main", &w}}; });
        store.aboutToQuit();
    }
    WindowPlacementStore store = loaded();
    const WindowPlacement p = store.entries().at(QStringLiteral("main"));
    // Size 520 by 410, position 60,70, previous position 30,40. The visible flag is false because
    // w was never shown, and decorated is true because it kept its normal frame.
    EXPECT_EQ(p, (WindowPlacement{520, 410, 60, 70, 30, 40, false, false, true, false}));
    QWidget again;
    store.restore(QStringLiteral("main"), &again);
    EXPECT_EQ(again.size(), QSize(520, 410));
    EXPECT_EQ(again.pos(), QPoint(60, 70));
    EXPECT_FALSE(again.isVisible()) << "it was hidden";
}

TEST_F(WindowPlacementStoreTest, APositionOnNoMonitorIsSkippedWhileTheSizeIsClampedAndApplied) {
    // An x of 90000 lies off the screens, which rules out main's position but not its size. The
    // width of 50 for mini is below the minimum that its widget sets further down.
    writeFile(path(), "{\"main\":" + entry("700", "90000") + ",\"mini\":" + entry("50") + "}");
    WindowPlacementStore store = loaded();
    QWidget w;
    w.move(5, 6);
    store.restore(QStringLiteral("main"), &w);
    EXPECT_EQ(w.pos(), QPoint(5, 6));
    EXPECT_EQ(w.size(), QSize(700, 600));

    QWidget small;
    small.setMinimumSize(320, 240);
    store.restore(QStringLiteral("mini"), &small);
    // The two dimensions are clamped separately: width 50 rises to the minimum of 320, while
    // height 600 is already above 240 and stays.
    EXPECT_EQ(small.size(), QSize(320, 600)) << "never below the window's minimum";
    EXPECT_EQ(small.pos(), QPoint(10, 20));
}

TEST_F(WindowPlacementStoreTest, TheEmptyEntryIsIgnoredAndFlagsAreApplied) {
    // A width and height of 0 mark an entry that holds no placement. The window must keep its own
    // 640 by 480, which then replaces the zeros in the store; applying them would shrink the
    // window to nothing.
    writeFile(path(), R"({"main":{"width":0,"height":0,"x":0,"y":0,"prev_x":0,"prev_y":0,"maximized":false,
        "visible":true,"decorated":true,"fullscreen":false},
        "mini":{"width":320,"height":240,"x":1,"y":2,"prev_x":0,"prev_y":0,"maximized":false,
        "visible":false,"decorated":false,"fullscreen":false}})");
    WindowPlacementStore store = loaded();
    QWidget w;
    w.resize(640, 480);
    store.restore(QStringLiteral("main"), &w);
    EXPECT_EQ(w.size(), QSize(640, 480));
    EXPECT_EQ(store.entries().at(QStringLiteral("main")).width, 640u)
        << "the current placement became the entry";

    QWidget mini;
    store.restore(QStringLiteral("mini"), &mini);
    EXPECT_TRUE(mini.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(WindowPlacementStoreTest, ADamagedFileIsSurvivedAndRewrittenAtExit) {
    // One text breaks off inside an array, the other is 100,000 opening braces. In both cases the
    // store starts empty, takes the window's own placement at restore and writes it over the
    // damaged file, so the next load finds width 300.
    for (const QByteArray& junk : {QByteArray("{\"main\": [1, 2"), QByteArray(100000, '{')}) {
        writeFile(path(), junk);
        WindowPlacementStore store = loaded();
        EXPECT_TRUE(store.entries().empty());
        QWidget w;
        w.resize(300, 200);
        w.move(7, 8);
        store.restore(QStringLiteral("main"), &w);
        EXPECT_EQ(w.size(), QSize(300, 200));
        store.setOpenWindows([&] { return std::vector<std::pair<QString, QWidget*>>{{"main", &w}}; });
        store.aboutToQuit();
        EXPECT_EQ(loaded().entries().at(QStringLiteral("main")).width, 300u);
    }
}

TEST(WindowPlacementProcess, SigtermWritesTheMainEntryWithItsTenMembersInOrder) {
    test::TempDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the program at a temporary configuration folder, which leaves the user's real
    // settings alone and makes the path of the written file known.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(test::binaryDir() + QStringLiteral("/bin/rororoz"), {});
    ASSERT_TRUE(p.waitForStarted());
    const QString file = home.file(QStringLiteral("com.zazazuv.app/.window-state.json"));
    // Handled from here on: the windows are registered first, and the signal reaches the event loop
    // only after the main window is shown.
    ASSERT_TRUE(test::waitUntil([&] { return test::handlesSigterm(p.processId()); }, 30000));
    // Sends SIGTERM. Without a handler the system would end the process at once, which QProcess
    // reports as CrashExit, so the wait above must come first.
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    const QByteArray text = test::readFile(file);
    const QJsonObject main = QJsonDocument::fromJson(text).object().value(QStringLiteral("main")).toObject();
    EXPECT_EQ(main.size(), 10) << text.constData();
    EXPECT_TRUE(
        QRegularExpression(QString::fromLatin1(memberOrder), QRegularExpression::DotMatchesEverythingOption)
            .match(QString::fromUtf8(text))
            .hasMatch());
}

TEST(WindowPlacement, ANewWindowIsCentredWhereItFitsAndElseKeepsItsTitleBarOnScreen) {
    struct Case {
        QSize size;
        QRect available;
        QPoint expected;
    };
    // The axes are worked out separately. In the first case x is (1920 - 1280) / 2 = 320 and y is
    // (1040 - 860) / 2 = 90. In the third, x is 100 + (1000 - 960) / 2 = 120, but 640 does not fit
    // into 600, so y falls back to the top edge at 0. The fourth starts from a negative left edge:
    // -1920 + 320 = -1600.
    const Case cases[] = {
        {{1280, 860}, {0, 0, 1920, 1040}, {320, 90}},        // fits: centred
        {{1280, 860}, {0, 30, 853, 450}, {0, 30}},           // 1280 × 720 at 150 %, under a top panel
        {{960, 640}, {100, 0, 1000, 600}, {120, 0}},         // wide enough, too short
        {{1280, 860}, {-1920, 0, 1920, 1080}, {-1600, 110}}, // a screen left of the primary
    };
    for (const Case& c : cases)
        EXPECT_EQ(initialWindowPosition(c.size, c.available), c.expected) << c.available.width();
}
