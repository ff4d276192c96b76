/*
 * Takes one face out of a font collection and copies chosen icon files out of a package folder.
 * extractFace reads the big-endian headers through Reader, tries the faces in order until
 * namesFamily accepts one, then rebuilds that face with table offsets that fit its own file.
 * copyGlyphs finds icons by name and stores them through writeFile. Truncated fonts, absent faces
 * and absent icons all end in AssetError.
 */
#include "Bundled.h"

#include "AssetIo.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QtEndian>
#include <vector>

namespace rz::art {

namespace {

// Holds only a reference, so the byte array must outlive the reader. Positions count from the
// start of the file.
struct Reader {
    const QByteArray& bytes;
    quint32 u32(qsizetype at) const {
        if (at < 0 || at + 4 > bytes.size())
            throw AssetError("font file is truncated");
        return qFromBigEndian<quint32>(bytes.constData() + at);
    }
    quint16 u16(qsizetype at) const {
        if (at < 0 || at + 2 > bytes.size())
            throw AssetError("font file is truncated");
        return qFromBigEndian<quint16>(bytes.constData() + at);
    }
};

struct Table {
    quint32 tag, checksum, offset, length;
};

std::vector<Table> tablesAt(const Reader& r, quint32 fontOffset) {
    const quint16 count = r.u16(fontOffset + 4);
    std::vector<Table> tables;
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype rec = fontOffset + 12 + 16 * i;
        Table t{r.u32(rec), r.u32(rec + 4), r.u32(rec + 8), r.u32(rec + 12)};
        // Table offsets count from the start of the collection, not of the face. Widening before
        // the addition keeps a 32-bit sum from wrapping past this check on 64-bit builds.
        if (qsizetype(t.offset) + t.length > r.bytes.size())
            throw AssetError("font table lies outside the file");
        tables.push_back(t);
    }
    return tables;
}

// Whether the face's name table carries the family name (UTF-16 big-endian, as Windows names are).
bool namesFamily(const Reader& r, const std::vector<Table>& tables, const QString& family) {
    QByteArray wanted;
    // High byte first: the letter A (U+0041) becomes the bytes 00 41.
    for (QChar c : family) {
        wanted.append(char(c.unicode() >> 8));
        wanted.append(char(c.unicode() & 0xff));
    }
    for (const Table& t : tables)
        if (t.tag == 0x6e616d65) // 'name'
            return r.bytes.mid(t.offset, t.length).contains(wanted);
    return false;
}

} // namespace

QByteArray extractFace(const QByteArray& collection, const QString& familyName) {
    const Reader r{collection};
    if (collection.size() < 12 || !collection.startsWith("ttcf"))
        return collection;
    // The face count sits at byte 8 and the 32-bit face offsets follow from byte 12, so face 2 has
    // its offset at byte 20.
    const quint32 faces = r.u32(8);
    for (quint32 f = 0; f < faces; ++f) {
        const quint32 fontOffset = r.u32(12 + 4 * f);
        const std::vector<Table> tables = tablesAt(r, fontOffset);
        if (!namesFamily(r, tables, familyName))
            continue;
        const quint16 count = quint16(tables.size());
        QByteArray out = collection.mid(fontOffset, 12); // sfnt version and search fields
        QByteArray records(16 * count, '\0');
        QByteArray data;
        // Table data starts behind the 12-byte header and the 16-byte records: with 10 tables, at
        // 12 + 160 = 172.
        qsizetype offset = 12 + records.size();
        for (quint16 i = 0; i < count; ++i) {
            const Table& t = tables[i];
            char* rec = records.data() + 16 * i;
            qToBigEndian<quint32>(t.tag, rec);
            qToBigEndian<quint32>(t.checksum, rec + 4);
            qToBigEndian<quint32>(quint32(offset + data.size()), rec + 8);
            qToBigEndian<quint32>(t.length, rec + 12);
            data += collection.mid(t.offset, t.length);
            // Pads to a 4-byte boundary for the next table: 10 bytes get two zeros. The recorded
            // length stays 10.
            while (data.size() % 4)
                data.append('\0');
        }
        return out + records + data;
    }
    throw AssetError("no face named " + familyName.toStdString() + " in the font collection");
}

void copyGlyphs(const QString& packageDir, const QStringList& names, const QString& out) {
    for (const QString& name : names) {
        // Searches all subfolders of icons, and the first match is taken.
        QDirIterator it(packageDir + QStringLiteral("/icons"), {name + QStringLiteral(".svg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        if (!it.hasNext())
            throw AssetError("no Remix Icon glyph named " + name.toStdString());
        writeFile(out + QStringLiteral("/icons/remix/") + name + QStringLiteral(".svg"), readFile(it.next()));
    }
    writeFile(out + QStringLiteral("/icons/remix/License"),
              readFile(packageDir + QStringLiteral("/License")));
}

} // namespace rz::art
