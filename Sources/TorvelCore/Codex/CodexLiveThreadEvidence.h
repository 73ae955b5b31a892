#pragma once

#include "TorvelCore/Process/ProcessTableReader.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// What the running Codex processes say of Codex threads: the threads command-line runs resume,
// the writer locks they hold open, and those the managed app-server daemon holds.
struct CodexLiveThreadEvidence {
    std::set<std::string> resumed;
    std::set<std::string> ownHeld;
    std::set<std::string> daemonHeld;

    using OpenFilePaths = std::function<std::vector<std::string>(std::int32_t pid)>;

    // A command-line run holds the thread's writer lock: the thread is live whatever else is known.
    bool provesLive(const std::string& thread) const { return ownHeld.contains(thread); }
    // Resumed, or held only by the daemon: worth a trial, not proof.
    bool warrantsTrial(const std::string& thread) const {
        return resumed.contains(thread) || daemonHeld.contains(thread);
    }

    // Reads every process of the table once. The app's own app-server children are not the user's
    // Codex and are passed over.
    static CodexLiveThreadEvidence read(const ProcessTableReader& table, const OpenFilePaths& openFilePaths);

    bool operator==(const CodexLiveThreadEvidence&) const = default;
};

} // namespace torvel
