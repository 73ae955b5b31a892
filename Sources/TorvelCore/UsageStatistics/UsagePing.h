#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/RawValue.h"
#include "TorvelCore/UsageStatistics/UsageStatisticsOrigin.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The body of one anonymous usage ping. It names no user, agent, folder or session.
struct UsagePing {
    enum class Event { launch, daily };

    int v = 1;
    std::string id;        // the install id, a lower-case UUID
    std::string version;
    std::string build;
    std::string os;
    std::string locale;
    Event event = Event::launch;
    bool isNew = true;     // no ping of this id has been accepted yet
    UsageStatisticsOrigin origin = UsageStatisticsOrigin::existing;
    std::optional<bool> sessionSeen;   // only once the counts disclosure allows it; never null

    bool operator==(const UsagePing&) const = default;

    // Keys "v", "id", "version", "build", "os", "locale", "event", "origin", "new" and, when set,
    // "session_seen".
    JSON toJSON() const;
    static std::optional<UsagePing> fromJSON(const JSON& json);

    // One compact line, keys in ascending order: the bytes that go out. None for text that is not UTF-8.
    std::optional<std::string> encoded() const;
};

constexpr std::string_view rawValue(UsagePing::Event event) {
    return event == UsagePing::Event::launch ? "launch" : "daily";
}

template <>
inline std::optional<UsagePing::Event> fromRaw<UsagePing::Event>(std::string_view raw) {
    if (raw == "launch") return UsagePing::Event::launch;
    if (raw == "daily") return UsagePing::Event::daily;
    return std::nullopt;
}

} // namespace torvel
