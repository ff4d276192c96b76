/*
 * Tests the map file format from both sides, import with its validation and export with its exact
 * layout, and the ordered set of blocked cells that sits between them. Import returns a result
 * holding the cells, the number ignored and an error text; export returns an error text that is
 * empty on success. Most tests compare whole messages, since users see them. The shipped map
 * serves as the reference for the round trip, and the editor's own program is also run with its
 * check option to cover exit codes and output streams.
 */
#include "MapFile.h"
#include "BlockedMap.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace rz;
using namespace rz::mapeditor;

namespace {

// Read as raw bytes, so comparisons with it also cover indentation and the end of the file.
QByteArray shippedMap() {
    return test::readFile(QStringLiteral(ROROROZ_SHIPPED_MAP));
}

// The file is closed when f goes out of scope, so its content is on disk before the caller uses
// the returned path.
QString writeFile(const test::TempDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.file(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
}

TEST(MapFile, ExportRightAfterImportingTheShippedMapWritesTheSameFile) {
    const ImportResult shipped = importMapFile(QStringLiteral(ROROROZ_SHIPPED_MAP));
    ASSERT_TRUE(shipped.ok) << shipped.error.toStdString();
    EXPECT_EQ(shipped.imported(), 277);
    EXPECT_EQ(shipped.status(), QStringLiteral("导入成功: 277 个障碍物"));

    // Passing the cells through BlockedMap, as painting does, shows that the map keeps their
    // order. A container that sorted them would change the exported file.
    BlockedMap map;
    for (const Cell c : shipped.cells)
        map.block(c);
    test::TempDir dir;
    const QString out = dir.file(QStringLiteral("again.json"));
    // An empty string is the sign of success here; any other value is the message to show.
    ASSERT_EQ(exportMapFile(out, map.blockedCells()), QString());
    EXPECT_EQ(test::readFile(out), shippedMap());
    EXPECT_EQ(exportStatus(out), QStringLiteral("导出成功: again.json"));
}

TEST(MapFile, WritesEmptyAndPaintedMapsInPaintingOrder) {
    // The layout is pinned to the byte: tabs for indentation, an empty array on one line and no
    // line break at the end.
    EXPECT_EQ(mapDataText({}), QByteArray("{\n\t\"blocked_cells\": [],\n\t\"cols\": 20,\n\t\"rows\": 20\n}"));
    EXPECT_EQ(
        mapDataText({{7, 3}, {0, 19}}),
        QByteArray("{\n\t\"blocked_cells\": [\n\t\t[\n\t\t\t7,\n\t\t\t3\n\t\t],\n\t\t[\n\t\t\t0,\n\t\t\t19\n"
                   "\t\t]\n\t],\n\t\"cols\": 20,\n\t\"rows\": 20\n}"));
}

struct ValidationCase {
    const char* json;
    const char* error; // empty: valid
};

TEST(MapFile, ValidationReportsTheFirstFailure) {
    // The cases fix the order of the checks: presence of rows, cols and blocked_cells, then their
    // types, then the two sizes, then the pairs from first to last. So 21 rows with an object for
    // blocked_cells reports the wrong type and not the wrong count. The size 1e300 is beyond a
    // 64-bit integer and is reported as the largest one, 9223372036854775807.
    const ValidationCase cases[] = {
        {R"([1, 2])", "数据必须是 JSON 对象"},
        {R"({"cols": 20, "blocked_cells": []})", "缺少 'rows' 字段"},
        {R"({"blocked_cells": []})", "缺少 'rows' 字段"},
        {R"({"rows": 20, "blocked_cells": []})", "缺少 'cols' 字段"},
        {R"({"rows": 20, "cols": 20})", "缺少 'blocked_cells' 字段"},
        {R"({"rows": "20", "cols": true, "blocked_cells": 3})", "'rows' 必须是整数"},
        {R"({"rows": 20, "cols": null, "blocked_cells": 3})", "'cols' 必须是整数"},
        {R"({"rows": 21, "cols": 20, "blocked_cells": {}})", "'blocked_cells' 必须是数组"},
        {R"({"rows": 21, "cols": 19, "blocked_cells": []})", "行数不匹配: 期望 20, 实际 21"},
        {R"({"rows": 20, "cols": 1e300, "blocked_cells": []})",
         "列数不匹配: 期望 20, 实际 9223372036854775807"},
        {R"({"rows": 20, "cols": 20, "blocked_cells": [[1, 2], 5]})", "blocked_cells[1] 必须是数组"},
        {R"({"rows": 20, "cols": 20, "blocked_cells": [[1, 2, 3]]})",
         "blocked_cells[0] 必须包含 2 个元素 [row, col]"},
        {R"({"rows": 20, "cols": 20, "blocked_cells": [[1, 2], ["1", 2]]})",
         "blocked_cells[1][0] (row) 必须是整数"},
        {R"({"rows": 20, "cols": 20, "blocked_cells": [[1, false], [[]]]})",
         "blocked_cells[0][1] (col) 必须是整数"},
        // Numbers may arrive as reals.
        {R"({"rows": 20.0, "cols": 20, "blocked_cells": [[1.0, 2.5]]})", ""},
    };
    for (const auto& c : cases) {
        const ImportResult r = importMapText(c.json);
        // Validation messages share one heading line; an empty error in the table means the text
        // must be accepted.
        const QString expected =
            *c.error ? QStringLiteral("数据格式错误:\n") + QString::fromUtf8(c.error) : QString();
        EXPECT_EQ(r.error, expected) << c.json;
        EXPECT_EQ(r.ok, expected.isEmpty()) << c.json;
    }
}

TEST(MapFile, ImportCountsOutOfRangePairsAsIgnoredAndRepeatsTwice) {
    // Fractions are cut off, so 3.9,4.2 becomes 3,4 and repeats the first pair, and both copies
    // are kept and counted. The pairs with row 25, row -1 and column 1e300 lie outside the grid
    // and make up the 3 ignored.
    const ImportResult r = importMapText(
        R"({"rows": 20, "cols": 20, "blocked_cells": [[3, 4], [25, 3], [3.9, 4.2], [-1, 0], [0, 1e300], [19, 19]]})");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.cells, (std::vector<Cell>{{3, 4}, {3, 4}, {19, 19}}));
    EXPECT_EQ(r.ignored, 3);
    EXPECT_EQ(r.status(), QStringLiteral("导入成功: 3 个障碍物 (3 个超出范围已忽略)"));
}

TEST(MapFile, DamagedFilesGiveAClearError) {
    test::TempDir dir;
    const QString missing = dir.file(QStringLiteral("missing.json"));
    EXPECT_EQ(importMapFile(missing).error, QStringLiteral("文件不存在: ") + missing);
    // A folder exists but cannot be opened as a file, which is why its message differs from that
    // of a missing path.
    EXPECT_EQ(importMapFile(dir.path()).error, QStringLiteral("无法打开文件: ") + dir.path());

    // The value is missing after cols, on the third line, and the message must end with that
    // line's number.
    const QString broken =
        writeFile(dir, QStringLiteral("broken.json"), "{\n  \"rows\": 20,\n  \"cols\": ,\n}");
    const QString brokenError = importMapFile(broken).error;
    EXPECT_TRUE(brokenError.startsWith(QStringLiteral("JSON 解析错误: "))) << brokenError.toStdString();
    EXPECT_TRUE(brokenError.endsWith(QStringLiteral("\n行号: 3"))) << brokenError.toStdString();
    // The JSON library puts its own tag in front of its messages, and that must not reach the
    // user.
    EXPECT_FALSE(brokenError.contains(QStringLiteral("json.exception")));

    const QString deep =
        writeFile(dir, QStringLiteral("deep.json"),
                  "{\"rows\": 20,\n\"cols\": 20,\n\"blocked_cells\": " + QByteArray(100000, '['));
    EXPECT_TRUE(importMapFile(deep).error.endsWith(QStringLiteral("\n行号: 3")));

    EXPECT_TRUE(importMapText("").error.startsWith(QStringLiteral("JSON 解析错误: ")));
    // The byte 0xff never occurs in valid UTF-8, so the text fails in the parser before any field
    // is checked.
    EXPECT_TRUE(importMapText("{\"rows\": \"\xff\"}").error.startsWith(QStringLiteral("JSON 解析错误: ")));

    // Cut off unread: a sparse file one byte over the limit.
    const QString huge = dir.file(QStringLiteral("huge.json"));
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Growing the file by resize avoids writing a megabyte, and one byte over the limit tests the
    // boundary itself.
    ASSERT_TRUE(f.resize(kMaxMapFileBytes + 1));
    f.close();
    EXPECT_EQ(importMapFile(huge).error, QStringLiteral("文件过大: %1 (上限 1 MiB)").arg(huge));

    // A file its reader may not read (root reads any file: the import then runs as "nobody").
    const QString locked = writeFile(dir, QStringLiteral("locked.json"), shippedMap());
    test::handToNobody(dir.path());
    // Removes the read permission and leaves the owner's write permission, so the file is found
    // but opening it for reading fails.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    const test::UserRun run = test::runAsUser(dir.path(), [&] { return importMapFile(locked).error; });
    // No answer means that the import could not be run as the other user, which says nothing about
    // the import itself, so the test is skipped with the reason.
    if (!run.answer)
        GTEST_SKIP() << run.notRun.toStdString();
    EXPECT_EQ(*run.answer, QStringLiteral("无法打开文件: ") + locked);
}

TEST(MapFile, ExportThatCannotCreateTheFileNamesThePath) {
    test::TempDir dir;
    const QString nowhere = dir.file(QStringLiteral("no/such/folder/map.json"));
    EXPECT_EQ(exportMapFile(nowhere, {{1, 1}}), QStringLiteral("无法创建文件: ") + nowhere);
    // The target is an existing folder, which cannot be opened for writing, so it fails with the
    // same message as a missing parent folder.
    EXPECT_EQ(exportMapFile(dir.path(), {{1, 1}}), QStringLiteral("无法创建文件: ") + dir.path());
}

// An exitCode of -1 means that the program crashed and did not exit by itself.
struct CheckRun {
    int exitCode;
    QString out;
    QString err;
};

CheckRun runCheck(const QString& file) {
    QProcess p;
    p.start(QStringLiteral(ROROROZ_MAPEDITOR), {QStringLiteral("--check"), file});
    // A process that opened a window and waited for input would run into this limit and fail here.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(MapEditorCheck, PrintsTheImportStatusOrTheErrorWithoutAWindow) {
    const CheckRun shipped = runCheck(QStringLiteral(ROROROZ_SHIPPED_MAP));
    EXPECT_EQ(shipped.exitCode, 0);
    EXPECT_EQ(shipped.out, QStringLiteral("导入成功: 277 个障碍物\n"));

    test::TempDir dir;
    const QString wide =
        writeFile(dir, QStringLiteral("wide.json"), R"({"rows": 21, "cols": 20, "blocked_cells": []})");
    const CheckRun rejected = runCheck(wide);
    // A refused file gives exit code 1 with the message on standard error and nothing on standard
    // output, so scripts can tell the two apart.
    EXPECT_EQ(rejected.exitCode, 1);
    EXPECT_EQ(rejected.out, QString());
    EXPECT_EQ(rejected.err, QStringLiteral("数据格式错误:\n行数不匹配: 期望 20, 实际 21\n"));
}

TEST(BlockedMap, PaintingKeepsFirstPaintOrderWithoutRepeats) {
    BlockedMap map;
    EXPECT_TRUE(map.block({2, 3}));
    EXPECT_TRUE(map.block({0, 0}));
    EXPECT_FALSE(map.block({2, 3}));   // already blocked: nothing changes
    EXPECT_FALSE(map.unblock({5, 5})); // already open: nothing changes
    // Rows run from 0 to 19, so row 20 is refused with the same false as a cell that is already
    // blocked.
    EXPECT_FALSE(map.block({20, 0}));
    EXPECT_EQ(map.blockedCells(), (std::vector<Cell>{{2, 3}, {0, 0}}));
    EXPECT_TRUE(map.unblock({2, 3}));
    EXPECT_FALSE(map.isBlocked({2, 3}));
    // Unblocking forgets the old place in the order, so the cell returns at the end, behind 0,0.
    EXPECT_TRUE(map.block({2, 3})); // painted again: now last
    EXPECT_EQ(map.blockedCells(), (std::vector<Cell>{{0, 0}, {2, 3}}));
}

} // namespace
