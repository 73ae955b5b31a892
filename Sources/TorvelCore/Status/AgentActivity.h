/*
 * Names the activities of a session or subagent, turns them into text and back, and groups them
 * into the coarser status buckets. Reading text searches the list of activities through the same
 * function that writes it, so the two directions cannot drift apart.
 */
#pragma once

#include "TorvelCore/Status/StatusBucket.h"
#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// The activity of a session or subagent: the status word every view speaks.
enum class AgentActivity { working, workingBackground, needsInput, finishedFlare, idle };

// A new activity must be added here too, or its text would be written but not read back.
inline constexpr std::array<AgentActivity, 5> allAgentActivities{
    AgentActivity::working, AgentActivity::workingBackground, AgentActivity::needsInput,
    AgentActivity::finishedFlare, AgentActivity::idle};

constexpr std::string_view rawValue(AgentActivity activity) {
    switch (activity) {
    case AgentActivity::working: return "working";
    case AgentActivity::workingBackground: return "workingBackground";
    case AgentActivity::needsInput: return "needsInput";
    case AgentActivity::finishedFlare: return "finishedFlare";
    case AgentActivity::idle: return "idle";
    }
    return "idle";
}

template <>
inline std::optional<AgentActivity> fromRaw<AgentActivity>(std::string_view raw) {
    for (AgentActivity activity : allAgentActivities) {
        if (rawValue(activity) == raw) return activity;
    }
    return std::nullopt;
}

// Several activities share a bucket, so an activity cannot be recovered from its bucket: a
// finished flare counts as idle here, and background work counts as running.
constexpr StatusBucket bucket(AgentActivity activity) {
    switch (activity) {
    case AgentActivity::needsInput: return StatusBucket::needsYou;
    case AgentActivity::working:
    case AgentActivity::workingBackground: return StatusBucket::running;
    case AgentActivity::finishedFlare:
    case AgentActivity::idle: return StatusBucket::idle;
    }
    return StatusBucket::idle;
}

} // namespace torvel
