// The update archive reader. Input that is not gzip is taken for a tar stream and compressed here, so
// that the fuzzer's mutations reach the tar entries and our refusal rules, not only the gzip layer.
#include "FuzzSupport.h"
#include "updates/TarGzExtractor.h"

#include <QDir>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

namespace {

QByteArray gzip(const QByteArray& raw) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(int(deflateBound(&z, uLong(raw.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    z.avail_in = uInt(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rz::fuzz::ensureApplication();
    QByteArray archive = rz::fuzz::bytes(data, size);
    if (!archive.startsWith("\x1f\x8b"))
        archive = gzip(archive);
    const int fd = memfd_create("archive", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (::write(fd, archive.constData(), size_t(archive.size())) == archive.size()) {
        const QString out = rz::fuzz::scratch() + QStringLiteral("/out");
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        (void)rz::extractTarGz(fd, out, {1 << 20, 1000});
        // Nothing may appear beside the target folder.
        if (QDir(rz::fuzz::scratch())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                .size() != 1)
            abort();
        QDir(out).removeRecursively();
    }
    ::close(fd);
    return 0;
}
