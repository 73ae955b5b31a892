#pragma once

#include <QUrl>

#include <optional>
#include <string_view>

// Where this build's usage pings go: nowhere unless its builder named a statistics service.
namespace torvel::UsageStatisticsEndpoint {

// The service's base address with "v1/ping" appended; none for an empty or non-HTTPS base.
std::optional<QUrl> from(std::string_view base);
// The address the build was configured with (TORVEL_USAGE_STATISTICS_URL).
std::optional<QUrl> configured();

} // namespace torvel::UsageStatisticsEndpoint
