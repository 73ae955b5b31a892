#include "Torvel/Store/Asks/CarriedAsks.h"

#include "Torvel/HookServer/HookServer.h"
#include "Torvel/Persistence/PromptDraftStore.h"
#include "Torvel/Store/Asks/CarriedAsksHost.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"
#include "TorvelCore/Cursor/CursorSubsessionRouter.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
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
bool CarriedAsks::holdsHeldAsks(const std::string& sessionId) const {
    const std::vector<PermissionRequest>& permissions = host.permissions();
    const std::vector<QuestionRequest>& questions = host.questions();
    return std::any_of(permissions.begin(), permissions.end(),
                       [&](const PermissionRequest& each) { return sessionKey(each.event) == sessionId; }) ||
           std::any_of(questions.begin(), questions.end(),
                       [&](const QuestionRequest& each) { return sessionKey(each.event) == sessionId; });
}

bool CarriedAsks::showsCodexAppAsk(const std::string& sessionId) const {
    auto asks = codexAppAsks.find(sessionId);
    return asks != codexAppAsks.end() && !asks->second.empty();
}

// Before a child card is withdrawn into its parent, re-addresses the child's held asks to the
// parent with their reply slots, so the waiting agents get the answer given there. All or
// nothing: false, with nothing changed, means the child card must stay.
bool CarriedAsks::carryHeldAsksBeforeWithdrawal(const std::string& from, const std::optional<std::string>& to,
                                                const std::optional<std::string>& agentId) {
    if (!holdsHeldAsks(from)) return true;
    if (!to || *to == from) return false;
    StoreCards& cards = host.cards();
    const SessionSnapshot* parent = cards.card(*to);
    if (!parent) return false;
    std::optional<SessionSnapshot> child;
    if (const SessionSnapshot* card = cards.card(from)) child = *card;
    const std::string childKey =
        nonBlank(agentId).value_or(nonBlank(child ? child->providerSessionId : std::nullopt).value_or(from));
    // The parent is the child's own provider session: folding it there would make it its own sub-agent.
    if (parent->providerSessionId == childKey) return false;

    // Every check and every re-addressing comes before the first change.
    const std::vector<PermissionRequest>& heldPermissions = host.permissions();
    std::vector<std::pair<std::size_t, HookEvent>> permissions;
    for (std::size_t index = 0; index < heldPermissions.size(); ++index) {
        if (sessionKey(heldPermissions[index].event) != from) continue;
        std::optional<HookEvent> event = reAddressed(heldPermissions[index].event, *to, childKey);
        if (!event) return false;
        permissions.emplace_back(index, std::move(*event));
    }
    const std::vector<QuestionRequest>& heldQuestions = host.questions();
    std::vector<std::pair<std::size_t, HookEvent>> questions;
    for (std::size_t index = 0; index < heldQuestions.size(); ++index) {
        const QuestionRequest& question = heldQuestions[index];
        if (sessionKey(question.event) != from) continue;
        // Codex app-server and command-line questions are answered through their own channel,
        // which stays with the child's thread.
        if (!question.resolution.isHook()) return false;
        std::optional<HookEvent> event = reAddressed(question.event, *to, childKey);
        if (!event) return false;
        questions.emplace_back(index, std::move(*event));
    }

    StoreOperation operation(cards);
    std::vector<OpenPrompt> prompts;
    const TimePoint at = cards.now();
    for (auto& [index, event] : permissions) {
        const PermissionRequest held = host.permissions()[index];
        host.permissionQueue()[index] = PermissionRequest{std::move(event), held.continuation, held.promptId,
                                                          held.allowsPersistentApproval, held.persistenceFailed,
                                                          held.alwaysAllowRule};
        prompts.push_back(carriedPrompt(child, held.promptId, PromptKind::permission, at));
    }
    for (auto& [index, event] : questions) {
        const QuestionRequest held = host.questions()[index];
        host.questionQueue()[index] = QuestionRequest{std::move(event), held.question,  held.resolution,
                                                      held.promptId,    held.isFromPermission, held.askUserQuestionState};
        host.pruneDeferredQuestions();
        prompts.push_back(carriedPrompt(child, held.promptId, PromptKind::question, at));
    }
    PromptDraftStore& drafts = host.promptDrafts();
    for (const OpenPrompt& prompt : prompts) {
        // The child card's removal discards the drafts filed under it; an unsent answer follows its ask.
        if (const std::optional<PromptDraftKey> key = drafts.key(prompt.id); key && key->sessionId == from) {
            const std::optional<PromptDraft> draft = drafts.draft(prompt.id);
            drafts.discard(prompt.id);
            drafts.bind(prompt.id, PromptDraftKey{*to, key->kind, key->discriminator});
            if (draft && !draft->isEmpty()) drafts.save(*draft, prompt.id);
        }
        cards.promptInput(StatusInput::promptOpened(prompt), *to);
    }

    if (const SessionSnapshot* card = cards.card(*to); card && card->subagents.contains(childKey)) {
        host.markMergedSubagentWaiting(*to, childKey);
    }
    if (host.dismissedPermissionSessionIds().contains(from)) {
        std::set<std::string> dismissed = host.dismissedPermissionSessionIds();
        dismissed.erase(from);
        dismissed.insert(*to);
        host.setDismissedPermissionSessionIds(std::move(dismissed));
    }
    carriedAsksLog().info("↪︎ held asks carried reason=fold from=" + from + " to=" + *to +
                          " permissions=" + std::to_string(permissions.size()) +
                          " questions=" + std::to_string(questions.size()));
    return true;
}

// Repeats a failure the user has not seen yet on the card that absorbs the child.
void CarriedAsks::transferUnseenFailure(const std::string& from, const std::string& to) {
    if (from == to) return;
    StoreCards& cards = host.cards();
    const SessionSnapshot* child = cards.card(from);
    if (!child || !child->holdsUnseenFailure() || !child->failure) return;
    const SessionSnapshot* parent = cards.card(to);
    if (!parent) return;
    StoreOperation operation(cards);
    SessionSnapshot copy = *parent;
    (void)host.statusEngine().apply(StatusInput::failureDetected(*child->failure, false), copy);
    if (SessionSnapshot* card = cards.writableSession(to)) *card = std::move(copy);
}

void CarriedAsks::acknowledgeFailureBeforeHiding(const std::string& sessionId) {
    StoreCards& cards = host.cards();
    const SessionSnapshot* card = cards.card(sessionId);
    if (!card || !card->failure) return;
    StoreOperation operation(cards);
    SessionSnapshot copy = *card;
    (void)host.statusEngine().apply(StatusInput::failureAcknowledged(), copy);
    if (SessionSnapshot* written = cards.writableSession(sessionId)) *written = std::move(copy);
}

} // namespace torvel
