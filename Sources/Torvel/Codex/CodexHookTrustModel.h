#pragma once

#include <functional>

namespace torvel {

// What the Agents page shows of Codex's trust in the app's hooks, under the Codex row.
struct CodexHookTrustModel {
    // Whether a trust prompt of Codex waits for the user to answer in the settings.
    std::function<bool()> hasPromptToPresent;
    // Whether the caption telling how to trust the hooks from Codex's terminal shows.
    std::function<bool()> showsTerminalCaption;

    static CodexHookTrustModel& shared();
    // Until Codex's trust can be read its state is unknown: no prompt to present, and the caption
    // shows, since the user may still have to trust the hooks.
    static CodexHookTrustModel standIn();
};

} // namespace torvel
