#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <utility>
#include <vector>

namespace rz {

// One row of a select: column names with their values, in the statement's column order.
class SqlRow {
public:
    void append(QString column, QVariant value) { m_cells.emplace_back(std::move(column), std::move(value)); }
    // The value of a column, or an invalid QVariant when there is no such column.
    QVariant value(QStringView column) const;
    bool contains(QStringView column) const;
    int size() const { return static_cast<int>(m_cells.size()); }
    const std::vector<std::pair<QString, QVariant>>& cells() const { return m_cells; }

private:
    std::vector<std::pair<QString, QVariant>> m_cells;
};

using SqlRows = std::vector<SqlRow>;
using SqlValues = QVariantList;

struct ExecResult {
    qint64 rowsAffected = 0;
    qint64 lastInsertId = 0;
};

} // namespace rz
