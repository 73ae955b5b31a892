#pragma once

#include "TorvelCore/Support/JSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Which tool calls Gemini CLI's own policy decides without asking the user. Its pre-tool hook runs
// before that policy for every call, so a call the app holds there waits for the panel even where
// Gemini itself would not have asked. A call the policy allows or refuses in every approval mode
// is one Gemini never asks about; every other call may be one it asks about, and the app holds it.
struct GeminiToolPolicy {
    enum class Decision { allow, deny, askUser };

    // Gemini's approval modes, as bits of a rule's modes.
    static constexpr unsigned defaultMode = 1;
    static constexpr unsigned autoEditMode = 2;
    static constexpr unsigned yoloMode = 4;
    static constexpr unsigned planMode = 8;
    static constexpr unsigned everyMode = defaultMode | autoEditMode | yoloMode | planMode;

    // One `[[rule]]` of a policy file, as far as it bears on whether Gemini asks.
    struct Rule {
        std::vector<std::string> toolNames;  // "*" stands for every tool
        Decision decision = Decision::askUser;
        std::int64_t priority = 0;
        unsigned modes = everyMode;
        // It narrows the calls it decides further (arguments, a shell command's form, interactive or
        // not, annotations, the subagent that calls), so it may not hold for a call of its tools.
        bool conditional = false;
        // It names tools of MCP servers only.
        bool mcpOnly = false;

        bool operator==(const Rule&) const = default;
    };

    // Highest priority first; rules of one priority in the order they were read.
    std::vector<Rule> rules;

    // What decides, in Gemini CLI 0.72.0's own policy files, every call they let go without asking;
    // what an install whose own files cannot be read goes by.
    static const GeminiToolPolicy& builtIn();

    // Where an install keeps its policy files: beside the script Gemini runs
    // (…/bundle/gemini.js → …/bundle/policies).
    static std::string policyFolder(std::string_view scriptPath);
    // The rules of one policy file. A rule Gemini would not read as written (no tool names, an
    // empty one, no decision or priority it knows, modes it does not know) is passed over. None
    // for a text that is not TOML or holds no rule so read.
    static std::optional<GeminiToolPolicy> fromPolicyText(std::string_view text);
    // The policy of the install whose policy folder this is: the rules of every `.toml` file in it,
    // as Gemini loads them all; the built-in one when the folder gives none.
    static GeminiToolPolicy ofInstall(const std::string& policyFolderPath);

    // Whether Gemini decides a call of this tool with this input without asking, in every approval
    // mode. As Gemini's engine does, a hand-off to a subagent ("invoke_agent") is matched under the
    // subagent's name ("agent_name") too.
    bool runsWithoutAsking(std::string_view toolName, const JSON* toolInput = nullptr) const;

    bool operator==(const GeminiToolPolicy&) const = default;
};

} // namespace torvel
