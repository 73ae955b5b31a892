#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace torvel {

// The tools Gemini CLI runs without asking in every approval mode: the ones its own read-only
// policy allows outright. Its pre-tool hook runs before that policy for every call, so a call the
// app holds there waits for the panel even where Gemini itself would not have asked; every other
// call may be one Gemini asks about, and the app holds it.
struct GeminiToolPolicy {
    std::set<std::string, std::less<>> toolsRunWithoutAsking;

    // The names Gemini CLI 0.72.0's read-only policy allows; what an install whose own policy
    // cannot be read goes by.
    static const GeminiToolPolicy& builtIn();
    // Whether the built-in list names the tool: a lookup in a fixed table, for the bridge.
    static bool builtInRunsWithoutAsking(std::string_view toolName);

    // Where an install keeps its read-only policy: beside the script Gemini runs
    // (…/bundle/gemini.js → …/bundle/policies/read-only.toml).
    static std::string policyFile(std::string_view scriptPath);
    // The tools the policy text's rules allow unconditionally: each `[[rule]]` whose decision is
    // "allow" and that carries nothing but its tool names (a text or a list), its priority and its
    // label, so it holds in every mode, for any arguments and outside MCP servers. Wildcard names
    // are passed over. None for a text that is not TOML or allows no tool so.
    static std::optional<GeminiToolPolicy> fromPolicyText(std::string_view text);
    // The policy of the install whose policy file this is; the built-in one when the file is
    // missing, unreadable, or gives none.
    static GeminiToolPolicy ofInstall(const std::string& policyFilePath);

    bool runsWithoutAsking(std::string_view toolName) const { return toolsRunWithoutAsking.contains(toolName); }

    bool operator==(const GeminiToolPolicy&) const = default;
};

} // namespace torvel
