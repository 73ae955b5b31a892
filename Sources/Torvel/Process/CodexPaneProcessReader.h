#pragma once

#include "TorvelCore/Codex/CodexPaneProof.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The interactive Codex processes that provably run in one herdr server's panes, with what the
// pane proof needs of each. A process's identity and folder are read before and after its
// environment; one that changed meanwhile (a reused pid, a new folder) yields no record, so no
// record mixes two processes. Stateless; any thread.
namespace torvel::CodexPaneProcessReader {

struct Identity {
    std::string executablePath;
    std::vector<std::string> arguments;
    TimePoint startedAt;
    bool operator==(const Identity&) const = default;
};

struct Facts {
    std::function<std::vector<std::int32_t>()> candidatePIDs;
    std::function<std::optional<Identity>(std::int32_t pid)> readIdentity;
    std::function<std::optional<std::string>(std::int32_t pid)> readCwd;
    std::function<std::optional<std::map<std::string, std::string>>(std::int32_t pid)> readHerdrEnvironment;

    // The processes named "codex*" but the app's own app-server children, read from /proc.
    static Facts system();
};

// Ordered by pid; empty for a socket path that is not absolute.
std::vector<CodexPaneProof::Process> collect(const Facts& facts, const std::optional<std::string>& socketPath);
// `collect` over this machine's processes.
std::vector<CodexPaneProof::Process> read(const std::optional<std::string>& socketPath);

} // namespace torvel::CodexPaneProcessReader
