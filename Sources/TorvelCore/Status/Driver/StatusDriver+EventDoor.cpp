/*
 * Decides which card a hook event belongs to, mints the card when it is new, and runs the event
 * through the reducer and its effects. The first stage can drop the event, or readdress it and
 * send it back through handleEvent, in which case the current pass ends. After that the order is
 * fixed: pending asks are settled, the event is reduced, asks of folded children are reopened,
 * waiting questions are requeued, and only then do the effects run. The state from before the
 * reduction is saved up front, because later steps compare against it.
 */
#include "TorvelCore/Status/Driver/StatusDriver.h"

#include "TorvelCore/Session/HookEventReducer.h"
#include "TorvelCore/Session/HookMetadata.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Status/Driver/StatusDriverSettings.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace torvel {

namespace {

using StatusDriverAsks::sessionKey;

// An agent's own worktree belongs to a session that already has its card.
bool isInsideAgentWorktree(const std::string* cwd) {
    if (!cwd) return false;
    return cwd->find("/.claude/worktrees/agent-") != std::string::npos ||
           cwd->find("/.git/worktrees/agent-") != std::string::npos;
}

// Null covers both a missing path and an empty one, so callers have a single case to test.
const std::string* nonEmptyTranscriptPath(const HookEvent& event) {
    const std::string* path = event.text("transcript_path");
    return path && !path->empty() ? path : nullptr;
}

bool isCodexSource(const HookEvent& event) { return event.supportedSource() == "codex"; }

// A typed prompt of a person, not one Claude Code started a turn with itself.
bool isHumanPrompt(const HookEvent& event, std::string_view normalizedName) {
    if (normalizedName != "UserPromptSubmit") return false;
    const std::string* prompt = event.text("prompt");
    // The prompt must have visible text and must not be a background task completion, which
    // arrives under the same event name.
    return prompt && !Text::isBlank(*prompt) && !StatusDriver::isBackgroundTaskCompletionPrompt(event);
}

// The id the bridge makes for a payload that names no session: the source, "-ppid-" and the pid.
bool isBridgeFallbackId(const HookEvent& event, std::string_view id) {
    const std::optional<std::string>& source = event.sentSource();
    if (!source) return false;
    const std::string prefix = *source + "-ppid-";
    // Requires at least one character after the prefix, as all_of would accept an empty rest. For
    // source "codex", "codex-ppid-4312" passes, while "codex-ppid-" and "codex-ppid-43a" do not.
    if (!id.starts_with(prefix) || id.size() == prefix.size()) return false;
    return std::all_of(id.begin() + static_cast<std::ptrdiff_t>(prefix.size()), id.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Events after which a waiting card's questions keep their place in the queue.
bool keepsQuestionOrder(std::string_view normalizedName) {
    static constexpr std::array<std::string_view, 4> names{"Notification", "SessionStart", "SessionEnd",
                                                           "PreCompact"};
    return std::find(names.begin(), names.end(), normalizedName) != names.end();
}

} // namespace

// An empty id means the event needs no more work here: it was either dropped or already handled
// under another address.
void StatusDriver::eventDoor(const HookEvent& event) {
    std::optional<std::string> id = eventDoorSessionId(event);
    if (!id) return;
    if (readSessions().contains(*id)) {
        eventDoorAfterMint(event, *id, false);
        return;
    }
    // The card must be in the map before the originator is noted, because that step writes to an
    // existing card and gives up without one.
    putSession(*id, SessionSnapshot(std::nullopt, statusEngine().clock()));
    noteCodexOriginatorAtMint(event, *id);
    eventDoorAfterMint(event, *id, true);
}

// The checks run from the dropping ones to the adopting ones. The worktree, placeholder and notice
// tests come before adoption, so an event they reject is never passed to handleEvent from here.
std::optional<std::string> StatusDriver::eventDoorSessionId(const HookEvent& event) {
    const std::string* cwd = event.text("cwd");
    if (isInsideAgentWorktree(cwd)) return std::nullopt;

    const std::optional<std::string>& source = event.sentSource();
    const std::string* transcriptPath = nonEmptyTranscriptPath(event);
    if (StatusDriverRouting::isCodexPlaceholderHook(source, cwd, transcriptPath != nullptr)) return std::nullopt;

    const std::string id = sessionKey(event);
    if (isNoticeBeforeAnySession(event, id)) return std::nullopt;

    // The readdressed event takes the full route through handleEvent, and the empty result keeps
    // the original from being reduced a second time.
    if (std::optional<HookEvent> adopted = hostAdoptedEvent(event)) {
        handleEvent(*adopted);
        return std::nullopt;
    }
    if (std::optional<HookEvent> adopted = codexAdoptedEvent(event)) {
        handleEvent(*adopted);
        return std::nullopt;
    }

    const bool cardExists = readSessions().contains(id);
    if (isCodexSource(event)) {
        // The card's own agent may keep talking even when its rollout reads as internal.
        const bool ownAgent = !event.agentId || event.agentId->empty() || *event.agentId == id;
        // The rollout is consulted only when there is a path and the event is not from the own
        // agent of an existing card. An event on card "s1" with agent id "a1" is therefore
        // checked, while one with no agent id is not.
        if (!(cardExists && ownAgent) && transcriptPath && codexRolloutIsInternal(*transcriptPath)) {
            return std::nullopt;
        }
    }

    const JSON* transcript = event.member("transcript_path");
    // An explicit null differs from a missing member here. Only a transcript_path sent as null
    // stops a new Codex card; a payload without the member goes on.
    if (source == "codex" && !cardExists && transcript && transcript->is_null()) return std::nullopt;

    return id;
}

bool StatusDriver::isNoticeBeforeAnySession(const HookEvent& event, const std::string& id) {
    // CodeBuddy tells of its sign-in before it has a session; that notice is no session of its own.
    if (event.normalizedName() != "Notification" || readSessions().contains(id) || !isBridgeFallbackId(event, id)) {
        return false;
    }
    const std::optional<std::int32_t> process = hookProcessId(event);
    // Without a process id the notice cannot be tied to a running session, so it counts as coming
    // before one.
    if (!process) return true;
    // Remote cards are skipped because their pids belong to another machine. If a local card has
    // the same pid, a session is already running and the notice goes through; with no cards at all
    // it is dropped.
    return std::none_of(readSessions().begin(), readSessions().end(), [&](const auto& card) {
        return !card.second.isRemote() && card.second.cliPid == process;
    });
}

// Fills in the originator at most once: a value already on the card is kept, and one that is blank
// after trimming is ignored.
void StatusDriver::noteCodexOriginatorAtMint(const HookEvent& event, const std::string& sessionId) {
    if (!isCodexSource(event)) return;
    const auto held = readSessions().find(sessionId);
    if (held == readSessions().end() || held->second.codexOriginator) return;
    const std::string* transcriptPath = nonEmptyTranscriptPath(event);
    if (!transcriptPath) return;

    std::optional<std::string> originator = codexRolloutOriginator(*transcriptPath);
    if (!originator) return;
    std::string trimmed = Text::trimmed(*originator);
    if (trimmed.empty()) return;

    // Write access is taken only when there is a value to store, so the early returns leave the
    // card unmarked. The card is fetched and tested again because the first lookup came before the
    // rollout was read.
    SessionSnapshot* card = writableSession(sessionId);
    if (!card || card->codexOriginator) return;
    card->codexOriginator = std::move(trimmed);
}

// Applies only to a Codex event whose own id has no card. If another card stands for the same
// provider session, the event is readdressed to it, which avoids a second card for one session.
std::optional<HookEvent> StatusDriver::codexAdoptedEvent(const HookEvent& event) {
    if (event.sentSource() != "codex") return std::nullopt;
    const std::string id = sessionKey(event);
    if (readSessions().contains(id)) return std::nullopt;
    std::optional<std::string> found = findSessionId(id);
    if (!found || *found == id) return std::nullopt;
    return StatusDriverRouting::readdressed(event, *found);
}

// Tries the cheap lookups first, the id itself and then the app-prefixed id, before it scans the
// cards for a matching provider session id.
std::optional<std::string> StatusDriver::findSessionId(const std::string& providerSessionId) {
    if (readSessions().contains(providerSessionId)) return providerSessionId;
    const std::string appCard = std::string(StatusDriverRouting::codexAppSessionPrefix) + providerSessionId;
    if (readSessions().contains(appCard)) return appCard;
    for (const auto& [id, session] : readSessions()) {
        if (session.providerSessionId == providerSessionId) return id;
    }
    return std::nullopt;
}

void StatusDriver::eventDoorAfterMint(const HookEvent& event, const std::string& sessionId,
                                      bool cardMintedByThisEvent) {
    driverWithdrawStandaloneCodexSubagentCard(event, sessionId);
    const std::string& name = event.normalizedName();
    const std::string_view kind = name;
    const bool foldedChild = StatusDriverRouting::isFoldedChild(event);
    // A compaction's "SessionStart" is the same session going on, no new one.
    const bool sessionStarts = kind == "SessionStart" && !event.continuesSession();

    // Both values are read before the reduction, which may change status and cwd. wasWaiting
    // decides the requeue further down, and the old cwd is handed to driverEventReduced.
    bool wasWaiting = false;
    std::optional<std::string> cwdBeforeReduce;
    if (SessionSnapshot* card = writableSession(sessionId)) {
        wasWaiting = card->status == AgentActivity::needsInput;
        cwdBeforeReduce = card->cwd;
        card->exitSealed = false;
    }

    if (sessionStarts && !foldedChild && (!event.agentId || event.agentId->empty())) {
        noteSessionRevived(sessionId);
    }

    if (isHumanPrompt(event, kind)) {
        if (!foldedChild) driverHumanPromptArrived(sessionId);
        // Only the main agent's own prompt lifts the user's done mark; a subagent's does not.
        if (!event.agentId) {
            // The veto is lifted by any human prompt without an agent id, but the manual done mark
            // only when the event is not a folded child's.
            if (SessionSnapshot* card = writableSession(sessionId)) {
                card->sealVetoed = false;
                if (!foldedChild) card->liftManualDone(ManualDoneLift::humanPrompt);
            }
        }
    }

    // These steps run before the reduction and before the folded asks are collected, so both work
    // from whatever they have changed.
    cachePreToolUseIfApplicable(event);
    resolveToolUseIfCompleted(event);
    resolveAnsweredQuestionsOnToolCompletion(event);
    resolveAnsweredPermissionsOnToolCompletion(event);
    repairProviderIdentityIfContradicted(event);
    resolveOrphanPermissionsOnHumanPrompt(event);
    resolveAbandonedQuestionsOnHumanPrompt(event);

    // The reducer closes a card's open asks when a new session starts, folded children's among
    // them, while their connections still hold them.
    std::vector<OpenPrompt> setAside;
    if (sessionStarts) setAside = foldedChildAsksHeld(sessionId, event);

    // The effects are only returned here. They are held back until the asks are reopened and the
    // questions requeued, so they act on the settled card.
    const std::vector<SideEffect> effects = reduceEventOnItsCard(event);

    if (!setAside.empty()) reopenFoldedChildAsks(setAside, sessionId);
    driverEventReduced(event, sessionId, name, cwdBeforeReduce);

    // When a waiting card moves on, its questions go to the back so that other cards get their
    // turn: [A1, B1] becomes [B1, A1] after an event on A. Nothing is answered by this.
    if (wasWaiting && !keepsQuestionOrder(kind)) {
        drainQuestions(sessionId, std::nullopt, "wasWaiting-blanket-drain-event=" + name,
                       QuestionDrainDisposition::requeue, {}, false);
        driverShowNextPending();
    }

    driverEventWillRunEffects(event, sessionId);
    for (const SideEffect& effect : effects) executeEffect(effect, sessionId);
    driverEventLanded(event, sessionId, cardMintedByThisEvent);

    // The card is fetched afresh because the effects may have removed it. A Stop event leaves the
    // active session where it is, even when the card is now idle.
    if (auto card = readSessions().find(sessionId);
        card != readSessions().end() && card->second.status == AgentActivity::idle && kind != "Stop") {
        driverRepointActiveSession(sessionId);
    }
    driverEventDone(event, sessionId, name);
}

// The reducer writes only the event's own card (minting it when missing), so only that card
// counts as changed: it is reduced in place.
std::vector<SideEffect> StatusDriver::reduceEventOnItsCard(const HookEvent& event) {
    SessionSnapshot* card = writableSession(sessionKey(event));
    // Without a card to reduce in place, the reducer gets the whole map, so that it can add one.
    if (!card) return reduceEvent(sessions(), event, StatusDriverSettings::maxToolHistory, statusEngine());
    return reduceEvent(*card, event, StatusDriverSettings::maxToolHistory, statusEngine());
}

// Gathers what a new session's reduction would close by mistake. Must be called before the
// reduction, while the prompts are still on the card.
std::vector<OpenPrompt> StatusDriver::foldedChildAsksHeld(const std::string& onCard, const HookEvent& besides) {
    // An event from a subagent or a folded child is no new start of the main session, so nothing
    // is set aside for it.
    if (besides.agentId || StatusDriverRouting::isFoldedChild(besides)) return {};
    auto card = readSessions().find(onCard);
    if (card == readSessions().end() || card->second.openPrompts.empty()) return {};
    const std::vector<OpenPrompt> prompts = card->second.openPrompts;

    const std::set<std::string> folded = foldedAskPromptIds(onCard, besides);
    std::vector<OpenPrompt> held;
    for (const OpenPrompt& prompt : prompts) {
        // A socket prompt qualifies only if its ask is still queued and comes from a folded child.
        // Prompts of child tasks are held without a queue check.
        bool foldedSocketAsk = prompt.origin == PromptOrigin::socket && folded.contains(prompt.id);
        if (foldedSocketAsk || prompt.origin == PromptOrigin::childTask) held.push_back(prompt);
    }
    return held;
}

// Compares the prompts set aside with those that survived the reduction and puts back only what is
// missing. The set of open ids is read once, so the inputs sent below do not change the outcome of
// the later check.
void StatusDriver::reopenFoldedChildAsks(const std::vector<OpenPrompt>& prompts, const std::string& sessionId) {
    std::set<std::string> open;
    if (auto card = readSessions().find(sessionId); card != readSessions().end()) {
        for (const OpenPrompt& prompt : card->second.openPrompts) open.insert(prompt.id);
    }

    for (const OpenPrompt& prompt : prompts) {
        if (prompt.origin != PromptOrigin::socket || open.contains(prompt.id)) continue;
        // The prompt returns as a child task's ask together with its asker, or with an empty name
        // when none is found in the queues.
        promptInput(StatusInput::childTaskAskOpened(prompt, foldedAsker(prompt.id).value_or("")), sessionId);
    }

    std::set<std::string> childTasks;
    for (const OpenPrompt& prompt : prompts) {
        if (prompt.origin == PromptOrigin::childTask) childTasks.insert(prompt.id);
    }
    const bool allStillOpen =
        std::all_of(childTasks.begin(), childTasks.end(), [&](const std::string& id) { return open.contains(id); });
    // Child task prompts are restored as one set. If t1 and t2 were held and only t1 is still
    // open, the observation names both.
    if (!childTasks.empty() && !allStillOpen) {
        promptInput(StatusInput::childTasksObserved(ChildTaskObservation{childTasks, false}), sessionId);
    }
}

// Returns the card's queued asks whose folded asker differs from that of `otherThan`. If that
// event has no folded asker, these are the asks that have one; if its asker is "a", they are all
// asks not from "a", including those with no folded asker.
std::set<std::string> StatusDriver::foldedAskPromptIds(const std::string& sessionId, const HookEvent& otherThan) {
    const std::optional<std::string> asker = StatusDriverRouting::foldedAsker(otherThan);
    bool anyFolded = false;
    for (const PermissionRequest& permission : readPermissionQueue()) {
        anyFolded = anyFolded || StatusDriverRouting::isFoldedChild(permission.event);
    }
    for (const QuestionRequest& question : readQuestionQueue()) {
        anyFolded = anyFolded || StatusDriverRouting::isFoldedChild(question.event);
    }
    // With no folded child in either queue and no folded asker on the event, there is nothing to
    // tell apart, so the second pass is skipped.
    if (!anyFolded && !asker) return {};

    std::set<std::string> ids;
    for (const PermissionRequest& permission : readPermissionQueue()) {
        if (sessionKey(permission.event) == sessionId && StatusDriverRouting::foldedAsker(permission.event) != asker) {
            ids.insert(permission.promptId);
        }
    }
    for (const QuestionRequest& question : readQuestionQueue()) {
        if (sessionKey(question.event) == sessionId && StatusDriverRouting::foldedAsker(question.event) != asker) {
            ids.insert(question.promptId);
        }
    }
    return ids;
}

// Permissions are searched first, and the first ask with the id decides. An empty result can mean
// that no such ask is queued or that its event has no folded asker.
std::optional<std::string> StatusDriver::foldedAsker(const std::string& promptId) {
    for (const PermissionRequest& permission : readPermissionQueue()) {
        if (permission.promptId == promptId) return StatusDriverRouting::foldedAsker(permission.event);
    }
    for (const QuestionRequest& question : readQuestionQueue()) {
        if (question.promptId == promptId) return StatusDriverRouting::foldedAsker(question.event);
    }
    return std::nullopt;
}

} // namespace torvel
