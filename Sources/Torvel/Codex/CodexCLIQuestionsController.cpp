/*
 * Carries question requests from the Codex service to the panel's cards and closes them when they
 * end. An event enters through receive; acceptQuestion files a new request in requestTable under a
 * fresh prompt id, and project ties it to a card, opens its prompt and queues it with the host.
 * demote keeps a request but stops it from being interactive, while retire removes it and tells
 * the host. Host calls and signals may lead back into this class, so the loops that demote, retire
 * or project walk a copy of requestTable.
 */
#include "Torvel/Codex/CodexCLIQuestionsController.h"

#include "Torvel/Codex/CodexCLIQuestionsHost.h"
#include "TorvelCore/CodexQuestions/CodexCLIQuestionCoordinator.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Status/AskUserQuestionState.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/UUID.h"

#include <QPointer>

#include <utility>

namespace torvel {

namespace {

// Labels and descriptions stay parallel, one of each per option. An item without options keeps
// both null, which differs from an item with an empty option list.
AskUserQuestionItem convert(const CodexCLIQuestionItem& item) {
    std::optional<std::vector<std::string>> labels;
    std::optional<std::vector<std::string>> descriptions;
    if (item.options) {
        labels.emplace();
        descriptions.emplace();
        for (const CodexCLIQuestionOption& option : *item.options) {
            labels->push_back(option.label);
            descriptions->push_back(option.description);
        }
    }
    return AskUserQuestionItem{QuestionPayload(item.question, std::move(labels), std::move(descriptions), item.header,
                                               item.isSecret),
                               item.id, false, item.isOther};
}

OpenPrompt socketQuestionPrompt(const std::string& id, TimePoint now) {
    return OpenPrompt{id, PromptKind::question, PromptOrigin::socket, now};
}

} // namespace

CodexCLIQuestionsController::CodexCLIQuestionsController(CodexCLIQuestionsHost* host,
                                                         std::shared_ptr<CodexCLIQuestionPreferences> defaults,
                                                         QObject* parent)
    : QObject(parent), defaults(std::move(defaults)), host(host) {}

CodexCLIQuestionsController::~CodexCLIQuestionsController() {
    if (service) service->onEvent = nullptr;
}

// ----- the switch and the connection

void CodexCLIQuestionsController::reconcileEnablement() {
    const bool value = defaults && defaults->boolForKey(CodexCLIQuestionPreferences::enabledKey);
    if (value == isEnabled) return;
    // Set first, since both paths read it: checkConnection returns at once while it is false, and
    // seeding marks a card as managed because it is true.
    isEnabled = value;
    if (!value) {
        shutdown();
        return;
    }
    // Seeding comes before connecting, so that a question the socket then delivers finds its
    // rollout wait in project and takes it over.
    seedAttachedQuestions();
    checkConnection();
}

void CodexCLIQuestionsController::checkConnection() {
    if (!isEnabled) return;
    if (!service) {
        service = makeService();
        if (!service) return;
        QPointer<CodexCLIQuestionsController> weak(this);
        service->onEvent = [weak](const CodexCLIQuestionEvent& event) {
            if (weak) weak->receive(event);
        };
    }
    // The service may call back synchronously and so replace itself; keep it for the call.
    const std::shared_ptr<CodexCLIQuestionService> keep = service;
    keep->checkConnection();
}

std::shared_ptr<CodexCLIQuestionService> CodexCLIQuestionsController::makeService() {
    if (serviceFactory) return serviceFactory();
    if (!mainExecutor) return nullptr;
    QPointer<CodexCLIQuestionsController> weak(this);
    CodexCLIQuestionCoordinator::TransportFactory factory;
    if (transportFactory) factory = transportFactory;
    return CodexCLIQuestionCoordinator::make(
        socketPath, *mainExecutor, [weak](const std::string& thread) { return weak && weak->canResumeThread(thread); },
        std::move(factory));
}

void CodexCLIQuestionsController::shutdown() {
    // The member is emptied and the callback cleared before disconnect, so the ending service can
    // neither be found here nor report its own disconnection.
    if (const std::shared_ptr<CodexCLIQuestionService> ending = std::exchange(service, nullptr)) {
        ending->onEvent = nullptr;
        ending->disconnect();
    }
    // Requests stay in the table and on their cards, only no longer interactive. That is why
    // ownsSession can still be true with the switch off.
    for (const auto& [promptID, request] : std::map(requestTable)) demote(promptID);
    setConnection(CodexCLIConnectionState::disconnected);
}

void CodexCLIQuestionsController::setConnection(CodexCLIConnectionState state) {
    if (state == connection) return;
    connection = state;
    Q_EMIT connectionStateChanged();
}

// One matching card that belongs to the Codex app is enough for a refusal, even if another card of
// the same thread does not. A thread without a card may be resumed.
bool CodexCLIQuestionsController::canResumeThread(const std::string& threadID) const {
    if (!host) return false;
    const std::string appCard = std::string(StatusDriverRouting::codexAppSessionPrefix) + threadID;
    for (const auto& [id, card] : host->sessions()) {
        if (id != threadID && id != appCard && card.providerSessionId != threadID) continue;
        if (id.starts_with(StatusDriverRouting::codexAppSessionPrefix)) return false;
        if (host->codexAppOwnsCard(id)) return false;
    }
    return true;
}

// ----- which card shows a thread's questions

std::string CodexCLIQuestionsController::threadOf(const std::string& sessionID, const SessionSnapshot& card) {
    return card.providerSessionId.value_or(sessionID);
}

// Picks the one card that shows a thread's questions, leaving out the app's cards. With cards a1
// (provider session t9) and t9, the answer for t9 is a1: an exact id has no priority over a
// provider match.
std::optional<std::string> CodexCLIQuestionsController::eligibleSession(const std::string& threadID) const {
    if (!host) return std::nullopt;
    // The map walks its ids in ascending order, so the first match is the one that sorts first.
    for (const auto& [id, card] : host->sessions()) {
        if (card.source != "codex" || id.starts_with(StatusDriverRouting::codexAppSessionPrefix) || host->codexAppOwnsCard(id)) continue;
        if (id == threadID || card.providerSessionId == threadID) return id;
    }
    return std::nullopt;
}

bool CodexCLIQuestionsController::ownsSession(const std::string& sessionID) const {
    if (!host) return false;
    const auto card = host->sessions().find(sessionID);
    if (card == host->sessions().end() || card->second.source != "codex") return false;
    // A managed card stays owned while the switch is on, even if another card has become the
    // eligible one. With it off, ownership lasts until the last projected request and the last
    // rollout prompt are gone.
    if (managedSessions.contains(sessionID)) {
        if (isEnabled) return true;
        for (const auto& [promptID, projected] : projections) {
            if (projected == sessionID) return true;
        }
        const auto waits = rolloutPrompts.find(sessionID);
        if (waits == rolloutPrompts.end()) return false;
        // A wait that merely continues the legacy prompt does not count, since that prompt is the
        // store's own.
        const std::string legacy = SessionSnapshot::legacyPromptId(PromptKind::question, sessionID);
        for (const auto& [callID, wait] : waits->second) {
            if (wait.promptID != legacy) return true;
        }
        return false;
    }
    return isEnabled && eligibleSession(threadOf(sessionID, card->second)) == sessionID;
}

bool CodexCLIQuestionsController::isInteractive(const std::string& promptID) const {
    if (!isEnabled || unavailable.contains(promptID)) return false;
    const auto request = requestTable.find(promptID);
    const auto projected = projections.find(promptID);
    if (request == requestTable.end() || projected == projections.end()) return false;
    // Cards can change after projection; a prompt left on a card that is no longer the eligible
    // one is not interactive.
    return eligibleSession(request->second.identity.threadID) == projected->second;
}

bool CodexCLIQuestionsController::hasUsableQuestion(const std::string& sessionID) const {
    if (!host) return false;
    for (const auto& [promptID, projected] : projections) {
        if (projected == sessionID && isInteractive(promptID) && !host->isQuestionDismissed(promptID)) return true;
    }
    return false;
}

// ----- seeding

void CodexCLIQuestionsController::seedAttachedQuestions() {
    if (!host) return;
    struct Seed {
        std::string sessionID;
        std::string path;
    };
    std::vector<Seed> seeds;
    for (const auto& [id, card] : host->sessions()) {
        const std::string legacy = SessionSnapshot::legacyPromptId(PromptKind::question, id);
        bool open = false;
        for (const OpenPrompt& prompt : card.openPrompts) open = open || (prompt.id == legacy && prompt.kind == PromptKind::question);
        if (!open || !card.transcriptPath || eligibleSession(threadOf(id, card)) != id) continue;
        seeds.push_back({id, *card.transcriptPath});
    }
    // The cards may change under the reads, so the walk above only collects.
    for (const Seed& seed : seeds) {
        const std::optional<CodexQuestionLifecycleEvent> event = host->tailBlockingQuestion(seed.path);
        const CodexQuestionLifecycleEvent::Pending* pending = event ? event->asPending() : nullptr;
        if (!pending) continue;
        // Sent as backfill, so no sound is played, and with its own call id as the legacy one, so
        // applyPending continues the prompt already open instead of adding another.
        receiveRolloutEvents({*event}, seed.sessionID, true, pending->callId);
    }
}

// ----- the service's events

void CodexCLIQuestionsController::receive(const CodexCLIQuestionEvent& event) {
    if (!isEnabled) return;
    if (const auto* connectionEvent = std::get_if<CodexCLIQuestionEvent::Connection>(&event.value)) {
        setConnection(connectionEvent->state);
        if (connectionEvent->state == CodexCLIConnectionState::disconnected ||
            connectionEvent->state == CodexCLIConnectionState::unavailable) {
            for (const auto& [promptID, request] : std::map(requestTable)) demote(promptID);
        }
    } else if (const auto* question = std::get_if<CodexCLIQuestionEvent::Question>(&event.value)) {
        acceptQuestion(question->question);
    } else if (const auto* resolved = std::get_if<CodexCLIQuestionEvent::Resolved>(&event.value)) {
        for (const auto& [promptID, request] : std::map(requestTable)) {
            // A resolved request counts as answered by the user only if its prompt is in written;
            // otherwise it is retired without reporting a human answer.
            if (request.identity == resolved->identity) retire(promptID, written.contains(promptID));
        }
    } else if (const auto* lost = std::get_if<CodexCLIQuestionEvent::CapabilityLost>(&event.value)) {
        for (const auto& [promptID, request] : std::map(requestTable)) {
            if (request.identity == lost->identity) demote(promptID);
        }
    }
}

void CodexCLIQuestionsController::acceptQuestion(const CodexCLIQuestion& question) {
    const CodexCLIRequestIdentity& identity = question.identity;
    if (retired.contains(identity)) return;
    std::optional<std::string> oldPromptID;
    for (const auto& [promptID, request] : requestTable) {
        if (request.identity == identity) return;
        const CodexCLIRequestIdentity& other = request.identity;
        // Same thread, turn and item under a different identity means the question was delivered
        // again: the new request takes the old one's place instead of standing beside it.
        if (!oldPromptID && other.threadID == identity.threadID && other.turnID == identity.turnID &&
            other.itemID == identity.itemID) {
            oldPromptID = promptID;
        }
    }
    const std::string promptID = questionPromptPrefix + UUID::random().uuidString();
    if (oldPromptID) {
        retired.insert(requestTable.at(*oldPromptID).identity);
        requestTable.erase(*oldPromptID);
        if (const auto projected = projections.find(*oldPromptID); projected != projections.end()) {
            if (host) {
                // Engagement and dismissal are read now, while the old prompt is still with the
                // host; project applies them to the new prompt when it swaps the two.
                replacements[promptID] = Replacement{*oldPromptID, projected->second,
                                                     host->engagedPromptId() == *oldPromptID,
                                                     host->isQuestionDismissed(*oldPromptID)};
            }
            projections.erase(projected);
        }
        unavailable.erase(*oldPromptID);
        submitting.erase(*oldPromptID);
        deliveryUncertain.erase(*oldPromptID);
        written.erase(*oldPromptID);
    }
    // Filed before projecting, because projectPendingQuestions walks this table. If no eligible
    // card exists yet, the request waits here for a later call.
    requestTable.emplace(promptID, question);
    Q_EMIT questionsChanged();
    projectPendingQuestions();
}

// ----- demote and retire

void CodexCLIQuestionsController::demote(const std::string& promptID) {
    if (written.contains(promptID)) deliveryUncertain.insert(promptID);
    unavailable.insert(promptID);
    submitting.erase(promptID);
    Q_EMIT questionsChanged();
    if (host) host->refreshDerivedState();
}

void CodexCLIQuestionsController::retire(const std::string& promptID, bool humanConfirmed) {
    // promptID must not refer to a key inside requestTable or projections, since both entries are
    // erased below while it is still in use. The callers in receive, applyOutput and
    // applyTurnEnded pass ids from copies.
    const auto found = requestTable.find(promptID);
    if (found == requestTable.end()) return;
    const CodexCLIQuestion request = found->second;
    requestTable.erase(found);
    retired.insert(request.identity);

    std::optional<Replacement> replacement;
    // An entry here means project has not yet swapped the prompts, so the host still has the old
    // one. That prompt then has to be removed too, and the entry also supplies the card.
    if (const auto carried = replacements.find(promptID); carried != replacements.end()) {
        replacement = carried->second;
        replacements.erase(carried);
    }
    std::optional<std::string> sessionID;
    if (const auto projected = projections.find(promptID); projected != projections.end()) {
        sessionID = projected->second;
        projections.erase(projected);
    } else if (replacement) {
        sessionID = replacement->sessionID;
    }
    if (replacement && host) {
        host->removeQuestions({replacement->oldPromptID});
        host->promptInput(StatusInput::promptResolved(replacement->oldPromptID), replacement->sessionID);
    }
    if (sessionID) {
        // Kept so that applyOutput recognises the call when its output appears in the rollout
        // later.
        resolvedCalls[*sessionID].insert(request.identity.itemID);
        if (humanConfirmed && host) host->promptInput(StatusInput::humanAnswered(), *sessionID);
    }
    written.erase(promptID);
    unavailable.erase(promptID);
    deliveryUncertain.erase(promptID);
    submitting.erase(promptID);
    Q_EMIT questionsChanged();

    if (!host || !sessionID) return;
    host->removeQuestions({promptID});
    host->promptInput(StatusInput::promptResolved(promptID), *sessionID);
    bool stillProjected = false;
    for (const auto& [other, projected] : projections) stillProjected = stillProjected || projected == *sessionID;
    // With no other request on the card, the header falls back to the first rollout wait, or is
    // cleared if there is none. A remaining request leaves the header as it is.
    if (!stillProjected) host->setCodexQuestionHeader(*sessionID, firstWaitHeader(*sessionID));
    host->showNextPending();
    host->refreshDerivedState();
}

// ----- announcing a question once

void CodexCLIQuestionsController::observeQuestion(const std::string& sessionID, const std::optional<std::string>& turnID,
                                                  const std::string& callID, bool silent) {
    // A silent question is still recorded, so a later delivery of the same call makes no sound
    // either. Turn ids are compared only when both are known: after a backfilled c1 without a
    // turn, c1 in turn t1 counts as seen, whereas a record of c1 in t1 alone does not cover c1 in
    // t2.
    bool seen = silent;
    for (const QuestionFact& fact : observedQuestions) {
        if (seen) break;
        seen = fact.sessionID == sessionID && fact.callID == callID && (!fact.turnID || !turnID || fact.turnID == turnID);
    }
    observedQuestions.insert({sessionID, turnID, callID});
    if (!seen && host) host->playQuestionSound();
}

// ----- projection

void CodexCLIQuestionsController::projectPendingQuestions() {
    if (!isEnabled || !host) return;
    bool reachedEvent = false;
    for (const auto& [promptID, request] : std::map(requestTable)) {
        // A projection can retire or replace requests; walk only those still held.
        if (!requestTable.contains(promptID)) continue;
        // project stands first in the expression so that it runs for each request even after one
        // has returned true.
        reachedEvent = project(promptID, request) || reachedEvent;
    }
    if (reachedEvent) host->refreshDerivedState();
}

bool CodexCLIQuestionsController::project(const std::string& promptID, const CodexCLIQuestion& request) {
    if (projections.contains(promptID) || unavailable.contains(promptID)) return false;
    const CodexCLIRequestIdentity& identity = request.identity;
    const std::optional<std::string> card = eligibleSession(identity.threadID);
    if (!card || request.questions.empty()) return false;

    std::vector<AskUserQuestionItem> items;
    bool anySecret = false;
    for (const CodexCLIQuestionItem& item : request.questions) {
        items.push_back(convert(item));
        anySecret = anySecret || item.isSecret;
    }
    const JSON synthetic = {{"hook_event_name", "Notification"}, {"session_id", *card}, {"tool_use_id", identity.itemID}};
    const std::optional<HookEvent> event = HookEvent::make(synthetic.dump());
    if (!event) return true;

    // Recorded before the host is asked to open the prompt, so a call that comes back finds it
    // projected and does not open it twice.
    projections[promptID] = *card;
    managedSessions.insert(*card);
    observeQuestion(*card, identity.turnID, identity.itemID, false);

    std::optional<std::string> takenOverWait;
    // The rollout may have shown this call first. Its wait is then dropped and its prompt gives
    // way to this one; a wait from another turn is left alone.
    if (const auto waits = rolloutPrompts.find(*card); waits != rolloutPrompts.end()) {
        const auto wait = waits->second.find(identity.itemID);
        if (wait != waits->second.end() && (!wait->second.turnID || wait->second.turnID == identity.turnID)) {
            takenOverWait = wait->second.promptID;
            waits->second.erase(wait);
            if (waits->second.empty()) rolloutPrompts.erase(waits);
            host->aliasNeedsYou(promptID, *takenOverWait);
        }
    }
    const std::optional<std::string> header = request.questions.front().displayHeadline();
    if (host->sessions().contains(*card)) host->setCodexQuestionHeader(*card, header);
    if (request.isFirstJoinReplay) host->markStanding(*card);
    // The new prompt opens before the wait's is resolved, so the card is not left without an open
    // question in between.
    host->promptInput(StatusInput::promptOpened(socketQuestionPrompt(promptID, host->now())), *card);
    if (takenOverWait) {
        host->promptInput(StatusInput::promptResolved(*takenOverWait), *card);
        if (host->sessions().contains(*card)) host->setCodexQuestionHeader(*card, header);
    }

    const std::optional<Replacement> replacement = [&]() -> std::optional<Replacement> {
        const auto found = replacements.find(promptID);
        if (found == replacements.end()) return std::nullopt;
        return found->second;
    }();
    if (replacement) host->unbindDraft(replacement->oldPromptID);
    // The key is made of card, thread, turn and item, not the prompt id, so a new delivery of the
    // question to the same card leads to the same draft.
    const PromptDraftKey draftKey{*card, "question",
                                  PromptDraftKey::nativeCodexDiscriminator(identity.threadID, identity.turnID, identity.itemID)};
    // A secret answer is never kept, not even from an earlier delivery.
    if (anySecret) {
        host->discardDraft(draftKey);
    } else {
        host->bindDraft(promptID, draftKey);
    }

    QuestionRequest queued{*event, items.front().payload, QuestionResolution::codexCLI(), promptID, false,
                           AskUserQuestionState{items}};
    replacements.erase(promptID);
    Q_EMIT questionsChanged();
    if (replacement) {
        // Deferral is read before the new question takes the old one's place in the queue, then
        // set on the new prompt.
        const bool wasDeferred = host->isQuestionDeferred(replacement->oldPromptID);
        host->enqueueQuestion(std::move(queued), replacement->oldPromptID);
        if (wasDeferred) host->deferQuestion(promptID);
        host->promptInput(StatusInput::promptResolved(replacement->oldPromptID), replacement->sessionID);
        if (replacement->wasEngaged) host->markPromptEngaged(promptID);
        if (replacement->wasDismissed) host->restoreQuestionPresentationDismissal(promptID);
        return true;
    }
    host->enqueueQuestion(std::move(queued), std::nullopt);
    // A question is presented at once only if it is alone in the queue.
    if (host->questions().size() == 1) host->presentFirstQuestion(promptID, *card);
    return true;
}

} // namespace torvel
