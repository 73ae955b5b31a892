/*
 * Moves the asks of folded children off a card that is leaving and back to the children's own
 * sessions. A first pass over the permission and question queues rewrites each movable request's
 * event in place and records it. A second pass resolves the prompt on the leaving card, opens it
 * on the target card and takes its draft and dismissal along. Asks for which no home is found are
 * not moved, and they can keep the surface on the leaving card.
 */
#include "Torvel/Store/StoreCore.h"

#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/Codex/CodexExecChildren.h"
#include "Torvel/Store/Asks/CarriedAsks.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "TorvelCore/Session/HookMetadata.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

namespace torvel {

namespace {

std::string sessionOrDefault(const HookEvent& event) { return event.sessionId.value_or("default"); }

bool isFoldedAskOf(const HookEvent& event, const std::string& card) {
    return sessionOrDefault(event) == card && StatusDriverRouting::isFoldedChild(event);
}

} // namespace

// ----- a leaving card's folded asks go back to their children

void AppStateStatusDriver::driverCarryForeignAsks(const std::string& offLeavingCard) {
    const std::string& leaving = offLeavingCard;
    const auto folded = [&](const auto& request) { return isFoldedAskOf(request.event, leaving); };
    if (std::none_of(store().permissionStore.begin(), store().permissionStore.end(), folded) &&
        std::none_of(store().questionStore.begin(), store().questionStore.end(), folded)) {
        return;
    }
    // Both values are copied out now, because the resolves further down act on this same card. A
    // card missing from the store gives its own id and an empty prompt list.
    const auto leavingCard = store().sessionStore.find(leaving);
    const std::string parentNativeId = leavingCard != store().sessionStore.end() && leavingCard->second.providerSessionId
                                           ? *leavingCard->second.providerSessionId
                                           : leaving;
    const std::vector<OpenPrompt> leavingPrompts =
        leavingCard != store().sessionStore.end() ? leavingCard->second.openPrompts : std::vector<OpenPrompt>{};

    // Where a folded ask can still be answered: its live child's own session.
    const auto homeward = [&](const HookEvent& event) -> std::optional<std::pair<std::string, HookEvent>> {
        const std::optional<std::string> child = StatusDriverRouting::foldedAsker(event);
        if (!child || child->empty()) return std::nullopt;
        std::optional<HookEvent> own = StatusDriverRouting::unfoldedChildEvent(event);
        if (!own) return std::nullopt;
        // A hook process id that is not live rules the child out; an event without one passes this
        // test.
        if (const std::optional<std::int32_t> pid = ClaudeChildTasks::claudeChildHookPid(*own);
            pid && !store().claudeAgentListLinks().childProcessFacts().links.live(*pid)) {
            return std::nullopt;
        }
        if (std::optional<HookEvent> adopted = store().claudeAgentListLinks().claudeAgentListAdoptedEvent(*own)) {
            own = std::move(adopted);
        }
        // An ask that still names the leaving card after unfolding would land back where it came
        // from.
        if (sessionOrDefault(*own) == leaving) return std::nullopt;
        return std::make_pair(*child, std::move(*own));
    };

    struct Carried {
        std::string promptId;
        PromptKind kind;
        std::string child;
        HookEvent event;
    };
    std::vector<Carried> carried;
    for (PermissionRequest& request : permissionQueue()) {
        if (!folded(request)) continue;
        auto home = homeward(request.event);
        if (!home) continue;
        request.event = home->second;
        carried.push_back({request.promptId, PromptKind::permission, home->first, home->second});
    }
    for (std::size_t index = 0; index < store().questionStore.size(); ++index) {
        // Index and size are read afresh each turn, so no iterator or reference is used past the
        // prune call that ends the body.
        QuestionRequest& request = questionQueue()[index];
        if (!folded(request) || !request.resolution.isHook()) continue;
        auto home = homeward(request.event);
        if (!home) continue;
        request.event = home->second;
        if (request.askUserQuestionState && !request.askUserQuestionState->items.empty()) {
            request.question = request.askUserQuestionState->items.front().payload;
        }
        carried.push_back({request.promptId, PromptKind::question, home->first, home->second});
        store().surfaceRules().pruneDeferredQuestions();
    }
    // Folded asks may exist and still all lack a home; then fold records, drafts and surface stay
    // as they are.
    if (carried.empty()) return;

    const bool permissionsDismissed = store().dismissedPermissionSessionIdsValue.contains(leaving);
    for (const Carried& ask : carried) {
        const std::string target = sessionOrDefault(ask.event);
        store().claudeChildTasks().folds.claudeFoldedChildren.erase(ask.child);
        store().codexExecChildren().forgetFold(ask.child);
        store().claudeChildTasks().markOrphanChildTask(target, parentNativeId);
        // Draft and dismissal are read before the resolve below, so the values from before it are
        // carried on, whatever it does to them.
        const std::optional<PromptDraftKey> draftKey = store().promptDraftStore.key(ask.promptId);
        const std::optional<PromptDraft> draft = store().promptDraftStore.draft(ask.promptId);
        const bool dismissed = store().dismissedQuestionPromptIdsValue.contains(ask.promptId);
        const auto shown = std::find_if(leavingPrompts.begin(), leavingPrompts.end(),
                                        [&](const OpenPrompt& prompt) { return prompt.id == ask.promptId; });
        store().promptInput(StatusInput::promptResolved(ask.promptId), leaving);
        // The prompt keeps its id, and also its kind and opening time if the leaving card listed
        // it. Otherwise the kind follows the queue it was found in and the time is the engine's
        // present one.
        OpenPrompt prompt;
        prompt.id = ask.promptId;
        prompt.kind = shown != leavingPrompts.end() ? shown->kind : ask.kind;
        prompt.origin = PromptOrigin::socket;
        prompt.openedAt = shown != leavingPrompts.end() ? shown->openedAt : statusEngine().clock()();
        store().carriedAskDoor(ask.event, prompt);
        if (draftKey) {
            // For a known kind only the session part changes: a key of (A, question, d) moved to
            // session B becomes (B, question, d). A different kind is replaced by the ask's own.
            const bool knownKind = draftKey->kind == "question" || draftKey->kind == "permission";
            const PromptDraftKey moved{target,
                                       knownKind ? draftKey->kind
                                                 : (ask.kind == PromptKind::permission ? "permission" : "question"),
                                       draftKey->discriminator};
            store().promptDraftStore.bind(ask.promptId, moved);
            if (draft) store().promptDraftStore.save(*draft, ask.promptId);   // an empty draft removes the new key's
        }
        if (dismissed) driverQuestionDismissed(true, ask.promptId);
        // Permission dismissal goes by session, not by prompt, so the target's id joins the set
        // once however many asks move there, even when the ask is a question.
        if (permissionsDismissed && !store().dismissedPermissionSessionIdsValue.contains(target)) {
            std::set<std::string> ids = store().dismissedPermissionSessionIdsValue;
            ids.insert(target);
            store().setDismissedPermissionSessionIds(std::move(ids));
        }
    }
    // An ask left behind can still hold the surface here.
    if (store().surfaceValue.sessionId() == leaving && !store().carriedAsks().holdsHeldAsks(leaving)) driverSessionLeavingSurface(leaving);
    driverLog("↪︎ held asks carried reason=parent-leaving from=" + leaving + " asks=" + std::to_string(carried.size()),
              StatusDriverLogCategory::appState);
}

} // namespace torvel
