#pragma once

#include "TorvelCore/Codex/CodexLiveThreadEvidence.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <map>
#include <string>

namespace torvel {

// What the Codex restore settling needs of the store.
struct CodexRestoreSettlingHost {
    using Rows = std::map<std::string, HerdrWitnessAgent>;

    // The card; none when it is gone.
    std::function<const SessionSnapshot*(const std::string& sessionId)> card;
    // The cards the restore put on trial, with when; the settling drops the entries it settles.
    std::function<std::map<std::string, TimePoint>&()> tentativeRestores;
    // The herdr witness subscription is usable now.
    std::function<bool()> witnessUsable;
    // The witness roster by session.
    std::function<Rows()> rosterRowsBySession;
    // An archived daemon-hosted card still has its pane.
    std::function<bool(const std::string& sessionId, const Rows& rows)> archivedCardHasPane;
    // Reads the process table; the expensive step.
    std::function<CodexLiveThreadEvidence()> readEvidence;
    // Removes the card as an ended session.
    std::function<void(const std::string& sessionId)> removeEnded;
    std::function<void(const std::string& line)> log;
};

} // namespace torvel
