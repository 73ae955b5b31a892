/*
 * Turns a configured base address into the full ping address, or into nothing when the base cannot
 * be used.
 */
#include "Torvel/Analytics/UsageStatisticsEndpoint.h"

#include <QString>

#ifndef TORVEL_USAGE_STATISTICS_URL
#define TORVEL_USAGE_STATISTICS_URL ""
#endif

namespace torvel::UsageStatisticsEndpoint {

std::optional<QUrl> from(std::string_view base) {
    if (base.empty()) return std::nullopt;
    QUrl url(QString::fromUtf8(base.data(), static_cast<qsizetype>(base.size())), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) return std::nullopt;
    QString path = url.path();
    // A base path of "/usage" or "/usage/" gives "/usage/v1/ping", and no path gives "/v1/ping".
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("v1/ping"));
    return url;
}

std::optional<QUrl> configured() { return from(TORVEL_USAGE_STATISTICS_URL); }

} // namespace torvel::UsageStatisticsEndpoint
