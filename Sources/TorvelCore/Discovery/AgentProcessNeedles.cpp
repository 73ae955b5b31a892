#include "TorvelCore/Discovery/AgentProcessNeedles.h"

#include "TorvelCore/Liveness/AgentSignatures.h"
#include "TorvelCore/Process/ProcessSearch.h"

namespace torvel {

std::vector<std::int32_t> AgentProcessNeedles::matchingPids(const std::optional<std::vector<std::int32_t>>& candidatePids) const {
    return ProcessSearch::findPids(paths, arguments, candidatePids, processTitles);
}

const AgentProcessNeedles& AgentProcessNeedles::gemini() {
    // The liveness scan's own signature: npm's bin link under any prefix leads to the bundle.
    static const AgentProcessNeedles needles = [] {
        const AgentSignature& signature = *AgentSignatures::signature("gemini");
        return AgentProcessNeedles{signature.pathSubstrings, signature.argumentSubstrings};
    }();
    return needles;
}

const AgentProcessNeedles& AgentProcessNeedles::qoder() {
    static const AgentProcessNeedles needles{{"/usr/share/qoder/qoder", "/.qoder/bin/qodercli/"}, {"/@qoder-ai/qodercli/"}};
    return needles;
}

const AgentProcessNeedles& AgentProcessNeedles::codeBuddy() {
    static const AgentProcessNeedles needles{
        {"/usr/share/codebuddy/codebuddy"},
        {"/@tencent-ai/codebuddy-code/bin/codebuddy", "/usr/local/bin/codebuddy", "/.npm-global/bin/codebuddy",
         "/.local/bin/codebuddy"}};
    return needles;
}

const AgentProcessNeedles& AgentProcessNeedles::factory() {
    static const AgentProcessNeedles needles{{"/.local/bin/droid", "/.factory/bin/droid"}, {}};
    return needles;
}

const AgentProcessNeedles& AgentProcessNeedles::cursor() {
    // The editor from its package (/usr/share/cursor) or its AppImage, mounted under /tmp/.mount_Cursor….
    static const AgentProcessNeedles needles{
        {"/usr/share/cursor/cursor", "/opt/cursor/cursor", "/.mount_cursor", "/.local/share/cursor-agent/versions/"},
        {"/cursor-agent/index.js"}};
    return needles;
}

const AgentProcessNeedles& AgentProcessNeedles::kimi() {
    // npm's Kimi Code CLI is node under the name the liveness signature knows it by.
    static const AgentProcessNeedles needles{
        {"/.kimi-code/bin/kimi", "/.local/bin/kimi", "/.local/share/uv/tools/kimi-cli/"},
        {"/kimi-cli/", "kimi_cli", "/.kimi-code/"},
        AgentSignatures::signature("kimi")->processTitles};
    return needles;
}

const AgentProcessNeedles& AgentProcessNeedles::copilot() {
    // npm's launcher starts the native program of its platform package, which runs the session.
    static const AgentProcessNeedles needles{
        {"/@github/copilot-linux"},
        {"/@github/copilot/npm-loader.js", "/usr/local/bin/copilot", "/.npm-global/bin/copilot", "/.local/bin/copilot"}};
    return needles;
}

const AgentProcessNeedles& AgentProcessNeedles::openCode() {
    // npm's "opencode-ai" runs its own copy of the platform package's binary ("bin/opencode.exe"),
    // or the platform package's binary itself.
    static const AgentProcessNeedles needles{
        {"/.opencode/bin/opencode", "/node_modules/opencode-ai/bin/opencode", "/node_modules/opencode-linux-"}, {}};
    return needles;
}

} // namespace torvel
