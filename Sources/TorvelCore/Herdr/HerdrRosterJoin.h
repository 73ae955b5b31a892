#pragma once

#include "TorvelCore/Codex/CodexPaneSeat.h"
#include "TorvelCore/Herdr/HerdrRosterViews.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// Which card each herdr roster row belongs to: at most one row per card, one card per pane.
// Rows naming a session go to that session's live carrier (the later row wins), then cards that
// captured a pane take its row, taking it over from a dead claimant, then daemon-hosted Codex
// cards get the panes their proofs single out.
namespace HerdrRosterJoin {

using Sessions = std::map<std::string, SessionSnapshot>;
using Rows = std::map<std::string, HerdrWitnessAgent>;

struct Host {
    std::function<std::set<std::string>(const std::string& sessionId)> carrierKeys;
    std::function<std::optional<std::string>(const std::set<std::string>& among, const std::string& sessionId)> liveCarrier;
    std::function<bool(const SessionSnapshot&)> isClaudeDesktopHosted;
    // Signal 0 reaches the pid and it has not ended.
    std::function<bool(std::int32_t pid)> isLiveProcess;
    std::function<std::map<std::string, std::string>(const std::vector<CodexPaneSeat::Card>& cards,
                                                     const std::vector<HerdrUnjoinableOccupant>& occupants,
                                                     const std::set<std::string>& claimedPanes)>
        provenSeats;
};

// A daemon-hosted Codex card still in play, as the pane proofs see it; none for any other card.
std::optional<CodexPaneSeat::Card> daemonPaneCard(const std::string& id, const SessionSnapshot& session);

Rows rowsBySession(const Sessions& sessions, const std::vector<HerdrWitnessAgent>& ordered,
                   const HerdrRosterViews::RowsByPane& byPane, const Host& host);

} // namespace HerdrRosterJoin

} // namespace torvel
