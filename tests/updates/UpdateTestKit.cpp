/*
 * Gives the updater tests real inputs: certificates and signatures made by the openssl and
 * minisign programs, an HTTPS server driven by the event loop, captured log text, and tar archives
 * built byte by byte. Failures in these helpers are mostly recorded with EXPECT, so the helper
 * carries on and the test fails at its end. The certificates and keys are made once, on the first
 * call for the shared tools, and live in one temporary folder. A test usually builds an archive,
 * writes it to disk, has it signed there, and then serves it or hands it straight to the code
 * under test.
 */
#include "UpdateTestKit.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

namespace rz::test {

// Waits up to 10 seconds for the start and 20 more for the end. A missing program, a crash and a
// non-zero exit code each fail the test with the program's error output in the message, yet the
// standard output is still returned, so callers go on with whatever was produced.
QByteArray runTool(const QString& program, const QStringList& arguments, const QString& workDir) {
    QProcess process;
    if (!workDir.isEmpty())
        process.setWorkingDirectory(workDir);
    process.start(program, arguments);
    const bool finished = process.waitForStarted(10'000) && process.waitForFinished(20'000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
        << process.readAllStandardError().toStdString();
    if (!finished)
        process.kill();
    return process.readAllStandardOutput();
}

// Makes a self-signed authority, then a server key with a signing request, then signs that request
// with the authority's key. Each openssl run reads files left by the one before, so the order is
// fixed.
TestTls TestTls::create(const QString& dir) {
    const auto path = [&](const char* name) { return QDir(dir).filePath(QString::fromLatin1(name)); };
    QFile ext(path("server.ext"));
    EXPECT_TRUE(ext.open(QIODevice::WriteOnly));
    ext.write("subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n");
    // Closing writes out the buffered text before openssl reads the file in the last run.
    ext.close();
    const QString openssl = QStringLiteral("openssl");
    const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    runTool(openssl,
            QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                QStringList{QStringLiteral("-keyout"), path("ca.key"), QStringLiteral("-out"), path("ca.pem"),
                            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                            QStringLiteral("/CN=Rororoz test CA"), QStringLiteral("-addext"),
                            QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                            QStringLiteral("keyUsage=critical,keyCertSign")});
    runTool(openssl,
            QStringList{QStringLiteral("req")} + ec +
                QStringList{QStringLiteral("-keyout"), path("server.key"), QStringLiteral("-out"),
                            path("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")});
    runTool(openssl,
            {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), path("server.csr"),
             QStringLiteral("-CA"), path("ca.pem"), QStringLiteral("-CAkey"), path("ca.key"),
             QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), path("server.pem"),
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), path("server.ext")});
    TestTls tls;
    tls.ca = QSslCertificate(readFile(path("ca.pem")));
    tls.serverCert = QSslCertificate(readFile(path("server.pem")));
    // QSslKey has to be told the algorithm; it matches the "ec" key type asked of openssl above.
    tls.serverKey = QSslKey(readFile(path("server.key")), QSsl::Ec);
    EXPECT_FALSE(tls.ca.isNull());
    EXPECT_FALSE(tls.serverCert.isNull());
    EXPECT_FALSE(tls.serverKey.isNull());
    return tls;
}

QSslConfiguration TestTls::clientConfiguration() const {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Replaces the default list of authorities instead of adding to it, so a server certificate
    // from a public authority is refused as well.
    config.setCaCertificates({ca});
    return config;
}

MinisignKeys MinisignKeys::create(const QString& dir, const QString& name) {
    MinisignKeys keys;
    keys.publicKeyFile = QDir(dir).filePath(name + QStringLiteral(".pub"));
    keys.secretKeyFile = QDir(dir).filePath(name + QStringLiteral(".key"));
    // -W makes a key without a password, so neither this run nor a later signing stops at a
    // prompt. Pairs in the same folder need different names, because minisign does not overwrite
    // an existing key file unasked.
    runTool(QStringLiteral("minisign"), {QStringLiteral("-G"), QStringLiteral("-W"), QStringLiteral("-p"),
                                         keys.publicKeyFile, QStringLiteral("-s"), keys.secretKeyFile});
    return keys;
}

QByteArray MinisignKeys::base64Line() const {
    return readFile(publicKeyFile).toBase64();
}

QString MinisignKeys::sign(const QString& file, bool legacy, const QString& trustedComment) const {
    const QString signature = file + QStringLiteral(".minisig");
    // With the old signature gone, a failed run cannot hand back the previous one as if it were
    // new.
    QFile::remove(signature);
    QStringList args = {QStringLiteral("-S"),
                        QStringLiteral("-s"),
                        secretKeyFile,
                        QStringLiteral("-m"),
                        file,
                        QStringLiteral("-x"),
                        signature};
    if (legacy)
        args << QStringLiteral("-l");
    if (!trustedComment.isEmpty())
        args << QStringLiteral("-t") << trustedComment;
    runTool(QStringLiteral("minisign"), args);
    return QString::fromLatin1(readFile(signature).toBase64());
}

// Port 0 lets the system pick a free port, so parallel test programs do not collide. The TestTls
// is held by reference and must outlive the server.
HttpsTestServer::HttpsTestServer(const TestTls& tls) : m_tls(tls) {
    EXPECT_TRUE(listen(QHostAddress::LocalHost, 0));
}

QUrl HttpsTestServer::url(const QString& path) const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void HttpsTestServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_tls.serverCert);
    socket->setPrivateKey(m_tls.serverKey);
    // A request may arrive in several pieces, so the bytes gather here until the blank line that
    // ends the head. The buffer is shared with the lambda and lives as long as the connection.
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
        // The request is already complete and answered; later bytes must not trigger a second
        // answer.
        if (request->endsWith("\r\n\r\n"))
            return;
        *request += socket->readAll();
        if (request->contains("\r\n\r\n"))
            answer(socket, *request);
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // The certificate and key have to be set before the handshake starts.
    socket->startServerEncryption();
}

// Counts the hit, looks the path up exactly as requested, and writes head and body as the route's
// mode says. A path without a route gets a 404, and its hit is counted too.
void HttpsTestServer::answer(QSslSocket* socket, const QByteArray& request) {
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
    ++m_hits[path];
    const auto it = m_routes.constFind(path);
    const TestRoute route = it == m_routes.constEnd() ? TestRoute{404, "not found"} : *it;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " X\r\nConnection: close\r\n";
    if (!route.location.isEmpty())
        head += "Location: " + route.location + "\r\n";
    const qint64 size = route.body.size();
    switch (route.mode) {
    case TestRoute::Mode::Normal:
    case TestRoute::Mode::Truncate:
    case TestRoute::Mode::Stall:
        head += "Content-Length: " + QByteArray::number(size) + "\r\n";
        break;
    case TestRoute::Mode::Longer:
        // For a body of 1000 bytes this announces 750, while all 1000 are sent below. Bodies under
        // 4 bytes are announced in full, since size / 4 is then 0.
        head += "Content-Length: " + QByteArray::number(size - size / 4) + "\r\n";
        break;
    case TestRoute::Mode::NoLength:
        break;
    }
    socket->write(head + "\r\n");
    switch (route.mode) {
    case TestRoute::Mode::Truncate:
        socket->write(route.body.left(size / 2));
        break;
    case TestRoute::Mode::Stall:
        // At most 64 bytes go out, so only a longer body leaves the client waiting for the rest.
        socket->write(route.body.left(std::min<qint64>(size, 64)));
        socket->flush();
        return; // keep the connection open and silent
    default:
        socket->write(route.body);
        break;
    }
    // Closes once the pending bytes are written. In NoLength mode this close is what tells the
    // client that the body is complete.
    socket->disconnectFromHost();
}

// The handler is a plain function without an object, so it finds the capture through s_current.
// That holds one pointer, so captures must not overlap. Messages are collected and not passed on
// to the previous handler.
LogCapture::LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handler)) {
    s_current = this;
}

LogCapture::~LogCapture() {
    s_current = nullptr;
    qInstallMessageHandler(m_previous);
}

void LogCapture::handler(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (s_current)
        s_current->m_lines << message;
}

const UpdateTestTools& updateTestTools() {
    // Lives until the program ends; the folder goes with it.
    static TempDir dir;
    // The members are set in order within one folder, which must exist first; the static above
    // sees to that. The two key pairs differ in name and so in files.
    static const UpdateTestTools tools{dir.path(), TestTls::create(dir.path()),
                                       MinisignKeys::create(dir.path(), QStringLiteral("release")),
                                       MinisignKeys::create(dir.path(), QStringLiteral("stranger"))};
    return tools;
}

void TarGzWriter::header(const QByteArray& path, char type, qint64 size, int mode, const QByteArray& link,
                         const QByteArray& rawSize) {
    // One 512-byte ustar block. Fields left untouched stay zero.
    QByteArray h(512, '\0');
    auto put = [&h](int offset, const QByteArray& value) {
        std::copy(value.begin(), value.end(), h.begin() + offset);
    };
    auto octal = [](qint64 value, int width) -> QByteArray {
        // Pads with zeros to width - 1 digits and ends with a NUL: octal(1500, 12) gives
        // "00000002734" and the NUL.
        return QByteArray::number(value, 8).rightJustified(width - 1, '0') + '\0';
    };
    // The field holds 100 bytes and a longer name is cut; a meta or pax entry before this one has
    // to carry the full name.
    put(0, path.left(100));
    put(100, octal(mode, 8));
    put(108, octal(0, 8));
    put(116, octal(0, 8));
    put(124, rawSize.isEmpty() ? octal(size, 12) : rawSize.left(12));
    put(136, octal(1700000000, 12));
    // The checksum is defined over the header with its own field filled with spaces, so this comes
    // before the sum.
    put(148, QByteArray(8, ' '));
    h[156] = type;
    put(157, link.left(100));
    // The literal is split because "\000" would be read as a single octal escape; the length of 8
    // keeps the NUL inside.
    put(257, QByteArray("ustar\0"
                        "00",
                        8));
    int sum = 0;
    for (char c : h)
        sum += static_cast<unsigned char>(c);
    put(148, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
    m_tar += h;
}

void TarGzWriter::file(const QByteArray& path, const QByteArray& data, int mode) {
    header(path, '0', data.size(), mode, {});
    m_tar += data;
    // Fills up to the next 512-byte border: 1500 bytes get 36 more. The outer modulo turns 512
    // into 0 when the data already ends on the border.
    m_tar += QByteArray((512 - data.size() % 512) % 512, '\0');
}

void TarGzWriter::meta(char type, const QByteArray& data) {
    header("././@meta", type, data.size(), 0644, {});
    m_tar += data;
    m_tar += QByteArray((512 - data.size() % 512) % 512, '\0');
}

void TarGzWriter::pax(const QList<std::pair<QByteArray, QByteArray>>& records) {
    QByteArray data;
    for (const auto& [key, value] : records) {
        const QByteArray body = ' ' + key + '=' + value + '\n';
        // The length counts its own digits.
        qsizetype length = body.size() + 1;
        // Key "path" with a two-byte value has a body of 9 bytes. The first try, 10, fails as 2
        // digits + 9 = 11; then 11 fits, giving "11 path=ab".
        while (QByteArray::number(length).size() + body.size() != length)
            ++length;
        data += QByteArray::number(length) + body;
    }
    meta('x', data);
}

void TarGzWriter::rawSizeFile(const QByteArray& path, const QByteArray& sizeField) {
    header(path, '0', 0, 0644, {}, sizeField);
}

void TarGzWriter::dir(const QByteArray& path) {
    header(path, '5', 0, 0755, {});
}

void TarGzWriter::symlink(const QByteArray& path, const QByteArray& target) {
    header(path, '2', 0, 0777, target);
}

void TarGzWriter::hardlink(const QByteArray& path, const QByteArray& target) {
    header(path, '1', 0, 0644, target);
}

void TarGzWriter::special(const QByteArray& path, char type) {
    header(path, type, 0, 0644, {});
}

QByteArray TarGzWriter::gzipped() const {
    // Two zero blocks mark the end of a tar. They go into a copy, so entries can still be added
    // afterwards.
    const QByteArray tar = m_tar + QByteArray(1024, '\0');
    QTemporaryFile out;
    EXPECT_TRUE(out.open());
    // gzclose closes the descriptor it was given, so it gets a duplicate and the temporary file
    // stays open for reading. gzclose also writes the last compressed bytes, so it must run before
    // the file is read back.
    gzFile gz = gzdopen(dup(out.handle()), "wb");
    gzwrite(gz, tar.constData(), unsigned(tar.size()));
    gzclose(gz);
    out.seek(0);
    return out.readAll();
}

} // namespace rz::test
