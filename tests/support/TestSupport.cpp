#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace rz::test {

TempDir::TempDir() {
    EXPECT_TRUE(m_dir.isValid());
}

qint64 ms(const char* isoUtc) {
    const QDateTime dt = QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODateWithMs);
    EXPECT_TRUE(dt.isValid()) << isoUtc;
    return dt.toMSecsSinceEpoch();
}

bool waitUntil(const std::function<bool()>& predicate, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!predicate()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString binaryDir() {
    return QString::fromUtf8(ROROROZ_BINARY_DIR);
}
QString testDataDir() {
    return QString::fromUtf8(ROROROZ_TEST_DATA_DIR);
}

} // namespace rz::test
