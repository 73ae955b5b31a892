/*
 * Defines the set of messages that reach the status engine, as one variant with a struct for each
 * kind of observation. A caller picks a static factory, which wraps its arguments in the matching
 * struct and places that in `value`; code that reads the input then branches on which alternative
 * is held. Several structs share a shape or have no members at all, so the type of the alternative
 * carries the meaning and not just its payload. Payloads are owned by the input, except the hook
 * event, which is held by reference. A new kind needs its struct, an entry in the variant list
 * and, to follow the pattern, a factory.
 */
#pragma once

#include "TorvelCore/Claude/ClaudeAgentList.h"
#include "TorvelCore/Claude/ClaudeTranscriptInterrupt.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Status/BackgroundTask.h"
#include "TorvelCore/Status/ChildTaskObservation.h"
#include "TorvelCore/Status/FailureInfo.h"
#include "TorvelCore/Status/LimitStall.h"
#include "TorvelCore/Status/OpenPrompt.h"
#include "TorvelCore/Status/Driver/ServerWait.h"
#include "TorvelCore/Status/SessionRestPhase.h"
#include "TorvelCore/Status/Engine/WitnessSample.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace torvel {

// One observation for the status engine. Built, applied once with `StatusEngine::apply` and
// dropped; never stored or compared.
struct StatusInput {
    struct ClaudeAgentListObserved {
        ClaudeAgentList::Activity activity = ClaudeAgentList::Activity::unknown;
    };
    struct ChildTasksObserved {
        ChildTaskObservation observation;
    };
    // The event stays its caller's: an input lives no longer than the `apply` it is built for.
    struct Hook {
        // Binds to the caller's object without a copy, so the event must outlive the input. A
        // reference can't be reseated either, which leaves this struct, and through it the variant
        // and `StatusInput`, without assignment: build a new input instead of overwriting one.
        const HookEvent& event;
    };
    struct PromptOpened {
        OpenPrompt prompt;
    };
    // Holds the same prompt payload as `PromptOpened`, but as a separate type with the child's id,
    // so an ask raised in a child is never taken for one of the session's own.
    struct ChildTaskAskOpened {
        OpenPrompt prompt;
        std::string child;  // the child's session id
    };
    struct ChildTaskWorked {
        std::string child;
    };
    struct ChildTaskEnded {
        std::string child;
    };
    struct PromptResolved {
        std::string id;
    };
    // Has the same shape as `PromptResolved`. Being its own type is what keeps a dropped
    // connection distinguishable from a resolved ask with the same id.
    struct PromptSocketDisconnected {
        std::string id;
    };
    // `fromSniff`: the finding answers a transcript sniff the engine asked for.
    struct FailureDetected {
        FailureInfo failure;
        bool fromSniff = false;
    };
    struct LimitStallDetected {
        LimitStall stall;
        bool fromSniff = false;
    };
    // Carries a source, `transcript` or `stopFailure`, and no stall, so the sentence and window of
    // the stall being cleared can't be read from this input.
    struct LimitStallCleared {
        LimitStall::Source source = LimitStall::Source::transcript;
    };
    struct ServerWaitDetected {
        ServerWait wait;
        bool fromSniff = false;
    };
    struct ServerWaitCleared {
        ServerWait::Source source = ServerWait::Source::transcript;
    };
    struct ReminderSet {
        TimePoint dueAt{};
    };
    struct ReminderFired {
        TimePoint at{};
    };
    struct RestMoved {
        SessionRestPhase phase = SessionRestPhase::pending;
    };
    struct TranscriptTurnInterrupted {
        ClaudeTranscriptInterrupt interrupt;
    };
    // The agent wrote into its own log, at that time, that the user interrupted its turn.
    struct AgentTurnInterrupted {
        TimePoint occurredAt;
    };
    // Inside `StatusInput` this name hides the namespace-level `WitnessSample` that it wraps. The
    // member therefore needs the full `::torvel::` qualification; the bare name would mean this
    // struct, which is still incomplete at that point and can't contain itself.
    struct WitnessSample {
        ::torvel::WitnessSample sample;
    };
    // Ledger entries are named by the launching tool call, never by the agent's own task id.
    struct LedgerTaskCompleted {
        std::string toolUseId;
    };
    struct LedgerTaskDead {
        std::string toolUseId;
    };
    // The two members are independent here: the list may be empty and the time may be absent, and
    // nothing in this type ties one to the other.
    struct BackgroundLedgerRestored {
        std::vector<BackgroundTask> tasks;
        std::optional<TimePoint> runningSince;
    };
    // A tick names its session in the payload. Inputs such as `SessionParked` hold no id, so for
    // those the session can't be learned from the input itself.
    struct Tick {
        std::string sessionId;
    };
    // From here down the structs are empty: which alternative is active is the whole message. They
    // must stay distinct types, since merging two of them would lose the difference between their
    // events.
    struct FailureWithdrawnByContinuation {};
    struct FlareConfirmed {};
    struct FailureAcknowledged {};
    struct HumanAnswered {};
    struct FlareConsumed {};
    struct NeedsYouDismissed {};
    struct SessionParked {};
    struct SessionUnparked {};
    struct ReminderCleared {};
    struct SessionArchived {};
    struct SessionAutoArchived {};
    struct SessionUnarchived {};
    struct ObservationEnded {};
    struct UnobservedTurnEnded {};
    struct HostAppGone {};
    struct WitnessUnusable {};

    using Case = std::variant<ClaudeAgentListObserved, ChildTasksObserved, Hook, PromptOpened, ChildTaskAskOpened,
                              ChildTaskWorked, ChildTaskEnded, PromptResolved, PromptSocketDisconnected,
                              FailureDetected, LimitStallDetected, LimitStallCleared, ServerWaitDetected,
                              ServerWaitCleared, ReminderSet, ReminderFired, RestMoved, TranscriptTurnInterrupted,
                              AgentTurnInterrupted, WitnessSample, LedgerTaskCompleted, LedgerTaskDead,
                              BackgroundLedgerRestored, Tick, FailureWithdrawnByContinuation, FlareConfirmed,
                              FailureAcknowledged, HumanAnswered, FlareConsumed, NeedsYouDismissed, SessionParked,
                              SessionUnparked, ReminderCleared, SessionArchived, SessionAutoArchived,
                              SessionUnarchived, ObservationEnded, UnobservedTurnEnded, HostAppGone,
                              WitnessUnusable>;

    // A default-constructed input holds the first type in the list, `ClaudeAgentListObserved` with
    // activity `unknown`, so it is a real observation and not an empty state. Use the factories to
    // avoid sending that by accident. Moving another type to the front changes this default, and
    // reordering the list changes the variant's indices.
    Case value;

    // In this and the other factories the inner braces build the alternative and the outer ones
    // initialise `value` from it. Naming the struct is what selects the alternative:
    // `promptResolved` and `childTaskEnded` given the same text "a" both hold the string "a", yet
    // under different types.
    static StatusInput claudeAgentListObserved(ClaudeAgentList::Activity activity) {
        return {ClaudeAgentListObserved{activity}};
    }
    static StatusInput childTasksObserved(ChildTaskObservation observation) {
        return {ChildTasksObserved{std::move(observation)}};
    }
    // Stores a reference to the argument. A temporary event lasts until the end of the full
    // expression, so passing the result straight to `apply` works, while keeping the input in a
    // variable past that statement would leave the reference dangling.
    static StatusInput hook(const HookEvent& event) { return {Hook{event}}; }
    static StatusInput promptOpened(OpenPrompt prompt) { return {PromptOpened{std::move(prompt)}}; }
    static StatusInput childTaskAskOpened(OpenPrompt prompt, std::string child) {
        return {ChildTaskAskOpened{std::move(prompt), std::move(child)}};
    }
    static StatusInput childTaskWorked(std::string child) { return {ChildTaskWorked{std::move(child)}}; }
    static StatusInput childTaskEnded(std::string child) { return {ChildTaskEnded{std::move(child)}}; }
    static StatusInput promptResolved(std::string id) { return {PromptResolved{std::move(id)}}; }
    static StatusInput promptSocketDisconnected(std::string id) {
        return {PromptSocketDisconnected{std::move(id)}};
    }
    // The struct defaults `fromSniff` to false, but the factory has no default, so each caller has
    // to state whether the finding answers a sniff. The limit-stall and server-wait factories
    // below do the same.
    static StatusInput failureDetected(FailureInfo failure, bool fromSniff) {
        return {FailureDetected{std::move(failure), fromSniff}};
    }
    static StatusInput limitStallDetected(LimitStall stall, bool fromSniff) {
        return {LimitStallDetected{std::move(stall), fromSniff}};
    }
    static StatusInput limitStallCleared(LimitStall::Source source) { return {LimitStallCleared{source}}; }
    static StatusInput serverWaitDetected(ServerWait wait, bool fromSniff) {
        return {ServerWaitDetected{std::move(wait), fromSniff}};
    }
    static StatusInput serverWaitCleared(ServerWait::Source source) { return {ServerWaitCleared{source}}; }
    static StatusInput reminderSet(TimePoint dueAt) { return {ReminderSet{dueAt}}; }
    static StatusInput reminderFired(TimePoint at) { return {ReminderFired{at}}; }
    static StatusInput restMoved(SessionRestPhase phase) { return {RestMoved{phase}}; }
    static StatusInput transcriptTurnInterrupted(ClaudeTranscriptInterrupt interrupt) {
        return {TranscriptTurnInterrupted{std::move(interrupt)}};
    }
    static StatusInput agentTurnInterrupted(TimePoint occurredAt) { return {AgentTurnInterrupted{occurredAt}}; }
    // The parameter is the namespace-level reading and the braces build the nested wrapper of the
    // same name. The reading is just an enum and two flags, so it is copied and not moved.
    static StatusInput witnessSample(::torvel::WitnessSample sample) { return {WitnessSample{sample}}; }
    static StatusInput ledgerTaskCompleted(std::string toolUseId) {
        return {LedgerTaskCompleted{std::move(toolUseId)}};
    }
    static StatusInput ledgerTaskDead(std::string toolUseId) { return {LedgerTaskDead{std::move(toolUseId)}}; }
    // Takes the list by value and moves it on, so a caller that passes an rvalue hands over its
    // tasks without copying the elements.
    static StatusInput backgroundLedgerRestored(std::vector<BackgroundTask> tasks,
                                                std::optional<TimePoint> runningSince) {
        return {BackgroundLedgerRestored{std::move(tasks), runningSince}};
    }
    static StatusInput tick(std::string sessionId) { return {Tick{std::move(sessionId)}}; }
    static StatusInput failureWithdrawnByContinuation() { return {FailureWithdrawnByContinuation{}}; }
    static StatusInput flareConfirmed() { return {FlareConfirmed{}}; }
    static StatusInput failureAcknowledged() { return {FailureAcknowledged{}}; }
    static StatusInput humanAnswered() { return {HumanAnswered{}}; }
    static StatusInput flareConsumed() { return {FlareConsumed{}}; }
    static StatusInput needsYouDismissed() { return {NeedsYouDismissed{}}; }
    static StatusInput sessionParked() { return {SessionParked{}}; }
    static StatusInput sessionUnparked() { return {SessionUnparked{}}; }
    static StatusInput reminderCleared() { return {ReminderCleared{}}; }
    static StatusInput sessionArchived() { return {SessionArchived{}}; }
    static StatusInput sessionAutoArchived() { return {SessionAutoArchived{}}; }
    static StatusInput sessionUnarchived() { return {SessionUnarchived{}}; }
    static StatusInput observationEnded() { return {ObservationEnded{}}; }
    static StatusInput unobservedTurnEnded() { return {UnobservedTurnEnded{}}; }
    static StatusInput hostAppGone() { return {HostAppGone{}}; }
    static StatusInput witnessUnusable() { return {WitnessUnusable{}}; }
};

} // namespace torvel
