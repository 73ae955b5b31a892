#pragma once

#include "TorvelCore/Claude/ClaudeAgentListRecord.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <set>
#include <string>

class QObject;

namespace torvel {

class ClaudeChildTasks;
class ClaudeTwinFold;
class HerdrWitness;
class Reminders;
struct SessionSnapshot;
struct StatusInput;
class StoreCards;

// What the agent list's cards need of the store: the cards, the child tasks and twin cards a list
// folds, herdr's roster the listed cards carry, the reminders a gone card drops, the swept sessions
// and the tidy door of liveness, the engine and the save.
class ClaudeAgentListCardsHost {
public:
    virtual ~ClaudeAgentListCardsHost() = default;

    virtual StoreCards& cards() = 0;
    virtual ClaudeChildTasks& claudeChildTasks() = 0;
    virtual ClaudeTwinFold& claudeTwinFold() = 0;
    virtual HerdrWitness& herdrWitness() = 0;
    virtual Reminders& reminders() = 0;
    // Runs the engine's input on a card in hand, before it is put.
    virtual void applyEngineInput(const StatusInput& input, SessionSnapshot& card) = 0;
    // One card put, new or over the one there.
    virtual void putSession(const std::string& sessionId, SessionSnapshot card) = 0;
    virtual std::set<std::string> hiddenSessionIds() const = 0;
    virtual void applyTidyCensusDoor(SessionSnapshot& card, TimePoint now) = 0;
    virtual void forgetSweptSession(const std::string& censusSessionID) = 0;
    virtual bool sweptSessionStaysAway(const ClaudeAgentList::Record& censusRow, const std::string& sessionID) = 0;
    virtual const std::optional<std::string>& activeSessionId() const = 0;
    virtual void setActiveSessionId(std::optional<std::string> sessionId) = 0;
    // The organisation's settle step waits on the census's first landed flight.
    virtual void settlePanelOrganizationMigrationIfReady() = 0;
    virtual void refreshDerivedState(TimePoint now) = 0;
    virtual void scheduleSave() = 0;
    // What a flight's answers are handed back to the main thread on; an answer that outlives it is dropped.
    virtual QObject& context() = 0;
};

} // namespace torvel
