/*
 * Runs at most one app-server client for the desktop app and ends the app's cards when the app
 * quits or Codex is switched off. The switch observer arms or disarms the watcher, whose launch
 * and termination subscriptions start and stop the client. The client's messages go to the message
 * handler, and a completed handshake starts the thread poll. Callbacks from the feed and the
 * client pass through `later()`, which checks `life` before touching the watch. Stopping follows a
 * fixed order: poll, client, undelivered questions, cards.
 */
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"

#include "Torvel/CodexAppServer/CodexAppServerExecutable.h"
#include "Torvel/Platform/QtMainExecutor.h"
#include "Torvel/Shell/AppVersion.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

#include <algorithm>

namespace torvel {

namespace {

const std::string& desktopAppBundleId() {
    static const std::string id(CodexAppServerExecutable::desktopAppBundleId);
    return id;
}

// Tells cards named after their thread by `cardIdForThread` from adopted ones, which the app owns
// under another id.
bool isAppCardId(const std::string& sessionId) {
    return sessionId.starts_with(StatusDriverRouting::codexAppSessionPrefix);
}

} // namespace

CodexAppServerWatch::CodexAppServerWatch(CodexAppServerHost& host) : host(host) {}

// `life` is set to false before the client stops, so a callback set off by the stop, or still
// waiting in a queue, finds the watch ended and does nothing.
CodexAppServerWatch::~CodexAppServerWatch() {
    *life = false;
    if (client) client->stop();
}

WorkQueue& CodexAppServerWatch::deliveryQueue() const {
    return callbackQueue ? *callbackQueue : static_cast<WorkQueue&>(QtMainExecutor::shared());
}

// The returned function may be kept by a client or a feed longer than the watch lives. It
// therefore carries `life` weakly and uses `this` only after the check. It posts to no queue
// itself, so the caller must already be on the main thread.
std::function<void(std::function<void()>)> CodexAppServerWatch::later() {
    const std::weak_ptr<bool> alive = life;
    return [this, alive](std::function<void()> work) {
        const std::shared_ptr<bool> held = alive.lock();
        if (!held || !*held) return;
        host.asStoreOperation(work);
    };
}

// The pointer leads into the host's session map. Look the card up again after a call that may
// store or remove sessions.
const SessionSnapshot* CodexAppServerWatch::card(const std::string& sessionId) const {
    const auto found = host.sessions().find(sessionId);
    return found == host.sessions().end() ? nullptr : &found->second;
}

// A bundle id that was only guessed from a process doesn't make the app the owner, so such a card
// isn't removed when the app quits.
bool CodexAppServerWatch::codexAppOwnsCard(const SessionSnapshot& card) {
    return card.source == "codex" && card.termBundleId == desktopAppBundleId() && !card.codexAppBundleIsProcessGuess;
}

bool CodexAppServerWatch::isChatGPTAppCard(const std::string& sessionId, const SessionSnapshot& card) const {
    return isAppCardId(sessionId) || codexAppOwnsCard(card);
}

bool CodexAppServerWatch::isLocalCodexTerminalCard(const std::string& sessionId, const SessionSnapshot& card) const {
    return CodexTerminalRule::isLocalCodexTerminalCard(card, sessionId);
}

// A card outlives the app's quit only if it has a reminder, belongs to the app by id or by
// ownership, and isn't a local terminal card.
bool CodexAppServerWatch::keptPastQuit(const std::string& sessionId, const SessionSnapshot& card) const {
    return card.reminderIsSet() && isChatGPTAppCard(sessionId, card) && !isLocalCodexTerminalCard(sessionId, card);
}

std::vector<std::string> CodexAppServerWatch::fallbackPaths() const {
    return fallbackPathsOverride ? *fallbackPathsOverride : CodexAppServerExecutable::fallbackPaths(host.homeFolder());
}

// An unavailable list of applications and a list without the app both give no bundles, which
// leaves the client start with the fallback paths.
std::vector<std::string> CodexAppServerWatch::runningBundleURLs() const {
    std::vector<std::string> bundles;
    const auto running = applicationLifecycleFeed->runningApplications();
    if (!running) return bundles;
    for (const ApplicationLifecycleFeed::RunningApplication& application : *running) {
        if (application.bundleId == desktopAppBundleId() && application.bundleLocation) {
            bundles.push_back(*application.bundleLocation);
        }
    }
    return bundles;
}

// ----- arming

void CodexAppServerWatch::startCodexAppServerWatcher() {
    // One store operation, so what the arming touched is announced once.
    host.asStoreOperation([this] {
        // Armed even while Codex is off, since this observer is what calls the watcher again once
        // the switch is turned on.
        armCodexAppServerEnablementObserver();
        if (!host.codexEnabled()) return;
        host.armHookTrust();
        // Existing subscriptions mean the watcher is armed, so a repeated call doesn't subscribe
        // twice.
        if (observers) return;

        const std::function<void(std::function<void()>)> run = later();
        ApplicationLifecycleFeed::Subscription launches =
            applicationLifecycleFeed->observeLaunches([this, run](const ApplicationLifecycleFeed::RunningApplication& app) {
                if (app.bundleId != desktopAppBundleId()) return;
                run([this] { startCodexAppServerClientIfPossible(); });
            });
        ApplicationLifecycleFeed::Subscription terminations =
            applicationLifecycleFeed->observeTerminations([this, run](const std::string& bundleId) {
                if (bundleId != desktopAppBundleId()) return;
                run([this] { handleCodexAppTerminated(); });
            });
        observers.emplace(std::move(launches), std::move(terminations));

        // Asked only after subscribing, so an app launching in between isn't missed. If both
        // routes report it, the check for an existing client stops the second start.
        const auto running = applicationLifecycleFeed->runningApplications();
        if (!running) return;
        const bool desktopAppRuns = std::any_of(running->begin(), running->end(), [](const auto& application) {
            return application.bundleId == desktopAppBundleId();
        });
        if (desktopAppRuns) startCodexAppServerClientIfPossible();
    });
}

void CodexAppServerWatch::armCodexAppServerEnablementObserver() {
    if (enablementObserver) return;
    const std::weak_ptr<bool> alive = life;
    // Fetched now, on the main thread, because the observer may fire on another thread and must
    // not read the watch's members there.
    WorkQueue* queue = &deliveryQueue();
    // Writes may come from any thread; the reconciliation runs on the main one.
    enablementObserver = host.observeCodexSwitch([this, alive, queue] {
        queue->post([this, alive] {
            const std::shared_ptr<bool> held = alive.lock();
            if (!held || !*held) return;
            host.asStoreOperation([this] { reconcileCodexAppServerEnablement(); });
        });
    });
}

void CodexAppServerWatch::removeCodexAppServerEnablementObserver() { enablementObserver.reset(); }

void CodexAppServerWatch::reconcileCodexAppServerEnablement() {
    if (host.codexEnabled()) {
        startCodexAppServerWatcher();
        return;
    }
    // Collected before disarming. Disarming with `cardWithdrawn` also removes prefixed cards that
    // hold a reminder, but it doesn't reach adopted cards, so those are removed in the loop below.
    const std::vector<std::string> reminding = adoptedChatGPTAppCardsHoldingAReminder();
    const bool anyAppCard = std::any_of(host.sessions().begin(), host.sessions().end(),
                                        [](const auto& entry) { return isAppCardId(entry.first); });
    // With no subscriptions, client or cards to take back, the switch being off needs no work, and
    // repeated notices stay without effect.
    if (!observers && !client && !anyAppCard && reminding.empty()) return;
    disarmCodexAppServerWatcher(StatusRemovalReason::cardWithdrawn);
    for (const std::string& sessionId : reminding) {
        // Checked again because disarming may have removed or changed the card since the list was
        // made.
        const SessionSnapshot* stillThere = card(sessionId);
        if (stillThere && keptPastQuit(sessionId, *stillThere)) {
            host.removeSession(sessionId, StatusRemovalReason::cardWithdrawn);
        }
    }
}

// ----- the client

void CodexAppServerWatch::startCodexAppServerClientIfPossible() {
    // The check on `client` keeps it to one child, however many launches are reported.
    if (!host.codexEnabled() || client) return;
    const std::optional<std::string> executable =
        CodexAppServerExecutable::codexAppServerExecutableURL(runningBundleURLs(), fallbackPaths(), fileManager);
    if (!executable) return;

    std::shared_ptr<CodexAppServerClient> made =
        CodexAppServerClient::make(*executable, {"app-server", "--listen", "stdio://"}, deliveryQueue());
    const std::function<void(std::function<void()>)> run = later();
    made->onMessage = [this, run](const CodexJSONRPCMessage& message) {
        run([this, message] { handleCodexAppServerMessage(message); });
    };
    // The client owns its callbacks, so capturing it strongly in them would make it keep itself
    // alive.
    const std::weak_ptr<CodexAppServerClient> weakClient = made;
    made->onExit = [this, run, weakClient](int) {
        run([this, weakClient] {
            // An exit of a client already replaced or stopped is none of this one's business.
            if (client != weakClient.lock()) return;
            stopCodexAppServerPoll();
            client.reset();
            host.clearHookTrustClient();
            removeCodexAppServerSessions(StatusRemovalReason::sessionEnded);
        });
    };
    // `start()` gives a value that tests true on failure. `client` then stays unset, so a later
    // launch can try again.
    if (made->start()) {
        made->stop();
        return;
    }
    // Polling waits for a successful handshake reply. The client is locked again inside the store
    // operation, as it may have been released since the reply.
    made->initializeHandshake("Torvel", AppVersion::current(), handshakeTimeout,
                              [this, run, weakClient](const CodexRequestResult& result) {
                                  if (!std::holds_alternative<AnyCodableLike>(result)) return;
                                  run([this, weakClient] {
                                      startCodexAppServerPoll();
                                      if (const std::shared_ptr<CodexAppServerClient> connected = weakClient.lock()) {
                                          host.hookTrustClientDidConnect(connected);
                                      }
                                  });
                              });
    // Set only for a client that started; the exit callback compares against this member to tell
    // whether it still concerns the current one.
    client = std::move(made);
}

// Works in three steps: the client stops and takes the prefixed cards with it, adopted cards are
// removed next, and the cards kept for their reminder are put to rest. Cards kept in the first two
// steps are picked up by the third.
void CodexAppServerWatch::handleCodexAppTerminated() {
    host.noteGroupCloseHostGone(desktopAppBundleId());
    stopCodexAppServerClient(StatusRemovalReason::sessionDied);
    // Walks a list of ids rather than the session map, because removing a session changes that
    // map. Each card is looked up afresh for the same reason.
    for (const std::string& sessionId : adoptedCodexAppCardIds()) {
        const SessionSnapshot* adopted = card(sessionId);
        if (!adopted || adopted->isTombstone || keptPastQuit(sessionId, *adopted)) continue;
        host.removeSession(sessionId, StatusRemovalReason::sessionDied);
    }
    std::vector<std::string> resting;
    for (const auto& [sessionId, each] : host.sessions()) {
        if (keptPastQuit(sessionId, each)) resting.push_back(sessionId);
    }
    for (const std::string& sessionId : resting) {
        restChatGPTAppCardPastItsQuit(sessionId);
        host.retireProcessTracking(sessionId);
    }
}

// The subscriptions end before the client does, so no launch notice can start a new one. The
// switch observer stays, and is what arms the watcher again later.
void CodexAppServerWatch::disarmCodexAppServerWatcher(StatusRemovalReason reason) {
    host.asStoreOperation([this, reason] {
        host.disarmHookTrust();
        observers.reset();
        stopCodexAppServerClient(reason);
    });
}

// Also does its work when no client runs, clearing leftover questions and cards. Questions go
// before the cards, so their prompts are resolved while the cards still exist.
void CodexAppServerWatch::stopCodexAppServerClient(StatusRemovalReason reason) {
    stopCodexAppServerPoll();
    if (client) {
        client->stop();
        client.reset();
    }
    host.clearHookTrustClient();
    withdrawUndeliveredQuestions();
    removeCodexAppServerSessions(reason);
}

// Reminders protect a card only when the reason is `sessionDied`. A prefixed card with a reminder
// thus stays when the app quits, but goes with `cardWithdrawn` when Codex is switched off. Local
// terminal cards are spared for either reason.
void CodexAppServerWatch::removeCodexAppServerSessions(StatusRemovalReason reason) {
    std::vector<std::string> removing;
    for (const auto& [sessionId, each] : host.sessions()) {
        if (!isAppCardId(sessionId) || isLocalCodexTerminalCard(sessionId, each)) continue;
        if (reason == StatusRemovalReason::sessionDied && keptPastQuit(sessionId, each)) continue;
        removing.push_back(sessionId);
    }
    for (const std::string& sessionId : removing) host.removeSession(sessionId, reason);
}

// Tests ownership and not the id, so a prefixed card can appear here too if it is still in the
// store.
std::vector<std::string> CodexAppServerWatch::adoptedCodexAppCardIds() const {
    std::vector<std::string> ids;
    for (const auto& [sessionId, each] : host.sessions()) {
        if (codexAppOwnsCard(each) && !isLocalCodexTerminalCard(sessionId, each)) ids.push_back(sessionId);
    }
    return ids;
}

std::vector<std::string> CodexAppServerWatch::adoptedChatGPTAppCardsHoldingAReminder() const {
    std::vector<std::string> ids;
    for (const auto& [sessionId, each] : host.sessions()) {
        // Prefixed cards are left out because `removeCodexAppServerSessions` deals with them.
        if (!isAppCardId(sessionId) && codexAppOwnsCard(each) && keptPastQuit(sessionId, each)) ids.push_back(sessionId);
    }
    return ids;  // the card map is ordered by id
}

bool CodexAppServerWatch::chatGPTAppQuitKeepsCard(const std::string& sessionId) const {
    const SessionSnapshot* kept = card(sessionId);
    return kept && keptPastQuit(sessionId, *kept);
}

// Only a card still shown as working gets the input, since nothing is left to report the end of
// that work. Cards in other states keep their status.
void CodexAppServerWatch::restChatGPTAppCardPastItsQuit(const std::string& sessionId) {
    const SessionSnapshot* resting = card(sessionId);
    if (!resting) return;
    if (resting->status == AgentActivity::working || resting->status == AgentActivity::workingBackground) {
        host.promptInput(StatusInput::hostAppGone(), sessionId);
    }
}

} // namespace torvel
