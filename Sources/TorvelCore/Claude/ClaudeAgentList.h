#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/RawValue.h"
#include "TorvelCore/Support/Time.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// What a card keeps of Claude Code's own list of the agents it runs.
namespace ClaudeAgentList {

// What the list says an entry is doing.
enum class Activity { working, waiting, idle, unknown };

inline constexpr std::array<Activity, 4> allActivities{Activity::working, Activity::waiting, Activity::idle,
                                                       Activity::unknown};

// The raw identifiers of one list entry under the configuration folder it was listed in.
struct Identity {
    std::string profile;
    std::optional<std::string> sessionID;
    std::optional<std::string> backgroundID;
    std::optional<std::int32_t> pid;
    std::optional<TimePoint> startedAt;

    bool operator==(const Identity&) const = default;

    // Whether both name the same agent: same profile, then the first identifier that both carry
    // decides (session id, then background id, then pid with exactly the same start time).
    bool matches(const Identity& other) const;

    JSON toJSON() const;
    // Nothing when "profile" is missing or not text, or a present key has the wrong type.
    static std::optional<Identity> fromJSON(const JSON& json);
};

// The terminal a listed process runs in, with the environment variables that place it.
struct TerminalWitness {
    std::int32_t pid = 0;
    std::optional<TimePoint> processStart;
    std::string tty;                                  // "/dev/..." form
    std::map<std::string, std::string> environment;

    bool operator==(const TerminalWitness&) const = default;
};

// The desktop app process that hosts a listed session.
struct DesktopHost {
    std::int32_t pid = 0;
    TimePoint processStart{};

    bool operator==(const DesktopHost&) const = default;
};

// A list name cleaned for display: control characters become spaces, runs of white space
// collapse to one blank, and at most 160 characters stay; nothing when nothing is left.
std::optional<std::string> cleanName(std::optional<std::string_view> name);

} // namespace ClaudeAgentList

constexpr std::string_view rawValue(ClaudeAgentList::Activity activity) {
    switch (activity) {
    case ClaudeAgentList::Activity::working: return "working";
    case ClaudeAgentList::Activity::waiting: return "waiting";
    case ClaudeAgentList::Activity::idle: return "idle";
    case ClaudeAgentList::Activity::unknown: return "unknown";
    }
    return "unknown";
}

template <>
inline std::optional<ClaudeAgentList::Activity> fromRaw<ClaudeAgentList::Activity>(std::string_view raw) {
    for (ClaudeAgentList::Activity activity : ClaudeAgentList::allActivities) {
        if (rawValue(activity) == raw) return activity;
    }
    return std::nullopt;
}

} // namespace torvel
