#pragma once

#include "TorvelCore/CodexTrust/CodexHookPosition.h"
#include "TorvelCore/CodexTrust/CodexHookTrustState.h"

#include <string>
#include <vector>

namespace torvel {

// Whether Codex trusts the app's hook handlers, as read from the Codex home (and, once
// `verifiedByCodex`, as Codex's app-server lists them).
struct CodexHookTrustDetection {
    std::string codexHome;
    std::string hooksJSONPath;  // `codexHome` + "/hooks.json"
    std::vector<CodexHookPosition> positions;  // sorted by key
    std::vector<std::string> pendingKeys;      // only while trust is waited for
    CodexHookTrustState state;
    bool verifiedByCodex = false;
    bool appInstalled = false;  // the Codex desktop app is installed (never on Linux)

    // Nothing read yet for the home.
    static CodexHookTrustDetection placeholder(const std::string& codexHome) {
        return {codexHome, codexHome + "/hooks.json", {}, {}, CodexHookTrustState::unknown(), false, false};
    }

    bool operator==(const CodexHookTrustDetection&) const = default;
};

} // namespace torvel
