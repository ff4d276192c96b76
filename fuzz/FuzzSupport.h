#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// Shared by the fuzz targets: one Qt application object and one scratch folder per process.
namespace rz::fuzz {

inline QByteArray bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app)
}

inline const QString& scratch() {
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

// Writes the input to a file of the scratch folder, for readers that take a path; empty on failure.
inline QString writeScratch(const QString& name, const std::uint8_t* data, std::size_t size) {
    const QString path = scratch() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes(data, size)) != qint64(size))
        return QString();
    return path;
}

} // namespace rz::fuzz
