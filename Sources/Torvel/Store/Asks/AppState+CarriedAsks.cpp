#include "Torvel/Store/AppState.h"

#include "TorvelCore/Cursor/CursorSubsessionRouter.h"
#include "Torvel/HookServer/HookServer.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <utility>

namespace torvel {

namespace {

using StatusDriverAsks::sessionKey;

const Log& carriedAsksLog() {
    static const Log log("AppState");
    return log;
}

std::optional<std::string> nonBlank(const std::optional<std::string>& text) {
    if (!text || Text::isBlank(*text)) return std::nullopt;
    return text;
}

// The ask's event as the parent card's sub-agent would have sent it. Asks relayed from remote
// hosts are never re-addressed: their replies travel through the host's own connection.
std::optional<HookEvent> reAddressed(const HookEvent& event, const std::string& parentId, const std::string& childKey) {
    JSON object = event.rawJSON;
    if (!object.is_object() || object.contains("_remote_host_id")) return std::nullopt;
    const std::optional<std::string> source = SessionSnapshot::normalizedSupportedSource(
        JSONReading::string(object, "_source").value_or(std::string()));
    if (source == "cursor" || source == "cursor-cli") {
        CursorSubsessionRouter::applyMerge(object, parentId, childKey);
    } else {
        object = HookServer::codexMergedSubagentPayload(object, parentId, childKey, std::nullopt);
    }
    if (!object.is_object()) return std::nullopt;
    object.erase("sessionId");
    std::string bytes;
    try {
        bytes = object.dump();
    } catch (const JSON::exception&) {
        return std::nullopt;
    }
    return HookEvent::make(bytes);
}

// The child's own open prompt keeps its kind and age on the parent; without one, the ask opens now.
OpenPrompt carriedPrompt(const std::optional<SessionSnapshot>& child, const std::string& promptId,
                         PromptKind fallbackKind, TimePoint now) {
    OpenPrompt prompt{promptId, fallbackKind, PromptOrigin::socket, now};
    if (!child) return prompt;
    for (const OpenPrompt& open : child->openPrompts) {
        if (open.id != promptId) continue;
        prompt.kind = open.kind;
        prompt.openedAt = open.openedAt;
        break;
    }
    return prompt;
}

} // namespace

// A queued permission or question belongs to the card.
bool AppStateCarriedAsks::holdsHeldAsks(const std::string& sessionId) const {
    return std::any_of(store().permissionStore.begin(), store().permissionStore.end(),
                       [&](const PermissionRequest& each) { return sessionKey(each.event) == sessionId; }) ||
           std::any_of(store().questionStore.begin(), store().questionStore.end(),
                       [&](const QuestionRequest& each) { return sessionKey(each.event) == sessionId; });
}

bool AppStateCarriedAsks::showsCodexAppAsk(const std::string& sessionId) const {
    auto asks = codexAppAsks.find(sessionId);
    return asks != codexAppAsks.end() && !asks->second.empty();
}

// Before a child card is withdrawn into its parent, re-addresses the child's held asks to the
// parent with their reply slots, so the waiting agents get the answer given there. All or
// nothing: false, with nothing changed, means the child card must stay.
bool AppStateCarriedAsks::carryHeldAsksBeforeWithdrawal(const std::string& from, const std::optional<std::string>& to,
                                             const std::optional<std::string>& agentId) {
    if (!holdsHeldAsks(from)) return true;
    if (!to || *to == from) return false;
    auto parent = store().sessionStore.find(*to);
    if (parent == store().sessionStore.end()) return false;
    std::optional<SessionSnapshot> child;
    if (auto card = store().sessionStore.find(from); card != store().sessionStore.end()) child = card->second;
    const std::string childKey =
        nonBlank(agentId).value_or(nonBlank(child ? child->providerSessionId : std::nullopt).value_or(from));
    // The parent is the child's own provider session: folding it there would make it its own sub-agent.
    if (parent->second.providerSessionId == childKey) return false;

    // Every check and every re-addressing comes before the first change.
    std::vector<std::pair<std::size_t, HookEvent>> permissions;
    for (std::size_t index = 0; index < store().permissionStore.size(); ++index) {
        if (sessionKey(store().permissionStore[index].event) != from) continue;
        std::optional<HookEvent> event = reAddressed(store().permissionStore[index].event, *to, childKey);
        if (!event) return false;
        permissions.emplace_back(index, std::move(*event));
    }
    std::vector<std::pair<std::size_t, HookEvent>> questions;
    for (std::size_t index = 0; index < store().questionStore.size(); ++index) {
        const QuestionRequest& question = store().questionStore[index];
        if (sessionKey(question.event) != from) continue;
        // Codex app-server and command-line questions are answered through their own channel,
        // which stays with the child's thread.
        if (!question.resolution.isHook()) return false;
        std::optional<HookEvent> event = reAddressed(question.event, *to, childKey);
        if (!event) return false;
        questions.emplace_back(index, std::move(*event));
    }

    AppState::ObservationBatch batch(store());
    std::vector<OpenPrompt> prompts;
    const TimePoint at = store().now();
    for (auto& [index, event] : permissions) {
        const PermissionRequest held = store().permissionStore[index];
        store().permissionQueue()[index] = PermissionRequest{std::move(event), held.continuation, held.promptId,
                                                             held.allowsPersistentApproval, held.persistenceFailed,
                                                             held.alwaysAllowRule};
        prompts.push_back(carriedPrompt(child, held.promptId, PromptKind::permission, at));
    }
    for (auto& [index, event] : questions) {
        const QuestionRequest held = store().questionStore[index];
        store().questionQueue()[index] = QuestionRequest{std::move(event), held.question,  held.resolution,
                                                 held.promptId,    held.isFromPermission, held.askUserQuestionState};
        store().pruneDeferredQuestions();
        prompts.push_back(carriedPrompt(child, held.promptId, PromptKind::question, at));
    }
    for (const OpenPrompt& prompt : prompts) {
        // The child card's removal discards the drafts filed under it; an unsent answer follows its ask.
        if (const std::optional<PromptDraftKey> key = store().promptDraftStore.key(prompt.id); key && key->sessionId == from) {
            const std::optional<PromptDraft> draft = store().promptDraftStore.draft(prompt.id);
            store().promptDraftStore.discard(prompt.id);
            store().promptDraftStore.bind(prompt.id, PromptDraftKey{*to, key->kind, key->discriminator});
            if (draft && !draft->isEmpty()) store().promptDraftStore.save(*draft, prompt.id);
        }
        store().promptInput(StatusInput::promptOpened(prompt), *to);
    }

    if (auto card = store().sessionStore.find(*to); card != store().sessionStore.end() && card->second.subagents.contains(childKey)) {
        store().markMergedSubagentWaiting(*to, childKey, AgentActivity::needsInput);
    }
    if (store().dismissedPermissionSessionIdsValue.contains(from)) {
        std::set<std::string> dismissed = store().dismissedPermissionSessionIdsValue;
        dismissed.erase(from);
        dismissed.insert(*to);
        store().setDismissedPermissionSessionIds(std::move(dismissed));
    }
    carriedAsksLog().info("↪︎ held asks carried reason=fold from=" + from + " to=" + *to +
                          " permissions=" + std::to_string(permissions.size()) +
                          " questions=" + std::to_string(questions.size()));
    return true;
}

// Repeats a failure the user has not seen yet on the card that absorbs the child.
void AppStateCarriedAsks::transferUnseenFailure(const std::string& from, const std::string& to) {
    if (from == to) return;
    auto child = store().sessionStore.find(from);
    if (child == store().sessionStore.end() || !child->second.holdsUnseenFailure() || !child->second.failure) return;
    auto parent = store().sessionStore.find(to);
    if (parent == store().sessionStore.end()) return;
    AppState::ObservationBatch batch(store());
    SessionSnapshot copy = parent->second;
    (void)store().engine.apply(StatusInput::failureDetected(*child->second.failure, false), copy);
    store().putSession(to, std::move(copy));
}

void AppStateCarriedAsks::acknowledgeFailureBeforeHiding(const std::string& sessionId) {
    auto card = store().sessionStore.find(sessionId);
    if (card == store().sessionStore.end() || !card->second.failure) return;
    AppState::ObservationBatch batch(store());
    SessionSnapshot copy = card->second;
    (void)store().engine.apply(StatusInput::failureAcknowledged(), copy);
    store().putSession(sessionId, std::move(copy));
}

} // namespace torvel
