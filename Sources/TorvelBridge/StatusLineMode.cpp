#include "TorvelBridge/StatusLineMode.h"

#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/AccountUsage/Bridge/StatusLineUsageLine.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeCache.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Process/ProcessEnvironment.h"
#include "TorvelCore/Text/Text.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>


extern char** environ;

namespace torvel {

namespace {

constexpr unsigned stdinTimeLimitSeconds = 5;
constexpr std::size_t sessionIdLimit = 128;

[[noreturn]] void endRun() {
    // Nothing is buffered (every write goes straight to the descriptor), and the feeding thread
    // of a "--then" command may still be blocked on its pipe: leave without clean-up.
    std::_Exit(0);
}

extern "C" void endOnAlarm(int) { std::_Exit(0); }

Bytes readStandardInput() {
    Bytes input;
    std::uint8_t buffer[65536];
    while (true) {
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return input;
        input.insert(input.end(), buffer, buffer + count);
    }
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The child's side of the pipe is its standard input; the bridge keeps the write end.
void feed(int fd, Bytes payload) {
    // A child that exits without reading must not end the bridge with SIGPIPE.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    if (!payload.empty()) writeAll(fd, asStringView(payload));
    ::close(fd);
}

std::string systemHomeDirectory() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return "/";
}

std::optional<std::string_view> environmentValue(const StatusLineEnvironment& env, const std::string& name) {
    const auto found = env.find(name);
    if (found == env.end()) return std::nullopt;
    return found->second;
}

StatusLineEnvironment processEnvironment() { return ProcessEnvironment::current(); }

} // namespace

int runStatusLineMode(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGALRM, endOnAlarm);
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    const BridgeDebugLog debugLog(BridgeDebugLog::isEnabledInProcessEnvironment());
    runStatusLineBridge(args, processEnvironment(), debugLog);
}

void runStatusLineBridge(const std::vector<std::string>& args, const StatusLineEnvironment& env,
                         const BridgeDebugLog& debugLog) {
    ::alarm(stdinTimeLimitSeconds);
    const Bytes payload = readStandardInput();
    ::alarm(0);
    debugLog.append([&] { return BridgeDebugLog::stdinShapeLine(payload.size()); });

    const auto command = statusLineThenCommand(args);
    const bool skip = env.contains("TORVEL_SKIP");
    if (!command && !skip) writeUsageLine(payload, env);
    runThen(command, payload);
    if (skip) endRun();

    if (!payload.empty()) {
        const bool wrote = recordRateLimits(payload, env, WallClock::now());
        debugLog.append([wrote] { return std::string("statusline wrote=") + (wrote ? "true" : "false"); });
    }
    endRun();
}

std::optional<std::string> statusLineThenCommand(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--then") continue;
        if (i + 1 >= args.size()) return std::nullopt;
        std::string command = Text::trimmed(args[i + 1]);
        if (command.empty()) return std::nullopt;
        return command;
    }
    return std::nullopt;
}

// Not the shared command runner: the user's status-line command must write straight to Claude
// Code through the bridge's own standard output and error, in the bridge's process group, and it
// has no time limit (the bridge waits for it however long it runs).
void runThen(const std::optional<std::string>& command, const Bytes& payload) {
    if (!command) return;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    const int readEnd = pipeEnds[0];
    const int writeEnd = pipeEnds[1];

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, readEnd, STDIN_FILENO);
    // The bridge ignores SIGPIPE; the user's command gets the usual signal behaviour.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGALRM);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &noneBlocked);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::string shell = "/bin/sh";
    std::string flag = "-c";
    std::string text = *command;
    char* const argv[] = {shell.data(), flag.data(), text.data(), nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, shell.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(readEnd);
    if (spawned != 0) {
        ::close(writeEnd);
        return;
    }

    // The child may never read; feeding it on the side keeps the wait for its exit from
    // blocking on a full pipe.
    try {
        std::thread(feed, writeEnd, payload).detach();
    } catch (...) {
        ::close(writeEnd);   // no thread: the child sees end of input at once
    }

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

std::optional<std::string> usageLine(const Bytes& payload, const StatusLineEnvironment& env, TimePoint now) {
    if (payload.empty()) return std::nullopt;
    const auto windows = UsageBridgeCache::parseStatusLinePayload(payload);
    if (!windows) return std::nullopt;
    const std::string home = statusLineHomeDir(env);
    std::optional<StatusLineUsageLine::Display> display;
    if (const auto bytes = FileContents::read(StatusLineUsageLine::displayFilePath(home))) {
        display = StatusLineUsageLine::Display::parse(*bytes);
    }
    return StatusLineUsageLine::compose(*windows, now, display.value_or(StatusLineUsageLine::Display::fallback()));
}

void writeUsageLine(const Bytes& payload, const StatusLineEnvironment& env) {
    const auto line = usageLine(payload, env, WallClock::now());
    if (!line) return;
    const std::string text = *line + "\n";
    // One write, so the line reaches Claude Code whole; a failure changes nothing.
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
}

bool recordRateLimits(const Bytes& payload, const StatusLineEnvironment& env, TimePoint now) {
    if (payload.empty()) return false;
    const std::string home = statusLineHomeDir(env);
    const std::string configDir = statusLineConfigDir(env, home);
    const bool explicitConfigDir = statusLineHasExplicitConfigDir(env, home);
    const auto accountUuid = statusLineAccountUuid(configDir, home, explicitConfigDir);
    const auto sessionId = statusLineSessionId(payload);
    return UsageBridgeCache::write(payload, configDir, home, now, accountUuid, sessionId,
                                   UsageBridgeCache::FileManager::standard());
}

std::string statusLineHomeDir(const StatusLineEnvironment& env) {
    std::string home = Text::trimmed(environmentValue(env, "HOME").value_or(""));
    while (home.size() >= 2 && home.back() == '/') home.pop_back();
    if (home.starts_with('/') && home != "/") return home;
    return systemHomeDirectory();
}

std::string statusLineConfigDir(const StatusLineEnvironment& env, const std::string& homeDir) {
    return ClaudeConfigPaths::resolve(std::nullopt, environmentValue(env, "CLAUDE_CONFIG_DIR"), homeDir,
                                      ClaudeConfigPaths::defaultDirectoryExists);
}

bool statusLineHasExplicitConfigDir(const StatusLineEnvironment& env, const std::string& homeDir) {
    return ClaudeConfigPaths::normalized(environmentValue(env, "CLAUDE_CONFIG_DIR"), homeDir).has_value();
}

std::optional<std::string> statusLineAccountUuid(const std::string& configDir, const std::string& homeDir,
                                                 bool explicitConfigDir) {
    const std::string folder = Text::nfc(configDir);
    std::optional<Bytes> bytes;
    // A named folder is its own profile; otherwise Claude Code keeps the account in the home folder.
    if (!explicitConfigDir) bytes = FileContents::read(Text::nfc(homeDir) + "/.claude.json");
    if (!bytes) bytes = FileContents::read(folder + "/.claude.json");
    if (!bytes) return std::nullopt;
    const auto parse = AccountUsageParser::parseIdentity(*bytes);
    if (parse.kind != AccountUsageParser::IdentityParse::Kind::identity || !parse.identity) return std::nullopt;
    return parse.identity->accountUuid;
}

std::optional<std::string> statusLineSessionId(const Bytes& payload) {
    const auto json = JSONReading::parseLenient(asStringView(payload));
    if (!json || !json->is_object()) return std::nullopt;
    const auto raw = JSONReading::string(*json, "session_id");
    if (!raw) return std::nullopt;
    std::string id = Text::trimmed(*raw);
    if (id.empty() || Text::graphemeCount(id) > sessionIdLimit) return std::nullopt;
    return id;
}

} // namespace torvel
