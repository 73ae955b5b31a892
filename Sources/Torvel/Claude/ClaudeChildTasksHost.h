#pragma once

#include "TorvelCore/Support/Time.h"

#include <set>
#include <string>
#include <vector>

namespace torvel {

class CarriedAsks;
struct ClaudeChildProcessFacts;
struct HookEvent;
struct PermissionRequest;
struct QuestionRequest;
class Reminders;
class StoreCards;
class TranscriptTailer;

// What Claude Code's child tasks need of the store: the cards, the held asks and reminders a
// folded card hands on, the process table the child rules read, the ask queues, and the door a
// folded event goes through.
class ClaudeChildTasksHost {
public:
    virtual ~ClaudeChildTasksHost() = default;

    virtual StoreCards& cards() = 0;
    virtual CarriedAsks& carriedAsks() = 0;
    virtual Reminders& reminders() = 0;
    // A first read's fold pass marks the parents' cards standing in the shortcut ledger.
    virtual TranscriptTailer& transcriptTailer() = 0;
    // The agent list's table of other processes, and its now.
    virtual const ClaudeChildProcessFacts& processFacts() const = 0;
    virtual TimePoint claudeAgentListNow() const = 0;
    virtual const std::vector<PermissionRequest>& permissions() const = 0;
    virtual const std::vector<QuestionRequest>& questions() const = 0;
    virtual std::set<std::string> pinnedSessionIds() const = 0;
    virtual bool holdsPromptDrafts(const std::string& sessionId) const = 0;
    // The status driver's intake of one event.
    virtual void eventDoor(const HookEvent& event) = 0;
    virtual void orphanChildTasksChanged() = 0;
};

} // namespace torvel
