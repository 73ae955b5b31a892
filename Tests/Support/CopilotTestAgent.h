#pragma once

#include "Support/TestAgents.h"
#include "TorvelCore/Process/ProcessReader.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// The real Copilot CLI of the test agents (npm's launcher, which starts the native program of its
// platform package), run in a terminal against a loopback stand-in of the Responses API, offline and
// signed out, with everything it keeps in a home of the test's own.
namespace torvel::testing::CopilotTestAgent {

inline std::string program() { return TestAgents::program("copilot"); }

// Why it cannot run here, or nothing: the program, and a node new enough for its launcher.
inline std::optional<std::string> missingReason() {
    if (std::optional<std::string> missing = TestAgents::missingReason("copilot")) return missing;
    if (!TestAgents::node()) return std::string("no node 20 or newer for Copilot CLI's launcher");
    return std::nullopt;
}

inline std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The command line that runs it in a terminal: `model` through the stand-in at `baseURL`, its hooks
// sending to the app's socket.
inline std::string commandLine(const std::string& home, const std::string& baseURL, const std::string& model,
                               const std::string& socketPath) {
    const std::string node = std::filesystem::path(*TestAgents::node()).parent_path().string();
    return "env -i HOME=" + quoted(home) + " XDG_CONFIG_HOME=" + quoted(home + "/.config") +
           " XDG_DATA_HOME=" + quoted(home + "/.local/share") + " XDG_STATE_HOME=" + quoted(home + "/.local/state") +
           " XDG_CACHE_HOME=" + quoted(home + "/.cache") + " PATH=" + quoted(node + ":/usr/bin:/bin") +
           " TERM=xterm-256color LANG=C.UTF-8 TORVEL_SOCKET_PATH=" + quoted(socketPath) +
           " COPILOT_PROVIDER_BASE_URL=" + quoted(baseURL + "/v1") +
           " COPILOT_PROVIDER_API_KEY=stand-in COPILOT_PROVIDER_WIRE_API=responses COPILOT_MODEL=" + quoted(model) +
           " COPILOT_OFFLINE=true COPILOT_AUTO_UPDATE=false " + quoted(program());
}

// Copilot works in these folders without first asking whether to trust them.
inline void trust(const std::string& home, const std::vector<std::string>& folders) {
    std::filesystem::create_directories(home + "/.copilot");
    std::ofstream(home + "/.copilot/config.json") << nlohmann::json{{"trustedFolders", folders}}.dump(2);
}

// A session as Copilot's own files name it: its folder under session-state, the process that holds
// it ("inuse.<pid>.lock") and its log.
struct HeldSession {
    std::string sessionId;
    std::int32_t pid = 0;
    std::string log;
};

inline std::vector<HeldSession> heldSessions(const std::string& home) {
    std::vector<HeldSession> held;
    std::error_code error;
    for (const auto& session : std::filesystem::directory_iterator(home + "/.copilot/session-state", error)) {
        for (const auto& file : std::filesystem::directory_iterator(session.path(), error)) {
            const std::string name = file.path().filename().string();
            if (!name.starts_with("inuse.") || !name.ends_with(".lock")) continue;
            held.push_back({session.path().filename().string(), std::stoi(name.substr(6, name.size() - 11)),
                            (session.path() / "events.jsonl").string()});
        }
    }
    return held;
}

// Ends the native programs holding sessions of the home, each checked to work under `root` (the
// test's own folder), so that no other process that took a pid over is touched.
inline void stopSessions(const std::string& home, const std::string& root) {
    const ProcessReader processes;
    for (const HeldSession& session : heldSessions(home)) {
        const std::optional<std::string> folder = processes.workingDirectory(session.pid);
        if (folder && folder->starts_with(root + "/")) ::kill(session.pid, SIGKILL);
    }
}

// The session that process holds, once it holds one.
inline std::optional<HeldSession> sessionOf(const std::string& home, std::int32_t pid) {
    for (HeldSession& session : heldSessions(home)) {
        if (session.pid == pid) return session;
    }
    return std::nullopt;
}

// What a session's log says of its main agent's last turn, read without the app's readers.
struct LoggedTurn {
    std::optional<std::string> prompt;
    std::optional<std::string> reply;
    std::optional<std::string> model;
};

inline LoggedTurn loggedTurn(const std::string& log) {
    LoggedTurn turn;
    std::ifstream file(log);
    for (std::string text; std::getline(file, text);) {
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object() || line.contains("agentId") || !line.contains("data") || !line["data"].is_object()) continue;
        const nlohmann::json& data = line["data"];
        const std::string type = line.value("type", "");
        if (type == "user.message") turn.prompt = data.value("content", "");
        if (type == "assistant.message" && !data.value("content", "").empty()) {
            turn.reply = data.value("content", "");
            turn.model = data.value("model", "");
        }
    }
    return turn;
}

} // namespace torvel::testing::CopilotTestAgent
