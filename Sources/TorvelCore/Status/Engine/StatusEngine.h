#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/SideEffect.h"
#include "TorvelCore/Status/Engine/StatusConstants.h"
#include "TorvelCore/Status/Engine/StatusInput.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The session state machine: a value holding a clock and the timing constants and nothing
// else. Every operation changes one snapshot in place and returns the side effects, in
// order, for the app to carry out.
struct StatusEngine {
    using Effects = std::vector<SideEffect>;

    StatusEngine(TorvelClock clock, StatusConstants constants);
    StatusEngine(std::function<TimePoint()> read, StatusConstants constants);

    const TorvelClock& clock() const { return clock_; }
    const StatusConstants& constants() const { return constants_; }

    // ==== Core, dispatch, hook application and turns ====
public:
    // The entry point for every observation: reads the clock once, hands the input to the
    // operation that handles it and returns that operation's side effects.
    Effects apply(const StatusInput& input, SessionSnapshot& to) const;

    // Turn entry points for agents followed without hooks; each step reads the clock anew.
    void applyTurnActivity(SessionSnapshot& to) const;
    void applyTurnStart(SessionSnapshot& to, bool realInteraction) const;
    void applyTurnEnd(SessionSnapshot& to, bool interrupted) const;
    void endTurn(SessionSnapshot& on, bool interrupted, TimePoint at, FlareEvidence evidence,
                 bool stampsCleanEnd) const;

    // Stands in for "prompt_response" when the agent ended its turn without text.
    static constexpr std::string_view agentTurnEndNoTextFiller = "[no response text]";

    // "stop_reason" is exactly "user" or "interrupted", or the agent sent "Interrupt" for its stop.
    static bool wasInterrupted(const HookEvent& event);
    // The closing text of "prompt_response" as sent, when it holds real text (not blank, not the
    // filler).
    static std::optional<std::string> agentTurnEndReply(const HookEvent& event);
    // `reported` when "prompt_response" holds real closing text, `inferred` otherwise.
    static FlareEvidence agentTurnEndEvidence(const HookEvent& event);
    // A Boolean is itself, a number is true when not zero, text when it lower-cases to "true";
    // anything else, null included, is false.
    static bool isTrue(const JSON* value);

private:
    // The one transition of a session's activity.
    void move(AgentActivity to, SessionSnapshot& on, TimePoint at, bool suppressFlare = false,
              FlareEvidence evidence = FlareEvidence::reported) const;
    // Live observation of the agent ends the card's dependence on the Claude agent list.
    void takeLiveAuthority(SessionSnapshot& on, TimePoint at) const;

    Effects applyHook(const HookEvent& event, SessionSnapshot& to, TimePoint at) const;
    void applyStopFailure(const HookEvent& event, SessionSnapshot& on, TimePoint at) const;

    void beginTurn(SessionSnapshot& on, TimePoint at, bool humanResume, bool realActivity,
                   bool spendsArchive) const;
    void restUnobservedTurn(SessionSnapshot& on, TimePoint at) const;
    void applyTranscriptInterrupt(const ClaudeTranscriptInterrupt& interrupt, SessionSnapshot& on,
                                  TimePoint at) const;
    void applyAgentInterrupt(TimePoint occurredAt, SessionSnapshot& on, TimePoint at) const;
    static void noteClaudeTurnPromptId(const HookEvent& event, SessionSnapshot& on);
    // A turn end may count as complete: no done frontier, or one that allows an automatic end.
    static bool permitsAutomaticEnd(const SessionSnapshot& on);


    // ==== Prompts, elicitations, witness, failures, rest ====
private:
    // Where a card goes once nothing holds it at the user: working while subagents run,
    // workingBackground while young background work runs, else idle.
    void moveToRunningOrRest(SessionSnapshot& on, TimePoint at) const;

    // -- Prompts and elicitations
    // "Notification" types that say the agent waits for the user.
    static const std::set<std::string>& needsInputNotificationTypes();
    // "Notification" types that announce an elicitation dialog.
    static const std::set<std::string>& elicitationOpenNotificationTypes();
    void openPrompt(const OpenPrompt& prompt, SessionSnapshot& on, TimePoint at) const;
    void resolvePrompt(const std::string& id, SessionSnapshot& on, TimePoint at) const;
    void disconnectPrompt(const std::string& id, SessionSnapshot& on, TimePoint at) const;
    void settleAfterPromptRemoval(SessionSnapshot& on, TimePoint at, bool endsPendingInterrupt) const;
    void pinFromNotification(const HookEvent& event, SessionSnapshot& on, TimePoint at) const;
    // An ask the agent puts to the user itself and only tells of: the card needs the user until
    // the agent says the ask was answered (`releaseAnnouncedAsk`).
    void pinAnnouncedAsk(const HookEvent& event, SessionSnapshot& on, TimePoint at) const;
    void releaseAnnouncedAsk(SessionSnapshot& on, TimePoint at) const;
    // Takes the prompts of that origin off the card and settles what it shows after them.
    void closeOrigin(PromptOrigin origin, SessionSnapshot& on, TimePoint at) const;
    void noteElicitationNotification(const HookEvent& event, SessionSnapshot& on, TimePoint at) const;
    void noteIdlePromptAsRestObservation(const HookEvent& event, SessionSnapshot& on, TimePoint at) const;
    // A missing session id names the prompt after "default".
    void openElicitation(const std::optional<std::string>& sessionId, SessionSnapshot& on, TimePoint at) const;
    void closeElicitation(SessionSnapshot& on, TimePoint at) const;

    // -- Witness samples
    void applyWitnessSample(const WitnessSample& sample, SessionSnapshot& on, TimePoint at) const;
    bool usableWitness(const SessionSnapshot& snapshot, TimePoint at) const;
    void promoteFromWitness(SessionSnapshot& on, TimePoint at) const;
    // Whether any witness or notification ask was released.
    bool releaseWitnessOwnedPrompts(SessionSnapshot& on, TimePoint at) const;
    void pinFromWitnessBlockedIfDue(SessionSnapshot& on, const std::string& sessionId, TimePoint at) const;
    void promoteFromWitnessWorkingIfDue(SessionSnapshot& on, TimePoint at) const;
    void restartWitnessRestRun(SessionSnapshot& on, TimePoint at) const;

    // -- Failures, limit stalls and server waits
    std::optional<LimitStall> limitStall(const HookEvent& from, TimePoint at) const;
    std::optional<ServerWait> serverWait(const HookEvent& from, TimePoint at) const;
    FailureInfo failure(const HookEvent& from, TimePoint at) const;
    // Whether `failure` was pinned; an unseen failure already pinned keeps its place.
    bool pinFailure(const FailureInfo& failure, SessionSnapshot& on, TimePoint at) const;
    void applyLimitStall(const LimitStall& stall, SessionSnapshot& on, TimePoint at) const;
    void applyServerWait(const ServerWait& wait, SessionSnapshot& on, TimePoint at) const;
    void acknowledgeFailure(SessionSnapshot& on, TimePoint at) const;
    void withdrawFailureOnContinuation(SessionSnapshot& on, TimePoint at) const;

    // -- Rest, reminders, parking and archive
    void dismissNeedsYou(SessionSnapshot& on, TimePoint at) const;
    void restForGoneHost(SessionSnapshot& on, TimePoint at) const;
    void restAgedBackgroundWorkIfDue(SessionSnapshot& on, TimePoint at) const;
    // The stall backstop: nothing, or one transcript sniff for `sessionId`.
    Effects settleStalledRunningIfDue(SessionSnapshot& on, const std::string& sessionId, TimePoint at) const;
    void fireReminder(TimePoint firedAt, SessionSnapshot& on) const;
    void clearReminder(SessionSnapshot& on, TimePoint at) const;
    void moveRest(SessionRestPhase phase, SessionSnapshot& on, TimePoint at) const;
    void archive(SessionSnapshot& on, TimePoint at) const;
    void autoArchive(SessionSnapshot& on, TimePoint at) const;


    // ==== Background work, tool responses, shell kill, child tasks, subagent deaths ====
public:
    // The trimmed text between the first "<tag>" and the "</tag>" after it; nothing when blank.
    static std::optional<std::string> envelopeValue(std::string_view text, std::string_view tag);

    // Where a tool's result may sit in a hook payload, in reading order.
    static const std::vector<std::string>& toolResponseKeys();
    // Lower-cased names of the tools that run shell commands.
    static const std::set<std::string>& shellToolNames();
    // Every text in `in` down to three levels below it; `in` may be null.
    static std::vector<std::string> strings(const JSON* in, int depth);
    // The background id that a shell tool's prose announces, if any.
    static std::optional<std::string> taskId(std::string_view inResultText);

    // Lower-cased names of the tools that kill a background task.
    static const std::set<std::string>& shellKillToolNames();

    // A reaped subagent showed signs of life: its death is undone. The removed record, if any.
    std::optional<ReapedSubagentDeath> applyCompletionFromReapedSubagent(const std::string& agentId,
                                                                         SessionSnapshot& on, TimePoint at) const;

private:
    // -- Background work ledger
    bool isBackgroundTaskResume(const HookEvent& event) const;
    void learnMonitorFromWake(const HookEvent& event, SessionSnapshot& on, TimePoint at) const;
    void completeLedgerTaskFromEnvelope(const HookEvent& event, SessionSnapshot& on, TimePoint at) const;
    void openLedgerEntryForExplicitLaunch(const HookEvent& event, SessionSnapshot& on, TimePoint at) const;
    void applyLaunchResult(const HookEvent& event, SessionSnapshot& on, TimePoint at) const;
    void learnMonitorFromArm(const HookEvent& event, SessionSnapshot& on, TimePoint at) const;
    void restateLedger(const HookEvent& from, SessionSnapshot& on, TimePoint at) const;
    static std::string launchDescription(const HookEvent& event);
    void removeLedgerEntries(const std::vector<std::string>& matching, SessionSnapshot& on, TimePoint at) const;
    void settleAfterLedgerRemoval(SessionSnapshot& on, TimePoint at) const;
    static void flagKnownWatches(SessionSnapshot& on);

    // -- Tool response reading (pointers into the event's raw JSON)
    static std::vector<const JSON*> toolResponseContainers(const HookEvent& of);
    static std::vector<const JSON*> toolResponse(const HookEvent& of);
    static std::string toolResponseText(const HookEvent& event);
    static std::optional<std::string> backgroundTaskId(const HookEvent& from);
    static bool responseCarriesTaskIdField(const HookEvent& event);

    // -- Shell kill
    void applyShellKill(const HookEvent& event, SessionSnapshot& on, TimePoint at) const;

    // -- Child tasks
    void applyChildTasks(const ChildTaskObservation& observation, SessionSnapshot& on, TimePoint at) const;
    void endHookedChildTask(const std::string& child, SessionSnapshot& on, TimePoint at) const;

    // -- Subagent deaths and reaping
    // Why a subagent stopped without it counting as a failure of its own.
    class QuietChildClose {
    public:
        enum Value { usageLimit, serverError };
        constexpr QuietChildClose(Value value) : value_(value) {}
        constexpr operator Value() const { return value_; }
        std::string reason(std::string_view agentType) const;

    private:
        Value value_;
    };
    std::optional<QuietChildClose> childWaitCause(const HookEvent& of) const;
    void recordChildStopFailure(const std::string& agentId, const HookEvent& from, SessionSnapshot& on,
                                TimePoint at) const;
    void closeSubagentQuietly(const std::string& agentId, const HookEvent& from, SessionSnapshot& on,
                              QuietChildClose because) const;
    void reapSilentSubagents(SessionSnapshot& on, TimePoint at) const;
    void accountRecordedDeaths(SessionSnapshot& on, TimePoint at) const;
    void absorbRecordedDeaths(SessionSnapshot& on) const;
    void withdrawFailurePinnedFromAbsorbedDeaths(SessionSnapshot& on, TimePoint at) const;


private:
    TorvelClock clock_;
    StatusConstants constants_;
};

} // namespace torvel
