#pragma once

#include <optional>
#include <string>

namespace torvel {

// An ask that a Codex desktop-app rollout shows without a hook connection: a question, or a
// permission call waiting for the user.
struct CodexAppAsk {
    enum class Channel { question, permission };

    std::string callId;  // the rollout's call id
    Channel channel = Channel::question;
    std::optional<std::string> header;  // the line the card shows for the ask

    bool operator==(const CodexAppAsk&) const = default;
};

} // namespace torvel
