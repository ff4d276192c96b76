/*
 * Unpacks a gzip-compressed tar into a folder, with libarchive reading the entries and this code
 * creating the files itself. The open step checks the gzip mark and rewinds; an Extraction then
 * walks the entries in order, checks each name, makes its parent folders and writes it according
 * to its kind. Byte and entry counts add up over the whole archive. The first problem ends the
 * walk with its text, and whatever was written before it stays in the folder. On Windows both
 * overloads return an error at once.
 */
#include "updates/TarGzExtractor.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#ifndef Q_OS_WIN
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rz {

#ifdef Q_OS_WIN

QString extractTarGz(int, const QString&, const TarGzLimits&, const std::atomic_bool*) {
    return QStringLiteral("Archives are not installed on this platform.");
}

QString extractTarGz(const QString&, const QString&, const TarGzLimits&, const std::atomic_bool*) {
    return QStringLiteral("Archives are not installed on this platform.");
}

#else

namespace {

// Call it straight after the failing call, before another one overwrites errno.
QString errnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Splits an entry path into its parts, or fails for absolute paths and "..".
std::optional<QStringList> safeParts(const QByteArray& raw, QString& error) {
    const QString path = QString::fromUtf8(raw);
    if (path.startsWith(QLatin1Char('/'))) {
        error = QStringLiteral("The package holds an absolute path: ") + path;
        return std::nullopt;
    }
    // Empty and "." parts are dropped: "./a//b" gives "a" and "b", and "./" gives an empty list,
    // which each caller has to handle. Paths on disk are built from these parts, not from the raw
    // name.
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
    // The number of folders between the root and the link. For a link a/b/l it is 2, so "../../x"
    // climbs to 0 and passes, while "../../../x" reaches -1 and is refused.
    qsizetype depth = linkParts.size() - 1;
    bool climbing = true;
    bool named = false;
    for (const QString& part : QString::fromUtf8(target).split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // Even "x/../y" is refused, since x may itself be a link.
            if (!climbing || --depth < 0)
                return false;
        } else {
            climbing = false;
            named = true;
        }
    }
    return named; // a link to a folder above it, or to the root itself, could be climbed out of
}

// A text of libarchive's, as a C string that may hold no byte beyond its end: the same bytes are
// checked and used.
std::optional<QByteArray> entryText(const char* text) {
    if (!text)
        return std::nullopt;
    return QByteArray(text);
}

QString damaged(archive* a) {
    // libarchive may have no message to give, hence the fallback word.
    const char* text = archive_error_string(a);
    return QStringLiteral("The package is damaged: ") +
           (text ? QString::fromLocal8Bit(text) : QStringLiteral("unreadable"));
}

// Frees the reader on every return path. It must not be copied, or one handle would be freed
// twice. The descriptor it reads from stays with the caller.
struct ArchiveReader {
    archive* a = archive_read_new();
    ~ArchiveReader() { archive_read_free(a); }
};

// Holds the state of one run; its totals are never reset, so each archive needs its own object.
class Extraction {
public:
    Extraction(const QString& root, const TarGzLimits& limits, const std::atomic_bool* cancel)
        : m_root(root), m_limits(limits), m_cancel(cancel) {}

    QString run(archive* a);

private:
    QString entry(archive* a, archive_entry* e);
    // Makes the parent folders of an entry, refusing to pass through a link or a file.
    QString makeParents(const QStringList& parts);
    QString writeData(archive* a, int fd);
    QString copyFile(const QByteArray& from, int to);
    // Callers count a block before writing it, so the block that crosses the limit is not written.
    // Reaching the limit exactly is allowed.
    QString count(qint64 bytes) {
        m_unpacked += bytes;
        return m_unpacked > m_limits.maxUnpackedBytes
                   ? QStringLiteral("The package unpacks to more than allowed.")
                   : QString();
    }
    // Without a flag the work cannot be cancelled.
    bool cancelled() const { return m_cancel && m_cancel->load(); }
    // Expects parts that came from safeParts; nothing is checked again here.
    QByteArray fullPath(const QStringList& parts) const {
        return QFile::encodeName(m_root + QLatin1Char('/') + parts.join(QLatin1Char('/')));
    }

    QString m_root;
    TarGzLimits m_limits;
    const std::atomic_bool* m_cancel;
    qint64 m_unpacked = 0;
    int m_entries = 0;
};

QString Extraction::run(archive* a) {
    for (;;) {
        if (cancelled())
            return QStringLiteral("Cancelled.");
        archive_entry* e = nullptr;
        // The entry belongs to libarchive and is reused for the next header, so entry() must be
        // done with it when it returns.
        const int rc = archive_read_next_header(a, &e);
        if (rc == ARCHIVE_EOF)
            return QString();
        // The codes are negative and get worse downwards: a warning lets the run go on, a failed
        // or fatal result ends it.
        if (rc < ARCHIVE_WARN)
            return damaged(a);
        if (archive_filter_code(a, 0) != ARCHIVE_FILTER_GZIP)
            return QStringLiteral("The package is not a gzip archive.");
        // Folders and links count too. With a limit of 3, the fourth entry fails.
        if (++m_entries > m_limits.maxEntries)
            return QStringLiteral("The package holds too many entries.");
        const QString error = entry(a, e);
        if (!error.isEmpty())
            return error;
    }
}

// The order matters: the name is checked before any path is built from it, and the parents are
// checked before the entry itself is looked up, so that the lookup cannot pass through a link.
QString Extraction::entry(archive* a, archive_entry* e) {
    const std::optional<QByteArray> path = entryText(archive_entry_pathname(e));
    if (!path)
        return QStringLiteral("The package holds a name that cannot be read.");
    const QString shown = QString::fromUtf8(*path);
    QString error;
    const std::optional<QStringList> parts = safeParts(*path, error);
    if (!parts)
        return error;
    const mode_t type = archive_entry_filetype(e);
    const char* hardlink = archive_entry_hardlink(e);
    // An entry such as "./" creates nothing, as the target folder must already exist.
    if (parts->isEmpty()) // the archive's own root folder
        return type == AE_IFDIR && !hardlink ? QString()
                                             : QStringLiteral("The package holds an entry without a name.");
    error = makeParents(*parts);
    if (!error.isEmpty())
        return error;
    const QByteArray full = fullPath(*parts);
    struct stat existing {};
    // lstat looks at a link itself, not at what it leads to. Other lstat failures also read as
    // "not there" and show up when the entry is created.
    const bool exists = ::lstat(full.constData(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode))
        return QStringLiteral("The package writes through a link: ") + shown;
    // Owner may always write, so that a later entry or the next update can replace the file.
    const mode_t perms = mode_t(archive_entry_perm(e) & 0755) | 0600;

    // Settled before the switch, so the entry's file type plays no part for a hard link.
    if (hardlink) {
        // A hard link names an earlier entry of the archive; it becomes a copy of that file.
        const std::optional<QStringList> targetParts = safeParts(QByteArray(hardlink), error);
        if (!targetParts || targetParts->isEmpty())
            return QStringLiteral("The package holds a link leaving its folder: ") + shown;
        const QByteArray target = fullPath(*targetParts);
        struct stat source {};
        // makeParents also proves that no folder on the way to the source is a link. A source that
        // has not been unpacked yet fails the lstat, and a link naming itself fails either there
        // or on `exists`.
        if (!makeParents(*targetParts).isEmpty() || ::lstat(target.constData(), &source) != 0 ||
            !S_ISREG(source.st_mode) || exists)
            return QStringLiteral("The package holds a bad hard link: ") + shown;
        // O_EXCL insists on a new file: unlike a plain file, a hard link never replaces an earlier
        // entry.
        const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              source.st_mode & 0755);
        if (fd < 0)
            return QStringLiteral("Cannot create a file: ") + errnoText();
        error = copyFile(target, fd);
        // Closing can report a write that failed late; an error found earlier keeps precedence.
        if (::close(fd) != 0 && error.isEmpty())
            error = QStringLiteral("Cannot write a file: ") + errnoText();
        return error;
    }

    switch (type) {
    case AE_IFREG: {
        if (exists && !S_ISREG(existing.st_mode))
            return QStringLiteral("The package replaces a folder by a file: ") + shown;
        // Catches holes announced in the header; writeData catches those that appear only in the
        // offsets.
        if (archive_entry_sparse_count(e) > 0)
            return QStringLiteral("The package holds a sparse file: ") + shown;
        // O_TRUNC lets a later entry replace an earlier file of the same name. The umask cuts the
        // mode given here, and an existing file ignores it, so fchmod sets it again: 0444 in the
        // archive becomes 0644, and 04777 becomes 0755.
        const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, perms);
        if (fd < 0)
            return QStringLiteral("Cannot create a file: ") + errnoText();
        ::fchmod(fd, perms);
        error = writeData(a, fd);
        if (::close(fd) != 0 && error.isEmpty())
            error = QStringLiteral("Cannot write a file: ") + errnoText();
        return error;
    }
    case AE_IFDIR:
        if (exists && !S_ISDIR(existing.st_mode))
            return QStringLiteral("The package replaces a file by a folder: ") + shown;
        // An existing folder is kept, because makeParents may have made it for a file listed
        // earlier. The archive's own folder mode is not used.
        if (!exists && ::mkdir(full.constData(), 0755) != 0)
            return QStringLiteral("Cannot create a folder: ") + errnoText();
        return QString();
    case AE_IFLNK: {
        const std::optional<QByteArray> target = entryText(archive_entry_symlink(e));
        if (!target || !linkStaysInside(*parts, *target))
            return QStringLiteral("The package holds a link leaving its folder: ") + shown;
        // A link replaces nothing. Its target need not exist yet, and later entries cannot be
        // written through it, since makeParents and the lstat check above refuse links.
        if (exists)
            return QStringLiteral("The package holds a link over another entry: ") + shown;
        if (::symlink(target->constData(), full.constData()) != 0)
            return QStringLiteral("Cannot create a link: ") + errnoText();
        return QString();
    }
    default:
        return QStringLiteral("The package holds a special file: ") + shown;
    }
}

QString Extraction::makeParents(const QStringList& parts) {
    QString dir = m_root;
    // Stops before the last part, which is the entry itself: for a/b/c it handles a and a/b, and
    // for a single name nothing. The root is neither made nor checked.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        dir += QLatin1Char('/') + parts[i];
        const QByteArray native = QFile::encodeName(dir);
        struct stat st {};
        // Every level is looked up again for each entry, since an earlier entry may have put a
        // link or file there.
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

// write may take less than asked: if 4 of 10 bytes go out, the loop goes on with the other 6. On
// failure errno is left for the caller's message.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t w = ::write(fd, data, size);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += w;
        size -= size_t(w);
    }
    return true;
}

QString Extraction::writeData(archive* a, int fd) {
    // Where the next block has to start. After one block of 4096 bytes it is 4096; a block at 8192
    // would mean a hole between them.
    la_int64_t expected = 0;
    for (;;) {
        // Asked before each block, so that a single large file can be stopped midway.
        if (cancelled())
            return QStringLiteral("Cancelled.");
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int rc = archive_read_data_block(a, &block, &size, &offset);
        if (rc == ARCHIVE_EOF)
            return QString();
        if (rc < ARCHIVE_WARN)
            return damaged(a);
        // Data with holes comes in pieces at later offsets; only plain files are accepted.
        if (offset != expected)
            return QStringLiteral("The package holds a sparse file.");
        const QString over = count(qint64(size));
        if (!over.isEmpty())
            return over;
        if (!writeAll(fd, static_cast<const char*>(block), size))
            return QStringLiteral("Cannot write a file: ") + errnoText();
        expected += la_int64_t(size);
    }
}

// Opens and closes the source itself; `to` remains the caller's to close.
QString Extraction::copyFile(const QByteArray& from, int to) {
    const int fd = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("Cannot copy a hard-linked file: ") + errnoText();
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    QString error;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = QStringLiteral("Cannot copy a hard-linked file: ") + errnoText();
            break;
        }
        if (n == 0)
            break;
        // Copies count in full: a 1 GiB file with two hard links comes to 3 GiB and breaks the
        // default limit of 2 GiB.
        error = count(n);
        if (!error.isEmpty())
            break;
        if (!writeAll(to, buffer.constData(), size_t(n))) {
            error = QStringLiteral("Cannot write a file: ") + errnoText();
            break;
        }
    }
    ::close(fd);
    return error;
}

} // namespace

QString extractTarGz(int archiveFd, const QString& targetDir, const TarGzLimits& limits,
                     const std::atomic_bool* cancel) {
    unsigned char magic[2] = {};
    // pread needs a seekable descriptor and leaves its position alone.
    if (::pread(archiveFd, magic, 2, 0) != 2 || magic[0] != 0x1f || magic[1] != 0x8b)
        return QStringLiteral("The package is not a gzip archive.");
    // libarchive reads from the current position, which earlier use of the descriptor may have
    // moved.
    if (::lseek(archiveFd, 0, SEEK_SET) != 0)
        return QStringLiteral("The downloaded package cannot be read: ") + errnoText();
    ArchiveReader reader;
    if (!reader.a)
        return QStringLiteral("The archive reader could not start.");
    // Only gzip and tar are enabled, so libarchive does not recognise other formats.
    archive_read_support_filter_gzip(reader.a);
    archive_read_support_format_tar(reader.a);
    if (archive_read_open_fd(reader.a, archiveFd, 1 << 16) != ARCHIVE_OK)
        return damaged(reader.a);
    Extraction extraction(targetDir, limits, cancel);
    return extraction.run(reader.a);
}

// This overload owns the descriptor and closes it after the run, whatever the result.
QString extractTarGz(const QString& archivePath, const QString& targetDir, const TarGzLimits& limits,
                     const std::atomic_bool* cancel) {
    const int fd = ::open(QFile::encodeName(archivePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("The downloaded package cannot be opened.");
    QString error = extractTarGz(fd, targetDir, limits, cancel);
    ::close(fd);
    return error;
}

#endif

} // namespace rz
