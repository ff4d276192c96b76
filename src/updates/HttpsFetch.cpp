/*
 * Runs one HTTPS GET and passes its body, in chunks of at most 64 KiB, to a sink or an in-memory
 * buffer. start() sends the request and arms the overall deadline; onReadyRead() then checks and
 * stores what arrives, and onFinished() judges the ended reply. Failures found while the reply is
 * still open go through fail(), which aborts it first, and every reported outcome ends in
 * finish(). m_done is the shared latch that makes late signals harmless.
 */
#include "updates/HttpsFetch.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace rz {

namespace {

constexpr int maxRedirects = 5;

bool isHttps(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

HttpsFetch::HttpsFetch(QNetworkAccessManager& network, QUrl url, Options options, QIODevice* sink,
                       QObject* parent)
    : QObject(parent), m_network(network), m_url(std::move(url)), m_options(std::move(options)),
      m_sink(sink) {}

HttpsFetch::~HttpsFetch() {
    // abort() emits finished synchronously, so the latch is set first; destroying a running fetch
    // therefore does not call onDone.
    if (m_reply) {
        m_done = true;
        m_reply->abort();
        delete m_reply;
    }
}

void HttpsFetch::start() {
    if (!isHttps(m_url)) {
        // Reported later, like every other outcome.
        QTimer::singleShot(0, this,
                           [this] { finish(QStringLiteral("Not an HTTPS address: ") + m_url.toString()); });
        return;
    }
    QNetworkRequest request(m_url);
    // Under this policy Qt holds each redirect until redirectAllowed is emitted, which gives the
    // handler below the chance to check the target first.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects);
    request.setTransferTimeout(m_options.stallTimeoutMs);
    // Without this header Qt would ask for gzip and unpack it silently, and the bytes counted here
    // would no longer match Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (m_options.ssl)
        request.setSslConfiguration(*m_options.ssl);

    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
        if (isHttps(target))
            Q_EMIT m_reply->redirectAllowed();
        else
            fail(QStringLiteral("The server redirected to an address that is not HTTPS: ") +
                 target.toString());
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpsFetch::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpsFetch::onFinished);

    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("The server did not finish the transfer in time.")); });
    m_deadline->start(m_options.totalTimeoutMs);
}

bool HttpsFetch::statusIsSuccess() const {
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
}

// Calls onStarted once, at the first successful data or, for an empty body, from onFinished(). A
// missing or unreadable Content-Length leaves m_announced empty, which skips the checks against
// it.
void HttpsFetch::ensureStarted() {
    if (m_started)
        return;
    m_started = true;
    bool ok = false;
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (ok && length >= 0)
        m_announced = length;
    if (onStarted)
        onStarted(m_announced);
}

void HttpsFetch::onReadyRead() {
    if (m_done)
        return;
    // An error page's body is not the package: drop it (Qt would buffer it all), keeping the size cap,
    // and report the status when the reply ends.
    if (!statusIsSuccess()) {
        m_discarded += m_reply->skip(m_reply->bytesAvailable());
        if (m_discarded > m_options.maxBytes)
            fail(QStringLiteral("The server sent an oversized error page."));
        return;
    }
    ensureStarted();
    if (m_announced && *m_announced > m_options.maxBytes)
        return fail(QStringLiteral("The download is larger than allowed (%1 bytes).").arg(*m_announced));
    while (m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = m_reply->read(1 << 16);
        if (chunk.isEmpty())
            break;
        // Checked before the chunk is stored: with maxBytes 100000 and 65536 bytes received, a
        // chunk of 40000 would make 105536, so it fails and the sink keeps only the first 65536.
        if (m_received + chunk.size() > m_options.maxBytes)
            return fail(QStringLiteral("The download is larger than allowed."));
        if (m_announced && m_received + chunk.size() > *m_announced)
            return fail(QStringLiteral("The download is longer than announced."));
        if (m_sink) {
            if (m_sink->write(chunk) != chunk.size())
                return fail(QStringLiteral("The download cannot be stored: ") + m_sink->errorString());
        } else {
            m_body += chunk;
        }
        m_received += chunk.size();
        if (onChunk)
            onChunk(chunk.size());
        if (m_done) // a callback may have ended us
            return;
    }
}

void HttpsFetch::onFinished() {
    if (m_done)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Aborts made by this class never get this far, because m_done is set around them; a cancelled
    // reply here comes from the transfer timeout.
    if (m_reply->error() == QNetworkReply::OperationCanceledError)
        return finish(QStringLiteral("The server stopped answering."));
    // Status 0 means no HTTP answer arrived at all; with a status present, the next check names it
    // instead.
    if (m_reply->error() != QNetworkReply::NoError && status == 0)
        return finish(QStringLiteral("The request failed: ") + m_reply->errorString());
    if (!statusIsSuccess())
        return finish(QStringLiteral("The server answered HTTP %1.").arg(status));
    // Takes in bytes still buffered when the reply ended, under the same limits; this may itself
    // finish the fetch, hence the check after it.
    onReadyRead();
    if (m_done)
        return;
    if (m_reply->error() != QNetworkReply::NoError)
        return finish(QStringLiteral("The transfer failed: ") + m_reply->errorString());
    ensureStarted();
    // A connection closed early can look like a normal end, so the count decides: 900 bytes of an
    // announced 1000 is an error.
    if (m_announced && m_received != *m_announced)
        return finish(
            QStringLiteral("The download ended early (%1 of %2 bytes).").arg(m_received).arg(*m_announced));
    finish(QString());
}

void HttpsFetch::fail(const QString& error) {
    if (m_done)
        return;
    if (m_reply) {
        m_done = true; // the abort below finishes the reply synchronously; ignore that
        m_reply->abort();
        // Cleared again, or finish() would return at its own guard and onDone would never run.
        m_done = false;
    }
    finish(error);
}

void HttpsFetch::finish(const QString& error) {
    if (m_done)
        return;
    m_done = true;
    if (m_deadline)
        m_deadline->stop();
    if (m_reply) {
        // This can run inside one of the reply's own signals, so the reply is disconnected now and
        // deleted later from the event loop.
        m_reply->disconnect(this);
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    // Comes last, when the timer is stopped and the reply released, so the callback meets a fetch
    // that is already settled.
    if (onDone)
        onDone(error);
}

} // namespace rz
