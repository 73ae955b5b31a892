/*
 * Keeps the queues of held permissions and questions in step with hook events. Tool starts are
 * cached by tool-use id so that they can later fill gaps on a card. A completion releases the ask
 * it belongs to, found by id or by comparing tool and input, and a new human prompt releases asks
 * that were left behind. Each release takes the ask off the queue or replaces it there, then
 * answers it, and only then tells the card that the prompt is resolved. Protected asks are passed
 * over on all these paths.
 */
#include "TorvelCore/Status/Driver/StatusDriver.h"

#include "TorvelCore/Claude/MachineStartedTurn.h"
#include "TorvelCore/Status/DarwinJSONEquality.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <string_view>

namespace torvel {

using StatusDriverAsks::isProtected;
using StatusDriverAsks::orNil;
using StatusDriverAsks::sessionKey;

namespace {

constexpr std::string_view askUserQuestionTool = "AskUserQuestion";

// A denied permission counts as a completion too, since the ask about that tool use is then over
// as well. The names are compared in their normalized form.
bool isCompletionEvent(std::string_view canonicalName) {
    return canonicalName == "PostToolUse" || canonicalName == "PostToolUseFailure" ||
           canonicalName == "PermissionDenied";
}

// A missing and an empty id are treated alike, because neither can tell one tool use from another.
bool isEmpty(const std::optional<std::string>& toolUseId) { return !toolUseId || toolUseId->empty(); }

// A missing input equals nothing, not even another missing one, so an ask without input is never
// matched this way.
bool inputsEqual(const std::optional<JSON>& a, const std::optional<JSON>& b) {
    return a && b && DarwinJSONEquality::equalValues(*a, *b);
}

template <typename Record>
void eraseAt(std::vector<Record>& queue, std::size_t index) {
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
}

} // namespace

void StatusDriver::cachePreToolUseIfApplicable(const HookEvent& event) {
    if (std::string_view(event.normalizedName()) != "PreToolUse") return;
    if (isEmpty(event.toolUseId)) return;
    // A second start with the same id replaces the record and renews its time, which also delays
    // its pruning.
    pendingToolUses()[*event.toolUseId] =
        PreToolUseRecord{sessionKey(event), event.toolName, event.toolDescription(), now()};
}

void StatusDriver::resolveToolUseIfCompleted(const HookEvent& event) {
    const std::string& name = event.normalizedName();
    if (!isCompletionEvent(name) || isEmpty(event.toolUseId)) return;
    const std::string& toolUseId = *event.toolUseId;
    // The cached start is dropped even if no held permission matches, since the tool use is over
    // either way.
    pendingToolUses().erase(toolUseId);

    const std::string key = sessionKey(event);
    const std::vector<PermissionRequest>& queue = readPermissionQueue();
    auto found = std::find_if(queue.begin(), queue.end(), [&](const PermissionRequest& held) {
        return held.toolUseId() == toolUseId && sessionKey(held.event) == key && !isProtected(held);
    });
    if (found == queue.end()) return;
    const std::size_t index = static_cast<std::size_t>(found - queue.begin());
    if (shouldKeepQueuedPermissionForCompletedEvent(event, name)) return;

    // Copied before the erase, because the request still has to be answered and its prompt
    // resolved afterwards. The index stays useful too: it tells whether the head was the one that
    // left.
    const PermissionRequest held = permissionQueue()[index];
    eraseAt(permissionQueue(), index);
    driverLog("⚠️ permission deny reason=resolveToolUseIfCompleted session=" + orNil(held.event.sessionId) +
                  " toolUseId=" + toolUseId + " tool=" + orNil(held.event.toolName) + " triggerEvent=" + name,
              StatusDriverLogCategory::permissionDeny);
    // The tool use has already ended, so this deny stops nothing; it only answers the request that
    // is still held.
    answerPermission(held, StatusReplies::deny());
    promptInput(StatusInput::promptResolved(held.promptId), sessionKey(held.event));
    // Removing a later entry, say index 2, leaves the same request at the head, so only index 0 is
    // reported.
    if (index == 0) driverPermissionHeadLeft();
}

// Releases the one question that a finished question tool call belongs to. Session, agent and tool
// narrow the queue to candidates without looking at a tool-use id, and the input then decides
// between them.
void StatusDriver::resolveAnsweredQuestionsOnToolCompletion(const HookEvent& event) {
    const std::string& name = event.normalizedName();
    if (!isCompletionEvent(name) || event.toolName != askUserQuestionTool) return;

    const std::string key = sessionKey(event);
    const std::vector<QuestionRequest>& queue = readQuestionQueue();
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const QuestionRequest& held = queue[i];
        if (sessionKey(held.event) == key && held.isFromPermission && !held.isCodexAppServer() && !isProtected(held) &&
            held.event.toolName == askUserQuestionTool && held.event.agentId == event.agentId) {
            candidates.push_back(i);
        }
    }
    if (candidates.empty()) return;

    auto matching = std::find_if(candidates.begin(), candidates.end(), [&](std::size_t i) {
        return inputsEqual(queue[i].event.toolInput, event.toolInput);
    });
    // With candidates at 1 and 4 and only the input of 4 matching, 4 is released. If 4 is the only
    // candidate, it is taken even when the inputs differ. If both are open and neither matches,
    // nothing is released.
    std::size_t chosen = 0;
    if (matching != candidates.end()) {
        chosen = *matching;
    } else if (candidates.size() == 1) {
        chosen = candidates.front();
    } else {
        // Releasing the wrong card would throw away an ask the user still has to answer.
        driverLog("⚠️ question footprint refused session=" + key + " candidates=" + std::to_string(candidates.size()) +
                      " — no input match among several open asks",
                  StatusDriverLogCategory::permissionDeny);
        return;
    }

    // The chosen value is an index into the whole queue, not into the candidates. The copy
    // outlives the erase so that the question can still be answered.
    const QuestionRequest held = questionQueue()[chosen];
    eraseAt(questionQueue(), chosen);
    driverLog("↩︎ question no-decision reason=resolveAnsweredQuestionsOnToolCompletion(" + name + ") session=" + key +
                  " promptId=" + held.promptId,
              StatusDriverLogCategory::permissionDeny);
    answerQuestion(held, StatusReplies::noDecision());
    promptInput(StatusInput::humanAnswered(), key);
    promptInput(StatusInput::promptResolved(held.promptId), key);
    driverShowNextPending();
    driverRefresh();
}

// Covers permissions without a tool-use id, which `resolveToolUseIfCompleted` cannot find; tool,
// agent and input together take the place of the id. Requests whose command would run on no
// decision are left out, because no decision is the very answer given here.
void StatusDriver::resolveAnsweredPermissionsOnToolCompletion(const HookEvent& event) {
    const std::string& name = event.normalizedName();
    if (!isCompletionEvent(name) || !event.toolName || *event.toolName == askUserQuestionTool || !event.toolInput) {
        return;
    }
    if (shouldKeepQueuedPermissionForCompletedEvent(event, name)) return;

    const std::string key = sessionKey(event);
    const std::vector<PermissionRequest>& queue = readPermissionQueue();
    auto found = std::find_if(queue.begin(), queue.end(), [&](const PermissionRequest& held) {
        return sessionKey(held.event) == key && !isProtected(held) &&
               !StatusReplies::gateRunsOnNoDecision(held.event) && isEmpty(held.toolUseId()) &&
               held.event.toolName == event.toolName && held.event.agentId == event.agentId &&
               inputsEqual(held.event.toolInput, event.toolInput);
    });
    if (found == queue.end()) return;
    const std::size_t index = static_cast<std::size_t>(found - queue.begin());

    const PermissionRequest held = permissionQueue()[index];
    eraseAt(permissionQueue(), index);
    driverLog("↩︎ permission no-decision reason=resolveAnsweredPermissionsOnToolCompletion(" + name +
                  ") session=" + key + " tool=" + *event.toolName,
              StatusDriverLogCategory::permissionDeny);
    answerPermission(held, StatusReplies::noDecision());
    promptInput(StatusInput::humanAnswered(), key);
    promptInput(StatusInput::promptResolved(held.promptId), key);
    if (index == 0) driverPermissionHeadLeft();
    driverRefresh();
}

void StatusDriver::resolveOrphanPermissionsOnHumanPrompt(const HookEvent& event) {
    if (event.normalizedName() != "UserPromptSubmit") return;
    // A prompt from a finished background task or a folded child does not show that the user has
    // moved on, so it releases nothing.
    if (isBackgroundTaskCompletionPrompt(event) || StatusDriverRouting::isFoldedChild(event)) return;
    resolveOrphanPermissions(sessionKey(event), "human-prompt");
}

void StatusDriver::resolveOrphanPermissions(const std::string& sessionId, const std::string& reason) {
    // No tool-use id can ever match these, so a new prompt is the last chance to release them.
    auto isOrphan = [&](const PermissionRequest& held) {
        return sessionKey(held.event) == sessionId && isEmpty(held.toolUseId()) &&
               !StatusDriverRouting::isFoldedChild(held.event) && !isProtected(held) &&
               !StatusReplies::gateRunsOnNoDecision(held.event);
    };
    // Besides saving work, this check guarantees that the queue is not empty when its front is
    // read below.
    if (std::ranges::none_of(readPermissionQueue(), isOrphan)) return;
    std::vector<PermissionRequest>& queue = permissionQueue();
    // Has to be worked out before the split, which moves the requests out of the queue.
    const bool headWasOrphan = isOrphan(queue.front());

    std::vector<PermissionRequest> orphans;
    std::vector<PermissionRequest> kept;
    // The split keeps the order on both sides: from A, B, C with only B orphaned, A and C stay and
    // the head is unchanged.
    for (PermissionRequest& held : queue) (isOrphan(held) ? orphans : kept).push_back(std::move(held));
    // The queue is replaced before any answer goes out, so code run by an answer or an input no
    // longer finds the orphans in it.
    queue = std::move(kept);

    for (const PermissionRequest& orphan : orphans) {
        driverLog("↩︎ permission no-decision reason=resolveOrphanPermissions(" + reason + ") session=" + sessionId +
                      " tool=" + orNil(orphan.event.toolName),
                  StatusDriverLogCategory::permissionDeny);
        answerPermission(orphan, StatusReplies::noDecision());
    }
    // This is a second loop so that all orphans are answered before the first resolved prompt runs
    // its effects and refreshes the display.
    for (const PermissionRequest& orphan : orphans) {
        promptInput(StatusInput::promptResolved(orphan.promptId), sessionId);
    }
    if (headWasOrphan) driverPermissionHeadLeft();
}

void StatusDriver::resolveAbandonedQuestionsOnHumanPrompt(const HookEvent& event) {
    if (event.normalizedName() != "UserPromptSubmit") return;
    // A sub-agent's prompt abandons nothing of its parent's.
    if (isBackgroundTaskCompletionPrompt(event) || event.agentId) return;

    const std::string key = sessionKey(event);
    auto isAbandoned = [&](const QuestionRequest& held) {
        return sessionKey(held.event) == key && !held.isCodexAppServer() && !held.isCodexCLI() &&
               !StatusDriverRouting::isFoldedChild(held.event) && !isProtected(held);
    };
    if (std::ranges::none_of(readQuestionQueue(), isAbandoned)) return;
    std::vector<QuestionRequest>& queue = questionQueue();

    std::vector<QuestionRequest> abandoned;
    std::vector<QuestionRequest> kept;
    // Each question is judged before it is moved, and those that stay keep their order.
    for (QuestionRequest& held : queue) (isAbandoned(held) ? abandoned : kept).push_back(std::move(held));
    queue = std::move(kept);

    for (const QuestionRequest& question : abandoned) {
        driverLog("↩︎ question no-decision reason=resolveAbandonedQuestionsOnHumanPrompt session=" + key +
                      " promptId=" + question.promptId,
                  StatusDriverLogCategory::permissionDeny);
        answerQuestion(question, StatusReplies::noDecision());
        promptInput(StatusInput::promptResolved(question.promptId), key);
    }
    driverShowNextPending();
    driverRefresh();
}

// Fills in the tool and description of a card from the cached start of the same tool use. It
// changes the card only, not the queued request, and does nothing if the card cannot be written.
void StatusDriver::enrichPermissionRequestFromCache(const std::string& sessionId, const HookEvent& event) {
    if (isEmpty(event.toolUseId)) return;
    auto cached = pendingToolUses().find(*event.toolUseId);
    // A matching id is not enough; a record cached for another session must not describe this
    // card.
    if (cached == pendingToolUses().end() || cached->second.sessionId != sessionId) return;
    const PreToolUseRecord record = cached->second;

    SessionSnapshot* card = writableSession(sessionId);
    if (!card) return;
    // What the request itself named stays.
    if (!card->currentTool && record.toolName) card->currentTool = record.toolName;
    if (!card->toolDescription && record.toolDescription) card->toolDescription = record.toolDescription;
}

// Returns true only if the request has taken over the place of a held one, so the caller must not
// queue it again. On false it is in no queue yet. The same id with a different input is not a
// duplicate.
bool StatusDriver::mergeDuplicatePermissionRequest(const PermissionRequest& request) {
    const std::optional<std::string> toolUseId = request.toolUseId();
    if (isEmpty(toolUseId)) return false;

    const std::string key = sessionKey(request.event);
    const std::vector<PermissionRequest>& queue = readPermissionQueue();
    auto found = std::find_if(queue.begin(), queue.end(), [&](const PermissionRequest& held) {
        return held.toolUseId() == toolUseId && sessionKey(held.event) == key;
    });
    if (found == queue.end()) return false;
    if (isProtected(*found) || isProtected(request)) return false;
    // A missing input stands for an empty object here, so two requests without input do count as
    // duplicates, unlike in `inputsEqual`.
    const JSON noInput = JSON::object();
    if (!DarwinJSONEquality::equalValues(found->event.toolInput.value_or(noInput),
                                         request.event.toolInput.value_or(noInput))) {
        return false;
    }

    // The newer connection takes the older one's place before the older is released.
    const PermissionRequest held = *found;
    const auto index = static_cast<std::size_t>(found - queue.begin());
    permissionQueue()[index] = request;
    driverLog("⚠️ permission deny reason=mergeDuplicatePermissionRequest session=" + orNil(held.event.sessionId) +
                  " toolUseId=" + *toolUseId + " tool=" + orNil(held.event.toolName),
              StatusDriverLogCategory::permissionDeny);
    answerPermission(held, StatusReplies::deny());
    // With equal prompt ids the prompt lives on in the new request, and resolving it would end the
    // prompt the user still has to answer.
    if (held.promptId != request.promptId) {
        promptInput(StatusInput::promptResolved(held.promptId), sessionKey(held.event));
    }
    return true;
}

// Tells whether a completion must leave its permission in the queue, which holds for three
// sources. The event's own source decides; if it names none, the source of the held permission
// with the same id and session is used. A denial never keeps the permission.
bool StatusDriver::shouldKeepQueuedPermissionForCompletedEvent(const HookEvent& event,
                                                               const std::string& normalizedEventName) {
    if (normalizedEventName == "PermissionDenied") return false;
    std::optional<std::string> source = event.supportedSource();
    if (!source) {
        const std::string key = sessionKey(event);
        const std::vector<PermissionRequest>& queue = readPermissionQueue();
        auto held = std::find_if(queue.begin(), queue.end(), [&](const PermissionRequest& permission) {
            return permission.toolUseId() == event.toolUseId && sessionKey(permission.event) == key;
        });
        if (held != queue.end()) source = held->event.supportedSource();
    }
    return source == "trae" || source == "traecn" || source == "traecli";
}

// An event without a prompt text is not taken for a machine's, so callers go on to treat it as a
// human prompt.
bool StatusDriver::isBackgroundTaskCompletionPrompt(const HookEvent& event) {
    const std::string* prompt = event.text("prompt");
    return prompt && MachineStartedTurn::isMachinePrompt(*prompt);
}

void StatusDriver::prunePendingToolUses(std::optional<TimePoint> now) {
    // The parameter hides the member function `now`, so the default time is taken from the
    // engine's clock. A record exactly at the cutoff stays: if the lifetime were 60 seconds and
    // the time 100, one received at 40 would be kept and one at 39 dropped.
    const TimePoint cutoff = addingSeconds(now.value_or(statusEngine().clock()()), -pendingToolUseTTL);
    std::map<std::string, PreToolUseRecord> kept;
    for (const auto& [toolUseId, record] : pendingToolUses()) {
        if (record.receivedAt >= cutoff) kept.emplace(toolUseId, record);
    }
    pendingToolUses() = std::move(kept);
}

} // namespace torvel
