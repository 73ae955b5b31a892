#include "TorvelCore/Status/Driver/AlwaysAllowKeeper.h"

#include "TorvelCore/Status/Driver/AllowReply.h"

#include <set>
#include <string>

namespace torvel {

namespace {

// Agents that read nothing of an allow but the allow itself: Qwen Code and CodeBuddy Code pass over
// the rules a reply adds, the Gemini family's reply form has no allow that lasts, and the plugins
// of Pi and OpenClaw hand their agent only the reply's behaviour.
const std::set<std::string>& sourcesTheAppKeepsFor() {
    static const auto* sources =
        new std::set<std::string>{"qwen", "codebuddy", "gemini", "google-antigravity", "pi", "openclaw"};
    return *sources;
}

// Agents whose asks the card allows once only.
const std::set<std::string>& sourcesNobodyKeepsFor() {
    static const auto* sources = new std::set<std::string>{"copilot"};
    return *sources;
}

} // namespace

AlwaysAllowKeeper alwaysAllowKeeper(const HookEvent& event) {
    // The agent asks about every plan, whatever rule it was given, and an allow that stands in for
    // the user's answer holds for that one call.
    if (AllowReply::standsInForUser(event)) return AlwaysAllowKeeper::nobody;
    const std::optional<std::string>& source = event.agentSource();
    if (!source) return AlwaysAllowKeeper::agent;
    if (sourcesNobodyKeepsFor().contains(*source)) return AlwaysAllowKeeper::nobody;
    if (!sourcesTheAppKeepsFor().contains(*source)) return AlwaysAllowKeeper::agent;
    // The app keeps a tool: a call that names none could never be told apart from another.
    return event.toolName && !event.toolName->empty() ? AlwaysAllowKeeper::app : AlwaysAllowKeeper::nobody;
}

} // namespace torvel
