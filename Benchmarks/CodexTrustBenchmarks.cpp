// Codex's trust and approvals at the rates the app meets them: every local Codex hook notes its
// traffic (1 µs or less), a refresh reads a config.toml of 1 MiB and 4,000 lines (5 ms or less),
// and an Always Allow for an MCP tool parses config.toml at the document's limit of 4,096 lines
// (50 ms or less).

#include "Torvel/Codex/CodexHookTrustModel.h"
#include "TorvelCore/Codex/CodexMCPApprovalDocument.h"
#include "TorvelCore/CodexTrust/CodexHookTrustDetector.h"
#include "TorvelCore/Support/ManualExecutor.h"
#include "TorvelTests/Codex/CodexTrustTestServices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

using namespace torvel;

namespace {

const std::string codexHome = "/home/user/.codex";

std::string hooksJSON() {
    const std::string ours = R"({"hooks":[{"type":"command","command":")" + CodexHookTrustDetector::expectedCommand() + R"("}]})";
    return R"({"hooks":{"PreToolUse":[)" + ours + R"(],"PermissionRequest":[)" + ours + R"(],"Stop":[)" + ours + "]}}";
}

// 4,000 lines of about 256 bytes: profiles, projects and MCP servers, the trust records last.
std::string megabyteConfig() {
    std::string text;
    const std::string filler(200, 'x');
    for (int index = 0; index < 3990; ++index) {
        if (index % 10 == 0) text += "[projects.\"/home/user/work/project-" + std::to_string(index) + "\"]\n";
        else text += "note_" + std::to_string(index) + " = \"" + filler + "\" # " + std::string(30, 'c') + "\n";
    }
    for (const char* label : {"pre_tool_use", "permission_request", "stop"}) {
        text += "[hooks.state.\"" + codexHome + "/hooks.json:" + label + ":0:0\"]\n";
        text += "trusted_hash = \"sha256:0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\"\n";
    }
    return text;
}

void detectOnAMegabyteConfig(benchmark::State& state) {
    const std::string hooks = hooksJSON();
    const std::string config = megabyteConfig();
    if (CodexHookTrustDetector::detect(codexHome, hooks, config, false).state != CodexHookTrustState::trusted()) {
        state.SkipWithError("the sample config does not read as trusted");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(CodexHookTrustDetector::detect(codexHome, hooks, config, false));
}
BENCHMARK(detectOnAMegabyteConfig)->Unit(benchmark::kMillisecond);

void mcpDocumentParseOf4096Lines(benchmark::State& state) {
    std::string text;
    for (int server = 0; text.size() < 900 * 1024 && server < 1000; ++server) {
        text += "[mcp_servers.server_" + std::to_string(server) + "]\ncommand = \"npx\"\n";
        text += "args = [\"-y\", \"@example/server-" + std::to_string(server) + "\"] # pinned\n\n";
    }
    while (std::count(text.begin(), text.end(), '\n') < 4095) text += "# padding\n";
    if (!CodexMCPApprovalDocument::parse(text)) {
        state.SkipWithError("the sample document does not parse");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(CodexMCPApprovalDocument::parse(text));
}
BENCHMARK(mcpDocumentParseOf4096Lines)->Unit(benchmark::kMillisecond);

void noteHookTrafficOfATrustedEvent(benchmark::State& state) {
    testing::CodexTrustTestServices fakes;
    CodexHookTrustDetection detection =
        CodexHookTrustDetector::detect(fakes.folder.path(), hooksJSON(), std::string(), false);
    // One handler waits for trust and Stop, the traffic noted, does not, so every call walks the positions.
    detection.pendingKeys = {detection.positions.front().key};
    fakes.read = [detection](const std::string&) { return detection; };
    CodexHookTrustModel model(fakes.services());
    model.refresh();
    fakes.runReads();
    const std::string event = "Stop";
    for (auto _ : state) model.noteHookTraffic(event);
    if (model.state() == CodexHookTrustState::trusted()) state.SkipWithError("the traffic proved trust");
}
BENCHMARK(noteHookTrafficOfATrustedEvent);

} // namespace
