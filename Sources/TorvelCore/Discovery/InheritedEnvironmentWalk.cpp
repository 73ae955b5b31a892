#include "TorvelCore/Discovery/InheritedEnvironmentWalk.h"

#include "TorvelCore/Process/CapturedEnvironment.h"
#include "TorvelCore/Process/ShellProgram.h"
#include "TorvelCore/Text/Text.h"

#include <cstdio>
#include <filesystem>

namespace torvel::InheritedEnvironmentWalk {

const std::set<std::string>& inheritedEnvironmentWalkStops() {
    static const auto* const names = [] {
        auto* stops = new std::set<std::string>{"login",   "herdr",  "tmux",    "screen",    "zellij",  "terminal",
                                                "iterm2",  "ghostty", "kitty",  "alacritty", "wezterm", "wezterm-gui"};
        stops->insert(ShellProgram::names().begin(), ShellProgram::names().end());
        return stops;
    }();
    return *names;
}

std::optional<Environment> liveCodexAncestorEnvironmentWitness(std::int32_t pid, const Host& host) {
    std::set<std::int32_t> visited;
    std::int32_t current = pid;
    for (int depth = 0;; ++depth) {
        if (current < 2 || current == host.ownPid) return std::nullopt;
        if (!visited.insert(current).second) return std::nullopt;
        if (host.isOwnAppServerChild(current)) return std::nullopt;
        // A shell's or terminal's environment is its own, not the session's: the walk ends there.
        if (depth > 0) {
            if (const std::optional<std::string> path = host.executablePath(current)) {
                const std::string name = Text::lowercased(std::filesystem::path(*path).filename().string());
                if (inheritedEnvironmentWalkStops().contains(name)) return std::nullopt;
            }
        }
        if (const std::optional<Environment> environment = host.environment(current)) {
            Environment terminal = CapturedEnvironment::filter(*environment);
            if (!terminal.empty()) return terminal;
        }
        const std::optional<std::int32_t> parent = host.parentPid(current);
        if (!parent || depth == maximumDepth) return std::nullopt;
        current = *parent;
    }
}

std::string missKey(std::int32_t pid, std::optional<TimePoint> startTime) {
    if (!startTime) return std::to_string(pid) + "@?";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.17g", secondsSince1970(*startTime));
    return std::to_string(pid) + "@" + seconds;
}

bool canTakeInheritedEnvironment(const SessionSnapshot& session) {
    return session.source == "codex" && session.capturedEnvironment.empty() && !session.termBundleId &&
           session.inheritedEnvironment.empty();
}

bool applyInheritedEnvironment(SessionSnapshot& on, const std::optional<ProcessIdentity>& owningProcess,
                               const std::function<bool(const ProcessIdentity&)>& isLive,
                               std::optional<std::int32_t> walkedPid, const std::optional<Environment>& walkedEnvironment) {
    bool changed = false;
    const bool ownerLive = owningProcess && isLive(*owningProcess);
    const bool walkedTheOwner = ownerLive && walkedPid && *walkedPid == owningProcess->pid;
    if (on.source == "codex" && on.inheritedEnvironmentIsProcessGuess && !on.inheritedEnvironment.empty()) {
        bool withdraw = false;
        if (!ownerLive) {
            withdraw = true;
        } else if (walkedTheOwner) {
            withdraw = !walkedEnvironment || walkedEnvironment->empty() ||
                       CapturedEnvironment::filter(*walkedEnvironment) != on.inheritedEnvironment;
        }
        if (withdraw) {
            on.inheritedEnvironment.clear();
            on.inheritedEnvironmentIsProcessGuess = false;
            changed = true;
        }
    }
    if (canTakeInheritedEnvironment(on) && walkedTheOwner && walkedEnvironment && !walkedEnvironment->empty()) {
        Environment terminal = CapturedEnvironment::filter(*walkedEnvironment);
        if (!terminal.empty()) {
            on.inheritedEnvironment = std::move(terminal);
            on.inheritedEnvironmentIsProcessGuess = true;
            changed = true;
        }
    }
    return changed;
}

} // namespace torvel::InheritedEnvironmentWalk
