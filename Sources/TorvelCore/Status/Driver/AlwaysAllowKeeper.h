#pragma once

#include "TorvelCore/Session/HookEvent.h"

namespace torvel {

// Who makes an "Always" given to a permission ask last for the rest of the ask's session.
enum class AlwaysAllowKeeper {
    // The agent: the reply adds a rule it keeps (Claude Code's and ZCode's forms, OpenCode's
    // "always"), or the app stores one in the agent's own files (Codex).
    agent,
    // The app: the agent takes only the reply's allow, once, so the app answers the later calls
    // of the ask's tool in the same session itself.
    app,
    // Nobody: the ask offers no "Always".
    nobody,
};

AlwaysAllowKeeper alwaysAllowKeeper(const HookEvent& event);

} // namespace torvel
