/*
 * Carries a jump from the press on a card to its recorded outcome, including failures that arrive
 * later and one silent retry. `live` fills a Context with this machine's functions, `make` wraps
 * it in a presenter, and each press goes through `attempt`. beginJump gives every press a
 * generation number; delayed work compares it with the store's current one, so an older jump
 * cannot put up its failure over a newer one. Delayed work also checks that the store is still
 * alive before using it.
 */
#include "Torvel/Jump/JumpPresentation.h"

#include "Torvel/Done/SoundManager.h"
#include "Torvel/Jump/HostResolution.h"
#include "Torvel/Jump/JumpStore.h"

#include <QCoreApplication>
#include <QTimer>

namespace torvel::JumpPresentation {
namespace {

using Context = JumpPresentation::Context;
using Store = std::shared_ptr<JumpStore>;

// Without a usable pid there is no process to ask about, so the card counts as live unless
// archived. Otherwise the start time goes along with the pid, since a pid alone may have been
// reused.
bool agentCountsAsLive(const SessionSnapshot& card, const std::function<bool(const ProcessIdentity&)>& isLive) {
    if (!card.cliPid || *card.cliPid < 1) return !card.archived;
    return isLive(ProcessIdentity{*card.cliPid, card.cliStartTime});
}

// The list opens for a failure only from the closed island; an open panel stays as it is.
void reveal(JumpStore& store) {
    if (store.islandIsCollapsed()) store.showSessionList();
}

// The failed card becomes the active session before the list may open, and also when the panel is
// open already.
void showFailure(JumpStore& store, const Context& context, const std::string& sessionId) {
    context.playSound(JumpPresentation::failureSound);
    store.setActiveSessionId(sessionId);
    reveal(store);
}

void scheduleSilentRetry(const std::shared_ptr<const Context>& context, const SessionSnapshot& session,
                         const std::string& sessionId, const Store& store, std::uint64_t armedGeneration,
                         std::optional<std::int32_t> frontmostAtFailure);

// raiseHerdrHost builds this failure from spacesSwitchOnActivateEnabled.
bool retriesSilently(const JumpFailure& failure) {
    return failure.kind() == JumpFailure::Kind::spaceSwitchBlocked && failure.flag();
}

// Returns the immediate outcome for the caller to record; a failure that arrives later is recorded
// by the callback instead. With `retrying` set, a late failure makes no sound and arms no further
// retry, so one press leads to at most one retry.
JumpOutcome attempt(const std::shared_ptr<const Context>& context, const SessionSnapshot& session,
                    const std::string& sessionId, const Store& store, std::uint64_t generation, bool retrying) {
    // Everything is captured by value, because the callback may run after this function has
    // returned.
    const TerminalActivator::DeferredFailure onDeferredFailure = [context, store, session, sessionId, generation,
                                                                  retrying](const JumpFailure& failure) {
        // A delay of 0 still goes through the main thread's queue, so the store is not touched
        // from the thread that reports the failure.
        context->onMainThreadAfter(0, [context, store, session, sessionId, generation, retrying, failure] {
            if (!store->alive()) return;
            const JumpOutcome outcome = JumpOutcome::failed(failure);
            // The reminder hears of the failure even when the checks below drop it from the
            // display, and gets the generation along with it.
            store->noteJumpOutcomeForReminder(outcome, sessionId, generation, context->now());
            // Dropped when the card is gone, when a newer jump has begun, or when the user has
            // dismissed this session's failure, which would otherwise come back.
            if (!store->cards().contains(sessionId) || store->jumpGeneration() != generation ||
                store->dismissedJumpFailureSessionIDs().contains(sessionId))
                return;
            store->recordJumpOutcome(outcome, sessionId, retrying);
            if (retrying) return;
            showFailure(*store, *context, sessionId);
            // A herdr host raise fails late, off the main thread: its blocked switch is retried too.
            if (retriesSilently(failure))
                scheduleSilentRetry(context, session, sessionId, store, generation, context->frontmostPid());
        });
    };
    // The rest of a jump that waited on herdr runs only while this jump is still the current one.
    const TerminalActivator::ResumeOnMain resume = [context, store, generation](std::function<void()> rest) {
        context->onMainThreadAfter(0, [store, generation, rest = std::move(rest)] {
            if (store->alive() && store->jumpGeneration() == generation) rest();
        });
    };
    // Peers and live ids are gathered at each call, so a retry uses the cards as they are by then,
    // while `session` is still the copy taken at the press.
    return context->activate(session, sessionId, JumpPresentation::peerEnvironments(store->cards(), sessionId),
                             JumpPresentation::islandLiveSessionIDs(store->cards(), context->isLive),
                             store->daemonCodexJumpContext(), onDeferredFailure, resume);
}

void scheduleSilentRetry(const std::shared_ptr<const Context>& context, const SessionSnapshot& session,
                         const std::string& sessionId, const Store& store, std::uint64_t armedGeneration,
                         std::optional<std::int32_t> frontmostAtFailure) {
    // Captured by copy, since the references passed in may be gone when the delay is over.
    context->onMainThreadAfter(JumpPresentation::silentRetryDelay, [=] {
        if (!store->alive()) return;
        // A newer jump or a dismissal that removed the failure cancels the retry.
        if (store->jumpGeneration() != armedGeneration || !store->jumpFailures().contains(sessionId)) return;
        // Another process in front means the user has moved on, and a retry would take the focus
        // away from it. Two unknown pids compare equal, so the retry then goes ahead.
        if (context->frontmostPid() != frontmostAtFailure) return;
        // Keeps the old generation instead of beginning a new jump, so the retry's own late
        // callbacks still pass the generation check.
        const JumpOutcome outcome = attempt(context, session, sessionId, store, armedGeneration, true);
        store->recordJumpOutcome(outcome, sessionId, true);
        store->noteJumpOutcomeForReminder(outcome, sessionId, armedGeneration, context->now());
    });
}

} // namespace

std::vector<Environment> peerEnvironments(const JumpStore::Cards& cards, const std::string& excluding) {
    // The session map is ordered by id, which is the order herdr's socket discovery trusts.
    std::vector<Environment> environments;
    for (const auto& [id, card] : cards) {
        if (id == excluding || card.capturedEnvironment.empty()) continue;
        environments.push_back(card.capturedEnvironment);
    }
    return environments;
}

// Collects the ids of sessions that still run outside the Claude desktop app. Tombstones, sealed
// exits and cards without a live agent are left out.
std::set<std::string> islandLiveSessionIDs(const JumpStore::Cards& cards,
                                           const std::function<bool(const ProcessIdentity&)>& isLive) {
    std::set<std::string> ids;
    for (const auto& [id, card] : cards) {
        if (card.isTombstone || card.exitSealed || !agentCountsAsLive(card, isLive)) continue;
        if (TerminalActivator::isClaudeDesktopHostedCard(card)) continue;
        ids.insert(id);
        // A local claude card may be listed under a second session id, and both go in: card "a"
        // listed as "b" adds "a" and "b". The set absorbs the case where they are equal.
        if (card.source == "claude" && !card.isRemote() && card.claudeAgentListIdentity &&
            card.claudeAgentListIdentity->sessionID)
            ids.insert(*card.claudeAgentListIdentity->sessionID);
    }
    return ids;
}

// The presenter's callback shares ownership of the context, so it stays usable after the caller
// has let go of it.
JumpPresenter make(std::shared_ptr<const Context> context) {
    JumpPresenter presenter;
    presenter.jump = [context](const SessionSnapshot& session, const std::string& sessionId, AppState& appState) {
        const Store store = JumpStore::of(appState);
        store->noteStir(sessionId, context->now());
        store->justDoneCardOpened(sessionId);
        // Must come before the attempt, whose callbacks compare this number with the store's.
        const std::uint64_t generation = store->beginJump();
        const JumpOutcome outcome = attempt(context, session, sessionId, store, generation, false);
        store->recordJumpOutcome(outcome, sessionId, false);
        store->noteJumpOutcomeForReminder(outcome, sessionId, generation, context->now());
        if (!outcome.isFailure()) return outcome;
        // Called after the outcome is recorded, so the failure is already in the store when the
        // list opens.
        showFailure(*store, *context, sessionId);
        // Read after the list may have opened, so a focus change caused by that is not taken for
        // the user's when the retry compares.
        const std::optional<std::int32_t> frontmost = context->frontmostPid();
        const auto& failure = outcome.failure();
        if (failure && retriesSilently(*failure))
            scheduleSilentRetry(context, session, sessionId, store, generation, frontmost);
        return outcome;
    };
    return presenter;
}

// One TerminalHost is shared by all the callbacks, which keep it alive together.
JumpPresenter live() {
    auto host = std::make_shared<const TerminalHost>(TerminalHost::system());
    auto context = std::make_shared<Context>();
    context->activate = [host](const SessionSnapshot& session, const std::string& sessionId,
                               const std::vector<Environment>& peers, const std::set<std::string>& islandLive,
                               const DaemonCodexJumpContext& daemonCodex,
                               const TerminalActivator::DeferredFailure& onDeferredFailure,
                               const TerminalActivator::ResumeOnMain& resume) {
        const HostResolution::RaiseFacts raiseFacts = HostResolution::RaiseFacts::system(host->desktop);
        // A card without a pid is not live here, unlike in agentCountsAsLive: this flag vouches
        // for an actual process.
        const bool agentIsLive =
            session.cliPid && host->isLive(ProcessIdentity{*session.cliPid, session.cliStartTime});
        const TerminalActivator::HerdrClaim herdr = [&](const SessionSnapshot& card) {
            return TerminalActivator::activateHerdr(card, sessionId, peers, islandLive, agentIsLive, raiseFacts,
                                                    daemonCodex);
        };
        return TerminalActivator::activate(session, sessionId, *host, herdr, onDeferredFailure, resume);
    };
    context->frontmostPid = [host] { return host->desktop->activeWindowPid(); };
    context->onMainThreadAfter = [](double seconds, std::function<void()> work) {
        // Seconds become whole milliseconds, so 0.25 gives 250. The application object as context
        // makes the work run on its thread.
        QTimer::singleShot(static_cast<int>(seconds * 1000), QCoreApplication::instance(), std::move(work));
    };
    context->now = [] { return WallClock::now(); };
    context->isLive = host->isLive;
    context->playSound = [](const std::string& sound) { SoundManager::shared().preview(sound); };
    return make(std::move(context));
}

} // namespace torvel::JumpPresentation
