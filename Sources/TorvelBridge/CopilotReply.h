#pragma once

#include <optional>
#include <string_view>

// Copilot CLI reads its permission hook's answer as {"behavior":"allow"} or {"behavior":"deny"}, not
// in the hook-reply form the app sends; a hook that answers nothing leaves the ask to its own prompt.
namespace torvel::CopilotReply {

inline constexpr std::string_view allow = R"({"behavior":"allow"})";
inline constexpr std::string_view deny = R"({"behavior":"deny"})";

// The Copilot form of an app reply: allow for a decision whose behavior is "allow" or "always",
// deny for "deny"; none for a reply that decides nothing (the app's "{}"), or that is no JSON
// object, so that Copilot asks the user in its terminal.
std::optional<std::string_view> form(std::string_view response);

} // namespace torvel::CopilotReply
