#pragma once

#include "Torvel/Liveness/AutoArchiveStep.h"
#include "Torvel/Liveness/ProcessMonitors.h"
#include "Torvel/Liveness/ProcessMonitorsSeams.h"
#include "Torvel/Liveness/SweptSessionBook.h"
#include "TorvelCore/Liveness/ProcessLiveness.h"

#include <memory>

namespace torvel {

// The liveness pieces the store owns: its process watches, its swept-session memory, the
// auto-archive step and the process tests they use. The store fills the seams with its own members.
struct StoreLiveness {
    ProcessMonitorsSeams seams;
    ProcessMonitors monitors{seams};
    std::unique_ptr<SweptSessionBook> swept;
    std::unique_ptr<AutoArchiveStep> autoArchive;
    // The process table the sweeps read; tests point it at a fake /proc.
    const ProcessLiveness* processes = &ProcessLiveness::system();
    // Discovery's process search by folder; until it is wired, no folder scan finds a process.
    std::function<std::optional<std::int32_t>(const std::string& cwd, const std::optional<std::string>& source)>
        findPidForCwd = [](const std::string&, const std::optional<std::string>&) { return std::nullopt; };
};

} // namespace torvel
