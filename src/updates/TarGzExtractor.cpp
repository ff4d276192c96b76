#include "updates/TarGzExtractor.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#endif

namespace rz {

#ifdef Q_OS_WIN

QString extractTarGz(const QString&, const QString&, const TarGzLimits&, const std::atomic_bool*) {
    return QStringLiteral("Archives are not installed on this platform.");
}

#else

namespace {

constexpr int blockSize = 512;

class GzInput {
public:
    explicit GzInput(const QString& path) : m_file(gzopen(QFile::encodeName(path).constData(), "rb")) {}
    ~GzInput() {
        if (m_file)
            gzclose(m_file);
    }
    GzInput(const GzInput&) = delete;
    GzInput& operator=(const GzInput&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    // Reads exactly n bytes; false at the end or on damage (error() tells which).
    bool read(char* out, qint64 n) {
        while (n > 0) {
            const unsigned part = unsigned(std::min<qint64>(n, 1 << 20));
            const int got = gzread(m_file, out, part);
            if (got <= 0)
                return false;
            if (!m_checkedFormat) {
                m_checkedFormat = true;
                if (gzdirect(m_file)) {
                    m_notGzip = true;
                    return false;
                }
            }
            out += got;
            n -= got;
        }
        return true;
    }
    QString error() {
        if (m_notGzip)
            return QStringLiteral("The package is not a gzip archive.");
        int code = Z_OK;
        const char* text = gzerror(m_file, &code);
        if (code != Z_OK && code != Z_STREAM_END)
            return QStringLiteral("The package is damaged: ") + QString::fromLocal8Bit(text);
        return QStringLiteral("The package ends in the middle of an entry.");
    }

private:
    gzFile m_file;
    bool m_checkedFormat = false;
    bool m_notGzip = false;
};

QString errnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

std::optional<qint64> parseNumber(const char* field, int size) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(field);
    if (bytes[0] & 0x80) { // base-256, for large values
        if (bytes[0] != 0x80)
            return std::nullopt;
        qint64 value = 0;
        for (int i = 1; i < size; ++i) {
            if (value > (std::numeric_limits<qint64>::max() >> 8))
                return std::nullopt;
            value = (value << 8) | bytes[i];
        }
        return value;
    }
    qint64 value = 0;
    int i = 0;
    while (i < size && (field[i] == ' ' || field[i] == '\0'))
        ++i;
    bool any = false;
    for (; i < size && field[i] >= '0' && field[i] <= '7'; ++i) {
        if (value > (std::numeric_limits<qint64>::max() >> 3))
            return std::nullopt;
        value = value * 8 + (field[i] - '0');
        any = true;
    }
    for (; i < size; ++i)
        if (field[i] != ' ' && field[i] != '\0')
            return std::nullopt;
    return any ? std::optional<qint64>(value) : std::optional<qint64>(0);
}

QByteArray cString(const char* field, int size) {
    return QByteArray(field, int(strnlen(field, size_t(size))));
}

bool checksumMatches(const char* header) {
    const std::optional<qint64> stored = parseNumber(header + 148, 8);
    if (!stored)
        return false;
    qint64 sum = 0;
    for (int i = 0; i < blockSize; ++i)
        sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(header[i]);
    return sum == *stored;
}

// Splits an entry path into its parts, or fails for absolute paths and "..".
std::optional<QStringList> safeParts(const QByteArray& raw, QString& error) {
    const QString path = QString::fromUtf8(raw);
    if (path.startsWith(QLatin1Char('/'))) {
        error = QStringLiteral("The package holds an absolute path: ") + path;
        return std::nullopt;
    }
    QStringList parts;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            error = QStringLiteral("The package holds a path leaving its folder: ") + path;
            return std::nullopt;
        }
        parts << part;
    }
    return parts;
}

// A link target stays inside when it is relative, climbs no higher than the link's own folder allows and
// climbs only at its start (a ".." after a name could climb out of wherever another link leads).
bool linkStaysInside(const QStringList& linkParts, const QByteArray& target) {
    if (target.isEmpty() || target.startsWith('/'))
        return false;
    qsizetype depth = linkParts.size() - 1;
    bool climbing = true;
    bool named = false;
    for (const QString& part : QString::fromUtf8(target).split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!climbing || --depth < 0)
                return false;
        } else {
            climbing = false;
            named = true;
        }
    }
    return named; // a link to a folder above it, or to the root itself, could be climbed out of
}

class Extraction {
public:
    Extraction(const QString& root, const TarGzLimits& limits) : m_root(root), m_limits(limits) {}

    QString run(GzInput& in, const std::atomic_bool* cancel);

private:
    QString entry(char type, const QByteArray& path, const QByteArray& linkPath, qint64 size, qint64 mode,
                  GzInput& in);
    // Makes the parent folders of an entry, refusing to pass through a link or a file.
    QString makeParents(const QStringList& parts);
    QString writeFile(const QByteArray& full, qint64 size, qint64 mode, GzInput& in);
    QString skip(GzInput& in, qint64 size);
    QByteArray fullPath(const QStringList& parts) const {
        return QFile::encodeName(m_root + QLatin1Char('/') + parts.join(QLatin1Char('/')));
    }

    QString m_root;
    TarGzLimits m_limits;
    qint64 m_unpacked = 0;
    int m_entries = 0;
};

QString Extraction::run(GzInput& in, const std::atomic_bool* cancel) {
    QByteArray longPath, longLink, paxPath, paxLink;
    std::optional<qint64> paxSize;
    char header[blockSize];
    for (;;) {
        if (cancel && cancel->load())
            return QStringLiteral("Cancelled.");
        if (!in.read(header, blockSize))
            return in.error();
        if (std::all_of(header, header + blockSize, [](char c) { return c == 0; }))
            return QString(); // end of archive
        if (!checksumMatches(header))
            return QStringLiteral("The package is not a valid tar archive.");
        if (++m_entries > m_limits.maxEntries)
            return QStringLiteral("The package holds too many entries.");
        std::optional<qint64> size = parseNumber(header + 124, 12);
        const std::optional<qint64> mode = parseNumber(header + 100, 8);
        if (!size || !mode)
            return QStringLiteral("The package is not a valid tar archive.");
        const char type = header[156];

        // Meta entries describe the next real one.
        if (type == 'L' || type == 'K' || type == 'x' || type == 'g') {
            if (*size > (1 << 20))
                return QStringLiteral("The package has an oversized header.");
            QByteArray data(int(*size), Qt::Uninitialized);
            if (!in.read(data.data(), *size) || !in.read(header, (blockSize - *size % blockSize) % blockSize))
                return in.error();
            if (type == 'L')
                longPath = cString(data.constData(), int(data.size()));
            else if (type == 'K')
                longLink = cString(data.constData(), int(data.size()));
            else if (type == 'x') {
                // Records: "<length> <key>=<value>\n".
                qsizetype pos = 0;
                while (pos < data.size()) {
                    const qsizetype space = data.indexOf(' ', pos);
                    bool ok = false;
                    const qsizetype length = space < 0 ? 0 : data.mid(pos, space - pos).toLongLong(&ok);
                    if (!ok || length <= space - pos || pos + length > data.size())
                        return QStringLiteral("The package has a damaged extended header.");
                    const QByteArray record = data.mid(space + 1, pos + length - space - 2);
                    const qsizetype eq = record.indexOf('=');
                    const QByteArray key = record.left(eq), value = record.mid(eq + 1);
                    if (key == "path")
                        paxPath = value;
                    else if (key == "linkpath")
                        paxLink = value;
                    else if (key == "size") {
                        paxSize = value.toLongLong(&ok);
                        if (!ok || *paxSize < 0)
                            return QStringLiteral("The package has a damaged extended header.");
                    }
                    pos += length;
                }
            }
            continue;
        }

        QByteArray path = cString(header, 100);
        if (std::memcmp(header + 257, "ustar", 5) == 0 && header[345] != 0)
            path = cString(header + 345, 155) + '/' + path;
        QByteArray link = cString(header + 157, 100);
        if (!longPath.isEmpty())
            path = longPath;
        if (!paxPath.isEmpty())
            path = paxPath;
        if (!longLink.isEmpty())
            link = longLink;
        if (!paxLink.isEmpty())
            link = paxLink;
        if (paxSize)
            size = paxSize;
        longPath.clear(), longLink.clear(), paxPath.clear(), paxLink.clear(), paxSize.reset();

        const QString error = entry(type, path, link, *size, *mode, in);
        if (!error.isEmpty())
            return error;
    }
}

QString Extraction::entry(char type, const QByteArray& path, const QByteArray& linkPath, qint64 size,
                          qint64 mode, GzInput& in) {
    QString error;
    const std::optional<QStringList> parts = safeParts(path, error);
    if (!parts)
        return error;
    if (parts->isEmpty()) // the archive's own root folder
        return type == '5' ? skip(in, size) : QStringLiteral("The package holds an entry without a name.");
    error = makeParents(*parts);
    if (!error.isEmpty())
        return error;
    const QByteArray full = fullPath(*parts);
    struct stat existing {};
    const bool exists = ::lstat(full.constData(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode))
        return QStringLiteral("The package writes through a link: ") + QString::fromUtf8(path);

    switch (type) {
    case '0':
    case '\0':
    case '7':
        if (exists && !S_ISREG(existing.st_mode))
            return QStringLiteral("The package replaces a folder by a file: ") + QString::fromUtf8(path);
        return writeFile(full, size, mode, in);
    case '5':
        if (exists && !S_ISDIR(existing.st_mode))
            return QStringLiteral("The package replaces a file by a folder: ") + QString::fromUtf8(path);
        if (!exists && ::mkdir(full.constData(), 0755) != 0)
            return QStringLiteral("Cannot create a folder: ") + errnoText();
        return skip(in, size);
    case '2':
        if (!linkStaysInside(*parts, linkPath))
            return QStringLiteral("The package holds a link leaving its folder: ") + QString::fromUtf8(path);
        if (exists)
            return QStringLiteral("The package holds a link over another entry: ") + QString::fromUtf8(path);
        if (::symlink(linkPath.constData(), full.constData()) != 0)
            return QStringLiteral("Cannot create a link: ") + errnoText();
        return skip(in, size);
    case '1': {
        // A hard link names an earlier entry of the archive; it becomes a copy of that file.
        const std::optional<QStringList> targetParts = safeParts(linkPath, error);
        if (!targetParts || targetParts->isEmpty())
            return QStringLiteral("The package holds a link leaving its folder: ") + QString::fromUtf8(path);
        const QByteArray target = fullPath(*targetParts);
        struct stat source {};
        if (!makeParents(*targetParts).isEmpty() || ::lstat(target.constData(), &source) != 0 ||
            !S_ISREG(source.st_mode) || exists)
            return QStringLiteral("The package holds a bad hard link: ") + QString::fromUtf8(path);
        QFile from(QFile::decodeName(target));
        if (!from.copy(QFile::decodeName(full)))
            return QStringLiteral("Cannot copy a hard-linked file: ") + from.errorString();
        return skip(in, size);
    }
    default:
        return QStringLiteral("The package holds a special file: ") + QString::fromUtf8(path);
    }
}

QString Extraction::makeParents(const QStringList& parts) {
    QString dir = m_root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        dir += QLatin1Char('/') + parts[i];
        const QByteArray native = QFile::encodeName(dir);
        struct stat st {};
        if (::lstat(native.constData(), &st) == 0) {
            if (S_ISLNK(st.st_mode))
                return QStringLiteral("The package writes through a link: ") + parts.join(QLatin1Char('/'));
            if (!S_ISDIR(st.st_mode))
                return QStringLiteral("The package puts an entry inside a file: ") +
                       parts.join(QLatin1Char('/'));
        } else if (::mkdir(native.constData(), 0755) != 0) {
            return QStringLiteral("Cannot create a folder: ") + errnoText();
        }
    }
    return QString();
}

QString Extraction::writeFile(const QByteArray& full, qint64 size, qint64 mode, GzInput& in) {
    m_unpacked += size;
    if (size < 0 || m_unpacked > m_limits.maxUnpackedBytes)
        return QStringLiteral("The package unpacks to more than allowed.");
    // Owner may always write, so that a later entry or the next update can replace the file.
    const mode_t perms = mode_t(mode & 0755) | 0600;
    const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, perms);
    if (fd < 0)
        return QStringLiteral("Cannot create a file: ") + errnoText();
    ::fchmod(fd, perms);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 left = size;
    QString error;
    while (left > 0 && error.isEmpty()) {
        const qint64 n = std::min<qint64>(left, buffer.size());
        if (!in.read(buffer.data(), n)) {
            error = in.error();
            break;
        }
        for (qint64 done = 0; done < n;) {
            const ssize_t w = ::write(fd, buffer.constData() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                error = QStringLiteral("Cannot write a file: ") + errnoText();
                break;
            }
            done += w;
        }
        left -= n;
    }
    if (::close(fd) != 0 && error.isEmpty())
        error = QStringLiteral("Cannot write a file: ") + errnoText();
    if (!error.isEmpty())
        return error;
    char padding[blockSize];
    return in.read(padding, (blockSize - size % blockSize) % blockSize) ? QString() : in.error();
}

// Skips an entry's data (or the padding after it).
QString Extraction::skip(GzInput& in, qint64 size) {
    const qint64 padded = size % blockSize == 0 ? size : size + blockSize - size % blockSize;
    char scratch[blockSize];
    for (qint64 left = padded; left > 0; left -= blockSize)
        if (!in.read(scratch, std::min<qint64>(left, blockSize)))
            return in.error();
    return QString();
}

} // namespace

QString extractTarGz(const QString& archivePath, const QString& targetDir, const TarGzLimits& limits,
                     const std::atomic_bool* cancel) {
    GzInput in(archivePath);
    if (!in.isOpen())
        return QStringLiteral("The downloaded package cannot be opened.");
    Extraction extraction(targetDir, limits);
    return extraction.run(in, cancel);
}

#endif

} // namespace rz
