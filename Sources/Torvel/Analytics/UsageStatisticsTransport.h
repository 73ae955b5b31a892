#pragma once

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// How a usage ping leaves the app.
class UsageStatisticsTransport {
public:
    // The HTTP status, or none when no HTTP answer came (no network, time-out, refused).
    using Answer = std::function<void(std::optional<int> status)>;
    // Stops the request; its answer then never comes.
    using Cancel = std::function<void()>;

    virtual ~UsageStatisticsTransport() = default;
    // Answers once, later, on the main thread. Never fails loudly.
    virtual Cancel post(const std::string& body, Answer answer) = 0;
};

} // namespace torvel
