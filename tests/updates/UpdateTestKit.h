#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

namespace rz::test {

// Runs a command-line program with a bounded wait; fails the test when it does not succeed.
QByteArray runTool(const QString& program, const QStringList& arguments, const QString& workDir = {});

// A throwaway certificate authority and a server certificate for 127.0.0.1, made with openssl.
struct TestTls {
    QSslCertificate ca;
    QSslCertificate serverCert;
    QSslKey serverKey;
    static TestTls create(const QString& dir);
    // A client configuration that trusts this authority and nothing else.
    QSslConfiguration clientConfiguration() const;
};

// A minisign key pair made with the minisign program.
struct MinisignKeys {
    QString publicKeyFile;
    QString secretKeyFile;
    static MinisignKeys create(const QString& dir, const QString& name);
    // The public key file, Base64 in one line, as the build settings carry it.
    QByteArray base64Line() const;
    // The signature file of `file`, Base64-encoded as a manifest carries it.
    QString sign(const QString& file, bool legacy = false, const QString& trustedComment = {}) const;
};

// One answer of the test server.
struct TestRoute {
    enum class Mode {
        Normal,   // Content-Length and the whole body
        NoLength, // no Content-Length; the end of the connection ends the body
        Truncate, // announces the whole body, sends half of it, closes
        Longer,   // announces less than it sends
        Stall,    // announces the body, sends a little, then nothing
    };
    TestRoute(int status = 200, QByteArray body = {}, Mode mode = Mode::Normal, QByteArray location = {})
        : status(status), body(std::move(body)), mode(mode), location(std::move(location)) {}
    int status = 200;
    QByteArray body;
    Mode mode = Mode::Normal;
    QByteArray location; // for redirects
};

// An HTTPS server on 127.0.0.1 inside the test, answering from a table of paths. It shares the test's
// thread with the updater, so an updater that blocked its thread would stall both and fail the test.
class HttpsTestServer final : public QTcpServer {
    Q_OBJECT
public:
    explicit HttpsTestServer(const TestTls& tls);
    void route(const QString& path, TestRoute route) { m_routes[path] = std::move(route); }
    QUrl url(const QString& path) const;
    int hits(const QString& path) const { return m_hits.value(path); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void answer(class QSslSocket* socket, const QByteArray& request);

    const TestTls& m_tls;
    QMap<QString, TestRoute> m_routes;
    QMap<QString, int> m_hits;
};

// Collects the log messages written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool contains(const QString& text) const { return m_lines.join(QLatin1Char('\n')).contains(text); }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static inline LogCapture* s_current = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous;
};

// The tools every updater test shares, made once per test program: a certificate authority with a
// server certificate, our release key and a stranger's key.
struct UpdateTestTools {
    QString dir;
    TestTls tls;
    MinisignKeys keys;
    MinisignKeys otherKeys;
};
const UpdateTestTools& updateTestTools();

// A .tar.gz written entry by entry, for archives a well-behaved tar would never produce.
class TarGzWriter {
public:
    void file(const QByteArray& path, const QByteArray& data, int mode = 0644);
    void dir(const QByteArray& path);
    void symlink(const QByteArray& path, const QByteArray& target);
    void hardlink(const QByteArray& path, const QByteArray& target);
    void special(const QByteArray& path, char type);
    // A meta entry describing the next one: 'L' (GNU long name), 'K' (GNU long link), 'x' (pax).
    void meta(char type, const QByteArray& data);
    // A pax header from key/value records.
    void pax(const QList<std::pair<QByteArray, QByteArray>>& records);
    // A file header whose 12-byte size field is given as is (base-256 sizes), with no data after it.
    void rawSizeFile(const QByteArray& path, const QByteArray& sizeField);
    QByteArray gzipped() const;

private:
    void header(const QByteArray& path, char type, qint64 size, int mode, const QByteArray& link,
                const QByteArray& rawSize = {});
    QByteArray m_tar;
};

} // namespace rz::test
