#pragma once

#include <functional>
#include <string>

namespace torvel {

// Evidence for Codex's trust in the app's hooks: a local Codex hook of this name arrived.
struct CodexHookTrust {
    std::function<void(const std::string& eventName)> noteTraffic;

    // Until the trust model exists the evidence is not kept.
    static CodexHookTrust standIn();
};

} // namespace torvel
