#pragma once

#include "Torvel/Analytics/UsageStatisticsTransport.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>
#include <QUrl>

#include <optional>

namespace torvel {

// Posts a ping's JSON body over HTTPS and tells only the status: no cookies sent or kept, no
// cache, no redirect followed, ten seconds at most. An address that is not HTTPS sends nothing.
class HTTPUsageStatisticsTransport final : public QObject, public UsageStatisticsTransport {
public:
    static constexpr int timeoutMilliseconds = 10'000;

    // `tls` replaces the system's certificate authorities; tests trust their own server alone.
    explicit HTTPUsageStatisticsTransport(QUrl endpoint, std::optional<QSslConfiguration> tls = std::nullopt,
                                          int timeout = timeoutMilliseconds, QObject* parent = nullptr);

    Cancel post(const std::string& body, Answer answer) override;

    const QUrl& endpoint() const { return address; }

private:
    QNetworkAccessManager& manager();

    QUrl address;
    std::optional<QSslConfiguration> tls;
    int timeout = timeoutMilliseconds;
    QNetworkAccessManager* network = nullptr;
};

} // namespace torvel
