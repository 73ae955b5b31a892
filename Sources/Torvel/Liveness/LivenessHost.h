#pragma once

#include "TorvelCore/Organization/Presentation/GroupCloseGuard.h"
#include "TorvelCore/Status/Driver/StatusDriverLogCategory.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <set>
#include <string>

namespace torvel {

class Archive;
class ArchiveUndo;
class DoneRecordLog;
class Heartbeat;
class HerdrWitness;
class ProcessLookup;
struct StatusEngine;
class StoreCards;
class Visibility;
struct SessionLiveness;
struct ClaudeChildProcessFacts;

// What the liveness work needs of the store.
class LivenessHost {
public:
    virtual ~LivenessHost() = default;

    virtual StoreCards& cards() = 0;
    // The engine, whose ledger input the background-shell sweep runs on a card by itself.
    virtual const StatusEngine& engine() const = 0;
    // The store's liveness slots, which the liveness fills with its work and calls where a test may
    // have put its own.
    virtual SessionLiveness& sessionLiveness() = 0;

    // The components the passes go on to or ask.
    virtual Heartbeat& heartbeat() = 0;
    virtual Archive& archive() = 0;
    virtual ArchiveUndo& archiveUndo() = 0;
    virtual Visibility& visibility() = 0;
    virtual HerdrWitness& herdrWitness() = 0;
    virtual ProcessLookup& processLookup() = 0;

    // The status driver's: a watched process's exit, the asks that keep a card, a host app gone,
    // its log and the private done record.
    virtual void resetForProcessExit(const std::string& sessionId) = 0;
    virtual std::set<std::string> protectedAskPromptIds(const std::string& sessionId) = 0;
    virtual void noteGroupCloseHostGone(const GroupCloseGuard::Host& gone) = 0;
    virtual void driverLog(const std::string& text, StatusDriverLogCategory category) = 0;
    virtual DoneRecordLog* doneRecordLog() = 0;

    // The card sets and the panel's pins; the derived-state refresh held around an archive.
    virtual std::set<std::string> hiddenSessionIds() const = 0;
    virtual std::set<std::string> pinnedSessionIds() const = 0;
    // Card id to the pin key it wears.
    virtual std::map<std::string, std::string> panelPinKeys() const = 0;
    virtual void holdDerivedRefresh() = 0;
    virtual void releaseDerivedRefresh() = 0;
    // The sessions file, which holds each card's recorded process.
    virtual void scheduleSave() = 0;

    // What the first auto-archive wave waits for: the launch's discovery, and the Claude agent
    // list's first census unless the list is off or Claude is.
    virtual bool launchDiscoveryLanded() const = 0;
    virtual bool claudeCensusFirstFlightLanded() const = 0;
    virtual bool claudeAgentListActive() const = 0;
    virtual bool claudeSourceIsEnabled() const = 0;
    // The Claude agent list's census: a profile it reads whole, a session some listing holds.
    virtual bool claudeCensusIntegratesProfile(const std::string& profile) const = 0;
    virtual bool claudeCensusListsSession(const std::string& sessionId) const = 0;
    // The Claude child rules ask after processes through the liveness's process table.
    virtual void setClaudeChildProcessFacts(ClaudeChildProcessFacts facts) = 0;

    // The Codex cards the restore put on trial, with when; the settling drops those it settles.
    virtual std::map<std::string, TimePoint>& codexTentativeRestores() = 0;
};

} // namespace torvel
