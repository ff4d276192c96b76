/*
 * Turns map files into lists of cells and back, with a translated message for each way this can
 * fail. An import runs from importMapFile, which reads a bounded amount, to importMapText, which
 * parses, validates and then converts; the conversion relies on validateMapData having passed.
 * Cells outside the grid do not fail an import but are counted as ignored. validateMapData and
 * exportMapFile return an empty string for success, otherwise the text to show.
 */
#include "MapFile.h"

#include "BlockedMap.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <limits>
#include <nlohmann/json.hpp>

namespace rz::mapeditor {

namespace {

// A JSON number as a whole number, cut toward zero as a cast would; reals beyond the range saturate.
qint64 wholeNumber(const Json& v) {
    // is_number_integer() is true for unsigned values too, so they are excluded here:
    // 18446744073709551615 read as qint64 would turn into -1. The caller makes sure that v is a
    // number.
    if (v.is_number_integer() && !v.is_number_unsigned())
        return v.get<qint64>();
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<qint64>(u);
    }
    const double d = v.get<double>();
    // Casting a double outside the range of qint64 is undefined, so values from 9.2e18 up, just
    // below 2^63, saturate. Below that the cast drops the fraction: 7.9 gives 7 and -0.5 gives 0.
    if (d >= 9.2e18)
        return kMax;
    if (d <= -9.2e18)
        return kMin;
    return static_cast<qint64>(d);
}

// The cell of a validated pair; a number beyond any int gives a cell that is out of bounds too.
Cell pairCell(const Json& pair) {
    const auto part = [](const Json& v) {
        const qint64 n = wholeNumber(v);
        // Replaces out-of-range values by -1 before narrowing to int; 4294967296 would otherwise
        // become 0, a real row or column.
        return n < 0 || n >= BlockedMap::ROWS ? -1 : static_cast<int>(n);
    };
    return {part(pair[0]), part(pair[1])};
}

QString parseErrorText(const QByteArray& text, const QString& message, qsizetype offset) {
    // The parser's own tag ("[json.exception.parse_error.101] ") means nothing to a reader.
    static const QRegularExpression tag(QStringLiteral("^\\[[^\\]]*\\]\\s*"));
    QString shown = message;
    shown.remove(tag);
    const int line = static_cast<int>(text.left(offset).count('\n')) + 1;
    return QCoreApplication::translate("rz::mapeditor::MapFile", "JSON 解析错误: %1\n行号: %2")
        .arg(shown)
        .arg(line);
}

} // namespace

// translate() fills %n with the number of imported cells and picks the plural form; arg() then
// puts the ignored count into %1.
QString ImportResult::status() const {
    if (ignored > 0)
        return QCoreApplication::translate("rz::mapeditor::MapFile",
                                           "导入成功: %n 个障碍物 (%1 个超出范围已忽略)", nullptr, imported())
            .arg(ignored);
    return QCoreApplication::translate("rz::mapeditor::MapFile", "导入成功: %n 个障碍物", nullptr,
                                       imported());
}

ImportResult importMapFile(const QString& path) {
    ImportResult result;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        result.error = QCoreApplication::translate("rz::mapeditor::MapFile", "文件不存在: %1").arg(path);
        return result;
    }
    // Folders, devices and pipes are not map files; opening a pipe could wait for ever.
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        result.error = QCoreApplication::translate("rz::mapeditor::MapFile", "无法打开文件: %1").arg(path);
        return result;
    }
    // One byte more than the limit is enough to tell a file that is too large from one that just
    // fits, without loading the rest.
    const QByteArray text = file.read(kMaxMapFileBytes + 1);
    // Checked before the size and the parser, so a partly read file is reported as a read error
    // and not as broken JSON.
    if (file.error() != QFileDevice::NoError) {
        result.error = QCoreApplication::translate("rz::mapeditor::MapFile", "无法读取文件: %1").arg(path);
        return result;
    }
    if (text.size() > kMaxMapFileBytes) {
        result.error = QCoreApplication::translate("rz::mapeditor::MapFile", "文件过大: %1 (上限 %2 MiB)")
                           .arg(path)
                           .arg(kMaxMapFileBytes >> 20);
        return result;
    }
    return importMapText(text);
}

ImportResult importMapText(const QByteArray& text) {
    ImportResult result;
    QString message;
    qsizetype offset = 0;
    const std::optional<Json> data = parseJson(text, &message, &offset);
    if (!data) {
        result.error = parseErrorText(text, message, offset);
        return result;
    }
    if (const QString invalid = validateMapData(*data); !invalid.isEmpty()) {
        result.error =
            QCoreApplication::translate("rz::mapeditor::MapFile", "数据格式错误:\n%1").arg(invalid);
        return result;
    }
    // Validation has shown that each entry is an array of two numbers, so at(), the indexing and
    // the conversion in pairCell cannot fail here.
    for (const Json& pair : data->at("blocked_cells")) {
        const Cell cell = pairCell(pair);
        if (BlockedMap::inBounds(cell))
            result.cells.push_back(cell);
        else
            ++result.ignored;
    }
    // Set last: the returns above leave an error text instead, and importFrom keeps its old map
    // for them.
    result.ok = true;
    return result;
}

// Reports the first problem found. The order of the checks matters: a key must exist before at()
// may read it, a value must be a number before wholeNumber, and a pair must have two elements
// before it is indexed.
QString validateMapData(const Json& data) {
    if (!data.is_object())
        return QCoreApplication::translate("rz::mapeditor::MapFile", "数据必须是 JSON 对象");
    for (const char* key : {"rows", "cols", "blocked_cells"})
        if (!data.contains(key))
            return QCoreApplication::translate("rz::mapeditor::MapFile", "缺少 '%1' 字段")
                .arg(QLatin1String(key));
    const Json& rows = data.at("rows");
    const Json& cols = data.at("cols");
    const Json& cells = data.at("blocked_cells");
    if (!rows.is_number())
        return QCoreApplication::translate("rz::mapeditor::MapFile", "'rows' 必须是整数");
    if (!cols.is_number())
        return QCoreApplication::translate("rz::mapeditor::MapFile", "'cols' 必须是整数");
    if (!cells.is_array())
        return QCoreApplication::translate("rz::mapeditor::MapFile", "'blocked_cells' 必须是数组");
    // Compared after cutting off the fraction, so a real number such as 5.0 counts as 5.
    if (wholeNumber(rows) != BlockedMap::ROWS)
        return QCoreApplication::translate("rz::mapeditor::MapFile", "行数不匹配: 期望 %1, 实际 %2")
            .arg(BlockedMap::ROWS)
            .arg(wholeNumber(rows));
    if (wholeNumber(cols) != BlockedMap::COLS)
        return QCoreApplication::translate("rz::mapeditor::MapFile", "列数不匹配: 期望 %1, 实际 %2")
            .arg(BlockedMap::COLS)
            .arg(wholeNumber(cols));
    // Only the shape of the pairs is checked, not whether they lie on the grid; importMapText
    // sorts that out. An empty list is valid and imports as an empty map.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Json& pair = cells[i];
        if (!pair.is_array())
            return QCoreApplication::translate("rz::mapeditor::MapFile", "blocked_cells[%1] 必须是数组")
                .arg(i);
        if (pair.size() != 2)
            return QCoreApplication::translate("rz::mapeditor::MapFile",
                                               "blocked_cells[%1] 必须包含 2 个元素 [row, col]")
                .arg(i);
        if (!pair[0].is_number())
            return QCoreApplication::translate("rz::mapeditor::MapFile",
                                               "blocked_cells[%1][0] (row) 必须是整数")
                .arg(i);
        if (!pair[1].is_number())
            return QCoreApplication::translate("rz::mapeditor::MapFile",
                                               "blocked_cells[%1][1] (col) 必须是整数")
                .arg(i);
    }
    return QString();
}

QByteArray mapDataText(const std::vector<Cell>& blocked) {
    // A plain (sorted) object: the file lists its keys in alphabetical order.
    nlohmann::json pairs = nlohmann::json::array();
    // pairs starts as an empty array and not as null, so a map without blocked cells is written as
    // [] and passes validateMapData when read back.
    for (const Cell c : blocked)
        pairs.push_back({c.row, c.col});
    const nlohmann::json data = {
        {"rows", BlockedMap::ROWS}, {"cols", BlockedMap::COLS}, {"blocked_cells", pairs}};
    return QByteArray::fromStdString(data.dump(1, '\t'));
}

// QSaveFile writes to a temporary file and replaces the target on commit(), so a failed export
// leaves an existing file as it was.
QString exportMapFile(const QString& path, const std::vector<Cell>& blocked) {
    QSaveFile file(path);
    const QByteArray text = mapDataText(blocked);
    // The tests run from left to right and stop at the first failure, so commit() is reached only
    // once the whole text has been written; a short write or -1 counts as failure.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size() ||
        !file.commit())
        return QCoreApplication::translate("rz::mapeditor::MapFile", "无法创建文件: %1").arg(path);
    return QString();
}

// Shows the name without its folder to keep the status line short: maps/garden.json appears as
// garden.json.
QString exportStatus(const QString& path) {
    return QCoreApplication::translate("rz::mapeditor::MapFile", "导出成功: %1")
        .arg(QFileInfo(path).fileName());
}

} // namespace rz::mapeditor
