#pragma once

#include "Torvel/Codex/CodexTrustPresentation.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// What the Agents page and the first-run window show of Codex's trust in the app's hooks, and how
// the user grants it. Main thread only.
struct CodexHookTrustModel {
    // Whether a trust prompt of Codex waits for the user to answer in the settings.
    std::function<bool()> hasPromptToPresent;
    // Whether the caption telling how to trust the hooks from Codex's terminal shows.
    std::function<bool()> showsTerminalCaption;
    // What the trust prompt shows now; none while there is no prompt to show.
    std::function<std::optional<CodexTrustPresentation>()> presentation;
    // The key of the note that explains the last failed grant.
    std::function<std::optional<std::string>()> failureNoteKey;
    // Reads Codex's trust afresh and calls `settled` once the newest read is in.
    std::function<void(std::function<void()> settled)> refreshAndWait;
    // The prompt's Allow, Not now, and the Allow… that brings a declined prompt back.
    std::function<void()> allow;
    std::function<void()> notNow;
    std::function<void()> reopen;
    // Calls `changed` whenever what the prompt shows may have changed.
    std::function<void(std::function<void()> changed)> observe;

    static CodexHookTrustModel& shared();
    // Until Codex's trust can be read its state is unknown: no prompt to present, nothing to wait
    // for, and the caption shows, since the user may still have to trust the hooks.
    static CodexHookTrustModel standIn();
};

} // namespace torvel
