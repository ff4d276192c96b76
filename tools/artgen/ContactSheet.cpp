/*
 * Gathers labelled rows of pictures and paints them onto one page. addRow only stores its
 * arguments; render goes over the rows twice, first to work out the page size and then to draw.
 * Both passes count the same gaps, so a change of spacing in one has to be made in the other or
 * pictures run off the page.
 */
#include "ContactSheet.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

namespace rz::art {

namespace {
constexpr int kMargin = 16;
constexpr int kLabelWidth = 190;
constexpr int kGap = 10;
} // namespace

ContactSheet::ContactSheet(QString title, QColor background)
    : m_title(std::move(title)), m_background(std::move(background)) {}

void ContactSheet::addRow(const QString& label, const std::vector<QImage>& pictures,
                          const std::vector<int>& sizes) {
    m_rows.push_back({label, pictures, sizes});
}

QImage ContactSheet::render() const {
    int width = 0;
    int height = kMargin * 2 + 30;
    for (const Row& row : m_rows) {
        // Counts a full square per picture: 11 pictures at 128 px need 190 + 11 * 138 + 20 = 1728
        // px.
        int w = kLabelWidth;
        for (int size : row.sizes)
            w += int(row.pictures.size()) * (size + kGap) + kGap * 2;
        width = std::max(width, w);
        // The largest size sets the row height, so a row must come with at least one size.
        height += *std::max_element(row.sizes.begin(), row.sizes.end()) + kGap * 2;
    }
    QImage sheet(width + kMargin * 2, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(m_background);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawing text needs a QGuiApplication to exist.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(18);
    p.setFont(font);
    p.setPen(QColor(0x4a, 0x3a, 0x3a));
    p.drawText(QRect(kMargin, kMargin, width, 30), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    int y = kMargin + 30 + kGap;
    font.setPixelSize(14);
    p.setFont(font);
    for (const Row& row : m_rows) {
        const int rowHeight = *std::max_element(row.sizes.begin(), row.sizes.end());
        p.drawText(QRect(kMargin, y, kLabelWidth - kGap, rowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, row.label);
        int x = kMargin + kLabelWidth;
        for (int size : row.sizes) {
            for (const QImage& picture : row.pictures) {
                // Scaled the way the app scales them, so the small column shows what users see.
                const QImage scaled =
                    picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                const QSize s = scaled.size();
                // Aligned at the bottom: a 64 px picture in a 128 px row starts 64 px lower, so
                // the row shares a ground line.
                p.drawImage(QPoint(x, y + (rowHeight - s.height())), scaled);
                x += s.width() + kGap;
            }
            x += kGap * 2;
        }
        y += rowHeight + kGap * 2;
    }
    p.end();
    return sheet;
}

} // namespace rz::art
