#pragma once

#include "TorvelCore/Process/ProcessIdentity.h"

#include <optional>

namespace torvel {

// The decision input of one poll of the Claude windows.
struct ClaudeWindowGate {
    // The running Claude app, with its start time so that a reused pid reads as another process.
    std::optional<ProcessIdentity> claudeProcess;
    bool sourceEnabled = false;
    bool hasFreshChatCard = false;
    bool trusted = false;
    // VoiceOver or Switch Control, which need the accessibility tree.
    bool voiceOver = false;

    bool isOpen() const { return claudeProcess && sourceEnabled && hasFreshChatCard && trusted; }
    bool isBlocked() const { return !claudeProcess || !sourceEnabled || !hasFreshChatCard; }
    bool isUntrusted() const { return !trusted; }

    bool operator==(const ClaudeWindowGate&) const = default;
};

} // namespace torvel
