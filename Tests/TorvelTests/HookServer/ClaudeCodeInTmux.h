#pragma once

#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelTests/HookServer/StoreWithBridge.h"

#include "Support/ClaudeTestAgent.h"
#include "Support/EventLoop.h"
#include "Support/PrivateTmux.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel::testing {

// The real Claude Code from npm (scripts/install-test-agents) in a private tmux, offline against a
// loopback stand-in of its model API, with the hooks the installer writes running the built bridge
// into the real hook server and store. Skipped, saying why, without the agent or tmux.
class ClaudeCodeInTmux : public StoreWithBridge {
protected:
    void SetUp() override {
        if (const auto reason = ClaudeTestAgent::missingReason()) GTEST_SKIP() << *reason;
        tmux = PrivateTmux::program();
        if (!tmux) GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
        StoreWithBridge::SetUp();
        InstallerHost host;
        host.homeDir = home;
        host.defaults = UserDefaults::atFilePath(environment.file("installer.json"));
        host.defaults->set(true, "cli_hooks_enabled_claude");
        host.claudeConfigDir = [this] { return home + "/.claude"; };
        host.claudeVersion = [] { return ClaudeTestAgent::version(); };
        host.bundledBridgePath = TORVEL_BRIDGE_BINARY;
        const std::vector<InstallFailure> failures = ConfigInstaller::install(host);
        ASSERT_TRUE(failures.empty()) << failures.front().sentence();
        terminals = std::make_unique<PrivateTmux>(*tmux, environment.file("tmux.sock"));
    }

    std::string workFolder(const std::string& folderName) const {
        const std::string path = environment.file("work/" + folderName);
        std::filesystem::create_directories(path);
        return std::filesystem::canonical(path).string();
    }

    // How Claude Code is started: its program, its command-line options, what else its environment holds, and
    // what its screen shows once it takes a prompt.
    struct Launch {
        std::string program = ClaudeTestAgent::program();
        std::string options = {};
        std::map<std::string, std::string> environment = {};
        std::string readyWhenShown = "shift+tab to cycle";
    };

    // Claude Code in a terminal of its own in the folder, with nothing of this process's environment.
    void start(const std::string& folder, const std::string& modelURL, const Launch& launch) {
        ClaudeTestAgent::answerFirstRun(home, {folder});
        const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
        std::map<std::string, std::string> variables = ClaudeTestAgent::environment(home, modelURL);
        variables.insert({{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"TORVEL_SOCKET_PATH", environment.socketPath}});
        variables.insert(launch.environment.begin(), launch.environment.end());
        std::string commandLine = "env -i";
        for (const auto& [key, value] : variables) commandLine += " " + key + "=" + quoted(value);
        commandLine += " " + quoted(launch.program) + " " + launch.options;
        ASSERT_TRUE(terminals->start(name, folder, commandLine));
        ASSERT_TRUE(runEventLoopUntil([&] { return shows(launch.readyWhenShown); }, 60)) << screen();
    }

    // Text typed into Claude Code's box and sent: the box takes its Enter only once it has settled
    // on the text, so Enter is pressed until Claude Code has taken it.
    void send(const std::string& text, const std::function<bool()>& taken) {
        ASSERT_TRUE(terminals->typeLine(name, text, {}));
        ASSERT_TRUE(runEventLoopUntil([&] { return shows(text); }, 30)) << screen();
        ASSERT_TRUE(terminals->pressUntil(name, "Enter", taken, runEventLoopUntil, 60)) << screen();
    }
    void prompt(const std::string& folder, const std::string& text) {
        send(text, [&] { return card(folder) && card(folder)->second.lastUserPrompt == text; });
    }

    // The card of the Claude Code session in the folder.
    const std::pair<const std::string, SessionSnapshot>* card(const std::string& folder) const {
        for (const auto& entry : store.sessionMap()) {
            if (entry.second.source == "claude" && entry.second.cwd == folder) return &entry;
        }
        return nullptr;
    }
    bool endedWithReply(const std::string& folder, const std::string& reply) const {
        const auto* found = card(folder);
        return found && found->second.isAtRest() && found->second.lastAssistantMessage == reply;
    }

    // The records of the session's transcript, where Claude Code keeps it.
    std::vector<JSON> transcript(const std::string& sessionId) const {
        std::vector<JSON> records;
        for (const auto& project : std::filesystem::directory_iterator(home + "/.claude/projects")) {
            const std::optional<Bytes> bytes = FileContents::read(project.path().string() + "/" + sessionId + ".jsonl");
            if (!bytes) continue;
            std::istringstream lines{std::string(asStringView(*bytes))};
            for (std::string line; std::getline(lines, line);) {
                std::optional<JSON> record = JSONReading::parse(line);
                if (record && record->is_object()) records.push_back(std::move(*record));
            }
        }
        return records;
    }

    std::string screen() const { return terminals->screen(name); }
    bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }

    std::optional<std::string> tmux;
    std::unique_ptr<PrivateTmux> terminals;
    const std::string home = environment.file("home");
    const std::string name = "claude";
};

} // namespace torvel::testing

#endif
