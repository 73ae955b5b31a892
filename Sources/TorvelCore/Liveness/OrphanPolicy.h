#pragma once

#include "TorvelCore/Liveness/OrphanSignalDecision.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the heartbeat does with a watched agent process whose parent ended under it.
namespace torvel::OrphanPolicy {

// A live reparented process counts as an orphan unless its card runs in its agent's desktop app,
// is a Codex card, or the process is that desktop app itself. A process without a card counts.
bool isOrphan(const SessionSnapshot* card, bool processIsNativeApp);
// The signal goes only to an executable that the card's agent signature accepts (by path or
// arguments) and that is no Codex host; a process without a card, or one whose path cannot be
// read, is withheld.
OrphanSignalDecision signalDecision(const SessionSnapshot* card, const std::optional<std::string>& executablePath,
                                    const std::optional<std::vector<std::string>>& arguments);
// A parked card, or one with a reminder, keeps its place after its orphan was signalled.
bool sweepMayRemoveCard(const SessionSnapshot* card);
// The Codex command-line program, an app-server daemon, or the Codex desktop app.
bool isCodexHostExecutablePath(std::string_view path);

} // namespace torvel::OrphanPolicy
