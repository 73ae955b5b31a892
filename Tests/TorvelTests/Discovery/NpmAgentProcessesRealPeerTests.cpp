// The real Codex and Gemini CLI as npm installs them (scripts/install-test-agents), each started
// in a terminal of a private tmux in a folder of its own, offline and signed out: the app's
// process rules find each as one process in its folder, the one that runs the session. Fails when
// a new release starts its processes another way; skipped, saying why, without the agents or tmux.
#include "Torvel/Process/ProcessQueries.h"
#include "TorvelCore/Discovery/AgentProcessNeedles.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Process/ScriptInterpreter.h"
#include "TorvelCoreTests/CodexRPC/CodexTestAgent.h"

#include "Support/PrivateTmux.h"
#include "Support/TestAgents.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <unistd.h>

namespace torvel {
namespace {

using testing::CodexTestAgent;
using testing::PrivateTmux;

// Whatever the agent left running with its Codex home (a background server), once the test ends.
struct LeftoverSweep {
    const CodexTestAgent& agent;
    ~LeftoverSweep() {
        for (const pid_t pid : agent.processes()) ::kill(pid, SIGKILL);
    }
};

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::vector<std::int32_t> inFolder(const std::vector<std::int32_t>& pids, const std::string& folder) {
    const ProcessReader processes;
    std::vector<std::int32_t> found;
    for (const std::int32_t pid : pids) {
        if (processes.workingDirectory(pid) == folder) found.push_back(pid);
    }
    return found;
}

TEST(NpmAgentProcessesRealPeer, codexAndGeminiCLIAreEachTheOneProcessThatRunsTheSession) {
    if (const auto reason = CodexTestAgent::missingReason()) GTEST_SKIP() << *reason;
    const std::string gemini = testing::TestAgents::folder() + "/node_modules/.bin/gemini";
    if (::access(gemini.c_str(), X_OK) != 0) GTEST_SKIP() << "gemini is not installed beside codex";
    const std::optional<std::string> tmux = PrivateTmux::program();
    if (!tmux) GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
    const std::optional<std::string> node = testing::TestAgents::node();
    if (!node) GTEST_SKIP() << "no node 20 or newer for the agents";

    CodexTestAgent agent;
    const std::string home = agent.home.file("user");
    agent.home.write("user/.gemini/settings.json",
                     R"({"security":{"auth":{"selectedType":"gemini-api-key"},"folderTrust":{"enabled":false}}})");
    const std::string codexFolder = agent.home.file("codex work_1.é");
    const std::string geminiFolder = agent.home.file("gemini work_1.é");
    std::filesystem::create_directories(codexFolder);
    std::filesystem::create_directories(geminiFolder);
    const std::string environment = "env -i HOME=" + quoted(home) + " CODEX_HOME=" + quoted(agent.codexHome()) +
                                    " PATH=" + quoted(std::filesystem::path(*node).parent_path().string() + ":/usr/bin:/bin") +
                                    " TERM=xterm-256color GEMINI_API_KEY=offline ";
    const LeftoverSweep sweep{agent};
    const PrivateTmux terminals(*tmux, agent.home.file("tmux.sock"));
    ASSERT_TRUE(terminals.start("codex", codexFolder, environment + quoted(CodexTestAgent::program())));
    ASSERT_TRUE(terminals.start("gemini", geminiFolder, environment + quoted(gemini)));

    const ProcessReader processes;
    std::vector<std::int32_t> codex;
    std::vector<std::int32_t> geminis;
    const bool settled = testing::waitFor(
        [&] {
            codex = inFolder(findCodexPids(), codexFolder);
            geminis = inFolder(AgentProcessNeedles::gemini().matchingPids(std::nullopt), geminiFolder);
            // Gemini CLI counts once it has started itself again in a child node, under its launcher.
            const std::optional<std::int32_t> launcher = geminis.size() == 1 ? processes.parentPID(geminis.front()) : std::nullopt;
            const std::optional<std::string> launcherPath = launcher ? processes.executablePath(*launcher) : std::nullopt;
            return codex.size() == 1 && launcherPath && ScriptInterpreter::isScriptInterpreter(*launcherPath);
        },
        60);
    const auto describe = [&](const std::vector<std::int32_t>& pids) {
        std::string text;
        for (const std::int32_t pid : pids) text += " " + std::to_string(pid) + " " + processes.executablePath(pid).value_or("?");
        return text;
    };
    ASSERT_TRUE(settled) << "Codex:" << describe(codex) << "\nGemini CLI:" << describe(geminis);
    const std::string native = processes.executablePath(codex.front()).value_or("");
    EXPECT_NE(native.find("/node_modules/@openai/codex"), std::string::npos) << native;
    EXPECT_EQ(std::filesystem::path(native).filename(), "codex") << "the native program, not node, runs the session";
}

} // namespace
} // namespace torvel
