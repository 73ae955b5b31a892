#pragma once

#include "Torvel/Liveness/ProcessMonitors.h"
#include "Torvel/Liveness/ProcessMonitorsSeams.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Liveness/AppCardRestoreGrace.h"
#include "TorvelCore/Liveness/CodexTurnEnd.h"
#include "TorvelCore/Liveness/NativeAppTurnEndMemo.h"
#include "TorvelCore/Liveness/ProcessProbeAnswer.h"
#include "TorvelCore/Liveness/ProcessLiveness.h"
#include "TorvelCore/Liveness/ReturningInteractionMemo.h"
#include "TorvelCore/Liveness/RunningApplications.h"

#include <csignal>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace torvel {

class AutoArchiveStep;
class CodexRestoreSettling;
class ProcessScans;
class SweptSessionBook;
class TidyStirs;

// The liveness pieces the store owns: its process watches, its swept-session memory, the
// auto-archive step, the tidy stirs and the process tests they use. The store fills the seams with its own members.
struct StoreLiveness {
    StoreLiveness();
    ~StoreLiveness();
    StoreLiveness(const StoreLiveness&) = delete;
    StoreLiveness& operator=(const StoreLiveness&) = delete;

    ProcessMonitorsSeams seams;
    ProcessMonitors processMonitors{seams};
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
    // Stands in for the running applications when set (tests).
    std::optional<std::set<std::string>> runningBundleIdsOverride;
    RunningApplications runningBundleIds() const {
        return runningBundleIdsOverride ? RunningApplications::known(*runningBundleIdsOverride) : runningApplications();
    }
    // Replaces the heartbeat's probe of a watched process (its identity and the parent pid it had
    // when the watch began) when set.
    std::function<ProcessProbeAnswer(const ProcessIdentity& process, std::optional<std::int32_t> attachParentPid)>
        orphanProbeOverride;
    // Ends a reparented orphan; through its watch's pidfd, so a pid handed on since never receives it.
    std::function<void(std::int32_t pid, ProcessExitSource& watch)> orphanSignal =
        [](std::int32_t, ProcessExitSource& watch) { watch.sendSignal(SIGTERM); };
    // Whether the Codex desktop app's quit keeps the card, and the rest it then takes; the store
    // gives its desktop-app watcher's answers.
    std::function<bool(const std::string& sessionId)> chatGPTAppQuitKeepsCard;
    std::function<void(const std::string& sessionId)> restChatGPTAppCardPastItsQuit;
    // herdr's roster row of each card; the store puts its join of the witness's roster here.
    std::function<std::map<std::string, HerdrWitnessAgent>()> rosterRowsBySession = [] {
        return std::map<std::string, HerdrWitnessAgent>();
    };
    // The desktop-app cards' last finished turns, read once per card and last activity.
    NativeAppTurnEndMemo nativeAppTurnEndMemo;
    NativeAppTurnEndMemo::FinishedTurn nativeAppFinishedTurn;
    std::function<std::optional<CodexTurnEnd>(const std::string& sessionId, const SessionSnapshot& card)> codexLatestTurnEnd;
    // The searches by folder for cards whose process is not known.
    std::unique_ptr<ProcessScans> processScans;
};

} // namespace torvel
