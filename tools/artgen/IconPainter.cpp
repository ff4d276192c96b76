/*
 * Draws the application icon as vector shapes on a 256-unit canvas and writes it out as PNG, ICO,
 * ICNS and raw RGBA files. iconPicture scales the painter to the requested size, so each size is
 * painted afresh and not resampled from a larger picture. icoFile and icnsFile pack several sizes
 * into one container, rawRgba reduces a picture to bare bytes, and writeIcons calls them all and
 * adds two contact sheets for looking the results over.
 */
#include "IconPainter.h"

#include "AssetIo.h"
#include "ContactSheet.h"
#include "Ink.h"

#include <QPainter>
#include <QtEndian>

namespace rz::art {

namespace {

// Painted first: the tomato's left edge reaches x = 52 and so covers part of the wall, which runs
// from 26 to 96.
void house(QPainter& p) {
    shape(p, rect(QRectF(26, 122, 70, 74)), rgb(0xfff1d6), rgb(0xffffff), 7);
    QPainterPath roof;
    roof.moveTo(14, 130);
    roof.lineTo(61, 80);
    roof.lineTo(108, 130);
    roof.closeSubpath();
    shape(p, roof, rgb(0xc8553d), rgb(0xe07a5f), 7);
    shape(p, rect(QRectF(48, 154, 26, 42)), rgb(0x9a6a44), QColor(), 6);
}

void tomato(QPainter& p) {
    shape(p, ellipse(QPointF(134, 122), 82, 76), rgb(0xe94b35), rgb(0xff8a70), 8);
    shape(p, star(QPointF(134, 52), 30, 12, 5, 0), rgb(0x5b8e55), rgb(0x7fb472), 6);
    QPainterPath stem(QPointF(134, 50));
    stem.quadTo(QPointF(136, 34), QPointF(146, 26));
    // The wide dark stroke goes down first and the narrow green one over it, leaving a rim of (14
    // - 6) / 2 = 4 units on each side.
    lineOnly(p, stem, kOutline, 14);
    lineOnly(p, stem, rgb(0x5b8e55), 6);
    // Clock face.
    shape(p, ellipse(QPointF(134, 128), 48, 48), rgb(0xfffaf2), QColor(), 7);
    for (int i = 0; i < 4; ++i) {
        QPainterPath tick(polar(QPointF(134, 128), 36, i * 90));
        tick.lineTo(polar(QPointF(134, 128), 42, i * 90));
        lineOnly(p, tick, kOutline, 6);
    }
    // One path runs from the upper tip through the centre to the tip at 120 degrees, so the hands
    // show 4 o'clock and meet in a rounded joint.
    QPainterPath hands(polar(QPointF(134, 128), 30, 0));
    hands.lineTo(QPointF(134, 128));
    hands.lineTo(polar(QPointF(134, 128), 22, 120));
    lineOnly(p, hands, kOutline, 8);
    dot(p, QPointF(134, 128), 6, rgb(0xe94b35));
}

void chick(QPainter& p) {
    shape(p, flame(QPointF(204, 166), 20, 28, 0.2), rgb(0xf2542d), QColor(), 6);
    shape(p, ellipse(QPointF(204, 200), 42, 38), rgb(0xffc845), rgb(0xffe69a), 7);
    dot(p, QPointF(192, 194), 6, rgb(0x2a1b22));
    dot(p, QPointF(218, 194), 6, rgb(0x2a1b22));
    dot(p, QPointF(190, 192), 2.2, Qt::white);
    dot(p, QPointF(216, 192), 2.2, Qt::white);
    QPainterPath beak;
    beak.moveTo(197, 206);
    beak.lineTo(205, 216);
    beak.lineTo(213, 206);
    beak.closeSubpath();
    shape(p, beak, rgb(0xff8a2b), QColor(), 4);
}

} // namespace

QImage iconPicture(int size, bool tray) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is painted on
    // it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are in 256ths of the icon: at size 32 the factor is 0.125, and an
    // 8-unit outline becomes one pixel wide.
    p.scale(size / 256.0, size / 256.0);
    if (!tray) {
        p.setPen(QPen(rgb(0x9ccb8e), 4));
        p.setBrush(rgb(0xdff3d6));
        p.drawRoundedRect(QRectF(6, 6, 244, 244), 56, 56);
    } else {
        // Enlarged about the centre: the tray has no room for a margin.
        p.translate(128, 128);
        // The transforms act on a point from the last call to the first: (128, 132) moves to the
        // origin, is enlarged and lands on (128, 128). The drawing therefore also rises by 4 *
        // 1.12, about 4.5 units.
        p.scale(1.12, 1.12);
        p.translate(-128, -132);
    }
    house(p);
    tomato(p);
    chick(p);
    p.end();
    return img;
}

QByteArray rawRgba(const QImage& image) {
    // The painted format is premultiplied; this one holds straight alpha with the bytes in the
    // order R, G, B, A on any machine.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray bytes;
    for (int y = 0; y < rgba.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), rgba.width() * 4);
    return bytes;
}

QByteArray icoFile() {
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    const int count = int(std::size(sizes));
    // Six bytes of file header and 16 per directory entry, 118 for seven sizes. The zero fill
    // supplies the fields that are not set below.
    QByteArray header(6 + 16 * count, '\0');
    QByteArray data;
    qToLittleEndian<quint16>(1, header.data() + 2);
    qToLittleEndian<quint16>(quint16(count), header.data() + 4);
    for (int i = 0; i < count; ++i) {
        const QByteArray png = pngBytes(iconPicture(sizes[i]));
        char* e = header.data() + 6 + 16 * i;
        // Width and height have one byte each, and the format writes 256 as 0.
        e[0] = char(sizes[i] == 256 ? 0 : sizes[i]);
        e[1] = e[0];
        qToLittleEndian<quint16>(1, e + 4);
        qToLittleEndian<quint16>(32, e + 6);
        qToLittleEndian<quint32>(quint32(png.size()), e + 8);
        // The offset counts from the start of the file, so it must be taken before this picture is
        // appended: the first one lies at 118.
        qToLittleEndian<quint32>(quint32(header.size() + data.size()), e + 12);
        data += png;
    }
    return header + data;
}

QByteArray icnsFile() {
    const std::pair<const char*, int> entries[] = {{"icp4", 16},  {"icp5", 32},  {"icp6", 64},
                                                   {"ic07", 128}, {"ic08", 256}, {"ic09", 512}};
    QByteArray body;
    for (auto [type, size] : entries) {
        const QByteArray png = pngBytes(iconPicture(size));
        // An entry's length is big-endian and includes its own 8 bytes of type and length: 1000
        // bytes of PNG are stored as 1008.
        char length[4];
        qToBigEndian<quint32>(quint32(png.size() + 8), length);
        body += QByteArray(type, 4) + QByteArray(length, 4) + png;
    }
    char total[4];
    qToBigEndian<quint32>(quint32(body.size() + 8), total);
    return QByteArray("icns", 4) + QByteArray(total, 4) + body;
}

void writeIcons(const QString& out) {
    writePng(iconPicture(32), out + "/icons/32x32.png");
    writePng(iconPicture(128), out + "/icons/128x128.png");
    writePng(iconPicture(256), out + "/icons/128x128@2x.png");
    // The hicolor theme of a Linux install names sizes, not scales.
    writePng(iconPicture(256), out + "/icons/256x256.png");
    writeFile(out + "/icons/icon.ico", icoFile());
    writeFile(out + "/icons/icon.icns", icnsFile());
    writeFile(out + "/icons/tray-32x32.rgba", rawRgba(iconPicture(32, true)));
    writeFile(out + "/icons/window-32x32.rgba", rawRgba(iconPicture(32)));
    writePng(iconPicture(256), out + "/images/logo-v2.png");

    ContactSheet sheet(
        QStringLiteral("Application icon at 16, 32 and 128 px; tray rendering; logo at 48 and 16 px"),
        QColor(0xff, 0xf3, 0xe3));
    sheet.addRow(QStringLiteral("window icon"), {iconPicture(16)}, {16});
    sheet.addRow(QStringLiteral("window icon"), {iconPicture(32)}, {32});
    sheet.addRow(QStringLiteral("window icon"), {iconPicture(128)}, {128});
    sheet.addRow(QStringLiteral("tray 16 / 32"), {iconPicture(16, true), iconPicture(32, true)}, {32});
    // One 256 px picture is given with two sizes here, whereas the window rows paint the icon at
    // the size they name.
    sheet.addRow(QStringLiteral("logo 48 / 16"), {iconPicture(256)}, {48, 16});
    ContactSheet dark(QStringLiteral("Icon on a dark tray"), QColor(0x30, 0x30, 0x36));
    dark.addRow(QStringLiteral("tray 16 / 24 / 32"),
                {iconPicture(16, true), iconPicture(24, true), iconPicture(32, true)}, {32});
    writePng(sheet.render(), out + "/contact/icon.png");
    writePng(dark.render(), out + "/contact/icon-dark.png");
}

} // namespace rz::art
