#pragma once

#include <optional>
#include <string>

namespace torvel {

// A session that a creature seat is asked for, with the keys seating goes by.
struct SessionSeatRequest {
    std::string sessionKey;
    std::optional<std::string> projectKey;
    std::optional<std::string> paneKey;
    std::optional<std::string> source;

    bool operator==(const SessionSeatRequest&) const = default;
};

} // namespace torvel
