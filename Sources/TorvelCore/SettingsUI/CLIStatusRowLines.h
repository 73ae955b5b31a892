#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// What an agent's row on the Agents page shows, from its state: which lines, which texts (as
// localisation keys) and which controls.
struct CLIStatusRowLines {
    struct State {
        std::string source;
        bool exists = false;
        bool enabled = false;
        bool installedNow = false;
        // Claude Code only: removable hook entries remain in some configuration folder.
        bool hooksPresent = false;
        std::optional<std::string> failureKey;
    };

    enum class StatusLine { configPath, hooksNotInstalled, nothing, notDetected };
    enum class CodexLine { nothing, trust, detected };

    bool showsSwitch = false;
    // Claude Code's switch turns its sessions on and off and is labelled so.
    bool switchLabelledSessions = false;
    CodexLine codexLine = CodexLine::nothing;
    StatusLine statusLine = StatusLine::nothing;
    bool showsClaudeHooksLine = false;
    std::optional<std::string_view> claudeHooksStatusKey;
    // The Claude hooks button removes when there is anything to remove, else reinstalls.
    bool canRemoveHooks = false;
    std::optional<std::string> failureKey;
    // A failed write of an agent switched off offers the removal again.
    bool showsFailureRemove = false;

    bool operator==(const CLIStatusRowLines&) const = default;

    static CLIStatusRowLines of(const State& state);
    // The failure a switch write records for its source.
    static std::string_view switchFailureKey(std::string_view source, bool switchingOn);
    static std::string_view claudeHooksFailureKey(bool switchingOn);
};

} // namespace torvel
