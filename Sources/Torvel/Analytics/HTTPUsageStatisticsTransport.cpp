/*
 * Sends one JSON body as an HTTPS POST and later hands back a status code or nothing. The answer
 * sits in a shared slot that the reply handler and the returned cancel function both hold;
 * whichever comes first empties it, so the answer runs at most once and not after a cancel. Timer
 * and reply handlers are bound to the transport, so destroying it drops answers still waiting.
 */
#include "Torvel/Analytics/HTTPUsageStatisticsTransport.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <utility>

namespace torvel {

namespace {

// Takes no cookie and offers none, whatever the request's own settings say.
class RefusingCookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

} // namespace

HTTPUsageStatisticsTransport::HTTPUsageStatisticsTransport(QUrl endpoint, std::optional<QSslConfiguration> tls,
                                                           int timeout, QObject* parent)
    : QObject(parent), address(std::move(endpoint)), tls(std::move(tls)), timeout(timeout) {}

// Built on the first request that passes the address check and reused afterwards. The transport is
// its parent and it takes ownership of the cookie jar, so neither needs deleting by hand.
QNetworkAccessManager& HTTPUsageStatisticsTransport::manager() {
    if (!network) {
        network = new QNetworkAccessManager(this);
        network->setCookieJar(new RefusingCookieJar(network));
        network->setCache(nullptr);
        network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        network->setStrictTransportSecurityEnabled(false);
    }
    return *network;
}

UsageStatisticsTransport::Cancel HTTPUsageStatisticsTransport::post(const std::string& body, Answer answer) {
    auto pending = std::make_shared<Answer>(std::move(answer));
    // QUrl keeps the scheme in lower case, so an address written with HTTPS in capitals passes
    // too.
    if (!address.isValid() || address.scheme() != QStringLiteral("https") || address.host().isEmpty()) {
        // Answered later all the same, as a request that never got an answer.
        QTimer::singleShot(0, this, [pending] {
            if (*pending) (*pending)(std::nullopt);
        });
        return [pending] { *pending = nullptr; };
    }
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeout);
    if (tls) request.setSslConfiguration(*tls);

    QNetworkReply* reply = manager().post(request, QByteArray::fromStdString(body));
    QObject::connect(reply, &QNetworkReply::finished, this, [reply, pending] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        reply->deleteLater();
        // Emptied before the call, so a cancel made from inside the answer finds nothing left to
        // stop.
        const Answer answered = std::exchange(*pending, nullptr);
        if (!answered) return;
        // An error without an HTTP answer (refused, a certificate not trusted, the time-out) has no status.
        answered(status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt);
    });
    QPointer<QNetworkReply> guard(reply);
    // The slot is cleared first because abort() makes the reply emit finished at once, and that
    // handler would otherwise pass on the cancelled request's answer. The guard turns null once
    // the reply is deleted, so a late cancel does nothing.
    return [pending, guard] {
        *pending = nullptr;
        if (guard) guard->abort();
    };
}

} // namespace torvel
