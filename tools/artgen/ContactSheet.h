#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

namespace rz::art {

// A review page: rows of labelled pictures, each drawn at the given sizes side by side.
class ContactSheet {
public:
    ContactSheet(QString title, QColor background);
    void addRow(const QString& label, const std::vector<QImage>& pictures, const std::vector<int>& sizes);
    QImage render() const;

private:
    struct Row {
        QString label;
        std::vector<QImage> pictures;
        std::vector<int> sizes;
    };
    QString m_title;
    QColor m_background;
    std::vector<Row> m_rows;
};

} // namespace rz::art
