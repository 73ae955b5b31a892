#pragma once

#include "Torvel/Liveness/AgentProcessFinder.h"
#include "Torvel/Liveness/AutoArchiveStep.h"
#include "Torvel/Liveness/CodexRestoreSettling.h"
#include "Torvel/Liveness/ProcessMonitors.h"
#include "Torvel/Liveness/ProcessMonitorsSeams.h"
#include "Torvel/Liveness/SweptSessionBook.h"
#include "Torvel/Liveness/TidyStirs.h"
#include "TorvelCore/Liveness/AppCardRestoreGrace.h"
#include "TorvelCore/Liveness/ProcessLiveness.h"
#include "TorvelCore/Liveness/ReturningInteractionMemo.h"
#include "TorvelCore/Liveness/RunningApplications.h"
#include "TorvelCore/Process/ProcessSearch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// The liveness pieces the store owns: its process watches, its swept-session memory, the
// auto-archive step, the tidy stirs and the process tests they use. The store fills the seams with its own members.
struct StoreLiveness {
    ProcessMonitorsSeams seams;
    ProcessMonitors monitors{seams};
    std::unique_ptr<SweptSessionBook> swept;
    std::unique_ptr<AutoArchiveStep> autoArchive;
    std::unique_ptr<TidyStirs> tidyStirs;
    std::unique_ptr<CodexRestoreSettling> codexSettling;
    // Desktop chat and Cowork cards the user restored from the archive, and when.
    AppCardRestoreGrace appCardRestoreGrace;
    // The last transcript searches of returning sessions.
    ReturningInteractionMemo returningInteractionMemo;
    // The process table the sweeps read; tests point it at a fake /proc.
    const ProcessLiveness* processes = &ProcessLiveness::system();
    // The desktop applications running now; Linux keeps no index of them, so unavailable.
    std::function<RunningApplications()> runningApplications = [] { return RunningApplications::unavailable(); };
    // The search by folder for a card's process; it runs on a background thread.
    std::function<std::optional<std::int32_t>(const std::string& cwd, const std::optional<std::string>& source,
                                              const std::set<std::int32_t>& watchedElsewhere)>
        findPidForCwd = [](const std::string& cwd, const std::optional<std::string>& source,
                           const std::set<std::int32_t>& watchedElsewhere) {
            return AgentProcessFinder::findPidForCwd(cwd, source, watchedElsewhere, ProcessSearch::getCwd);
        };
};

} // namespace torvel
