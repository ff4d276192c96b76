#pragma once

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace rz {

// One GET over HTTPS with the guards an updater needs: https only (redirects included), a size cap, a
// stall timeout and an overall deadline, no transparent decompression (the length is the length).
// Reports through its callbacks on the caller's thread; `onDone` runs exactly once, never from within
// start(). Delete it (deleteLater) after `onDone`.
class HttpsFetch final : public QObject {
    Q_OBJECT
public:
    struct Options {
        qint64 maxBytes = 1 << 20;
        int stallTimeoutMs = 30'000;
        int totalTimeoutMs = 120'000;
        std::optional<QSslConfiguration> ssl; // default: the system's trust store
    };

    // `sink` receives the body; without one the body is kept in memory (body()).
    HttpsFetch(QNetworkAccessManager& network, QUrl url, Options options, QIODevice* sink = nullptr,
               QObject* parent = nullptr);
    ~HttpsFetch() override;

    std::function<void(std::optional<qint64> contentLength)> onStarted;
    std::function<void(qint64 chunkLength)> onChunk;
    std::function<void(const QString& error)> onDone; // empty on success

    void start();
    const QByteArray& body() const { return m_body; }
    qint64 received() const { return m_received; }

private:
    void onReadyRead();
    void onFinished();
    void ensureStarted();
    void fail(const QString& error);
    void finish(const QString& error);
    bool statusIsSuccess() const;

    QNetworkAccessManager& m_network;
    QUrl m_url;
    Options m_options;
    QIODevice* m_sink;
    QNetworkReply* m_reply = nullptr;
    QTimer* m_deadline = nullptr;
    QByteArray m_body;
    std::optional<qint64> m_announced;
    qint64 m_received = 0;
    qint64 m_discarded = 0;
    bool m_started = false;
    bool m_done = false;
};

} // namespace rz
