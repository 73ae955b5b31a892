#include "Torvel/Jump/JumpPresentation.h"

#include "Torvel/Done/SoundManager.h"
#include "Torvel/Jump/HostResolution.h"
#include "Torvel/Store/AppState.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace torvel::JumpPresentation {
namespace {

using Context = JumpPresentation::Context;

bool agentCountsAsLive(const SessionSnapshot& card, const std::function<bool(const ProcessIdentity&)>& isLive) {
    if (!card.cliPid || *card.cliPid < 1) return !card.archived;
    return isLive(ProcessIdentity{*card.cliPid, card.cliStartTime});
}

// The list opens for a failure only from the closed island; an open panel stays as it is.
void reveal(AppState& appState) {
    if (appState.surface().kind() == IslandSurface::Kind::collapsed) appState.setSurface(IslandSurface::sessionList());
}

void showFailure(AppState& appState, const Context& context, const std::string& sessionId) {
    context.playSound(JumpPresentation::failureSound);
    appState.setActiveSessionId(sessionId);
    reveal(appState);
}

void scheduleSilentRetry(const std::shared_ptr<const Context>& context, const SessionSnapshot& session,
                         const std::string& sessionId, AppState& appState, std::uint64_t armedGeneration,
                         std::optional<std::int32_t> frontmostAtFailure);

bool retriesSilently(const JumpFailure& failure) {
    return failure.kind() == JumpFailure::Kind::spaceSwitchBlocked && failure.flag();
}

JumpOutcome attempt(const std::shared_ptr<const Context>& context, const SessionSnapshot& session,
                    const std::string& sessionId, AppState& appState, std::uint64_t generation, bool retrying) {
    QPointer<AppState> weakStore(&appState);
    const TerminalActivator::DeferredFailure onDeferredFailure = [context, weakStore, session, sessionId, generation,
                                                                  retrying](const JumpFailure& failure) {
        context->onMainThreadAfter(0, [context, weakStore, session, sessionId, generation, retrying, failure] {
            AppState* store = weakStore.data();
            if (!store) return;
            const JumpOutcome outcome = JumpOutcome::failed(failure);
            store->reminders.noteJumpOutcomeForReminder(outcome, sessionId, generation, context->now());
            if (!store->sessionMap().contains(sessionId) || store->jumpGeneration() != generation ||
                store->dismissedJumpFailureSessionIDs().contains(sessionId))
                return;
            store->recordJumpOutcome(outcome, sessionId, retrying);
            if (retrying) return;
            showFailure(*store, *context, sessionId);
            // A herdr host raise fails late, off the main thread: its blocked switch is retried too.
            if (retriesSilently(failure))
                scheduleSilentRetry(context, session, sessionId, *store, generation, context->frontmostPid());
        });
    };
    // The rest of a jump that waited on herdr runs only while this jump is still the current one.
    const TerminalActivator::ResumeOnMain resume = [context, weakStore, generation](std::function<void()> rest) {
        context->onMainThreadAfter(0, [weakStore, generation, rest = std::move(rest)] {
            AppState* store = weakStore.data();
            if (store && store->jumpGeneration() == generation) rest();
        });
    };
    return context->activate(session, sessionId, JumpPresentation::peerEnvironments(appState, sessionId),
                             JumpPresentation::islandLiveSessionIDs(appState, context->isLive),
                             appState.daemonCodexJumpContext(), onDeferredFailure, resume);
}

void scheduleSilentRetry(const std::shared_ptr<const Context>& context, const SessionSnapshot& session,
                         const std::string& sessionId, AppState& appState, std::uint64_t armedGeneration,
                         std::optional<std::int32_t> frontmostAtFailure) {
    QPointer<AppState> weakStore(&appState);
    context->onMainThreadAfter(JumpPresentation::silentRetryDelay, [=] {
        AppState* store = weakStore.data();
        if (!store) return;
        if (store->jumpGeneration() != armedGeneration || !store->jumpFailures().contains(sessionId)) return;
        if (context->frontmostPid() != frontmostAtFailure) return;
        const JumpOutcome outcome = attempt(context, session, sessionId, *store, armedGeneration, true);
        store->recordJumpOutcome(outcome, sessionId, true);
        store->reminders.noteJumpOutcomeForReminder(outcome, sessionId, armedGeneration, context->now());
    });
}

} // namespace

std::vector<Environment> peerEnvironments(const AppState& appState, const std::string& excluding) {
    // The session map is ordered by id, which is the order herdr's socket discovery trusts.
    std::vector<Environment> environments;
    for (const auto& [id, card] : appState.sessionMap()) {
        if (id == excluding || card.capturedEnvironment.empty()) continue;
        environments.push_back(card.capturedEnvironment);
    }
    return environments;
}

std::set<std::string> islandLiveSessionIDs(const AppState& appState,
                                           const std::function<bool(const ProcessIdentity&)>& isLive) {
    std::set<std::string> ids;
    for (const auto& [id, card] : appState.sessionMap()) {
        if (card.isTombstone || card.exitSealed || !agentCountsAsLive(card, isLive)) continue;
        if (TerminalActivator::isClaudeDesktopHostedCard(card)) continue;
        ids.insert(id);
        if (card.source == "claude" && !card.isRemote() && card.claudeAgentListIdentity &&
            card.claudeAgentListIdentity->sessionID)
            ids.insert(*card.claudeAgentListIdentity->sessionID);
    }
    return ids;
}

JumpPresenter make(std::shared_ptr<const Context> context) {
    JumpPresenter presenter;
    presenter.jump = [context](const SessionSnapshot& session, const std::string& sessionId, AppState& appState) {
        if (auto card = appState.sessions().find(sessionId); card != appState.sessions().end())
            card->second.lastStirAt = context->now();
        appState.justDoneCardOpened(sessionId);
        const std::uint64_t generation = appState.beginJump();
        const JumpOutcome outcome = attempt(context, session, sessionId, appState, generation, false);
        appState.recordJumpOutcome(outcome, sessionId, false);
        appState.reminders.noteJumpOutcomeForReminder(outcome, sessionId, generation, context->now());
        if (!outcome.isFailure()) return outcome;
        showFailure(appState, *context, sessionId);
        const std::optional<std::int32_t> frontmost = context->frontmostPid();
        const auto& failure = outcome.failure();
        if (failure && retriesSilently(*failure))
            scheduleSilentRetry(context, session, sessionId, appState, generation, frontmost);
        return outcome;
    };
    return presenter;
}

JumpPresenter live() {
    auto host = std::make_shared<const TerminalHost>(TerminalHost::system());
    auto context = std::make_shared<Context>();
    context->activate = [host](const SessionSnapshot& session, const std::string& sessionId,
                               const std::vector<Environment>& peers, const std::set<std::string>& islandLive,
                               const DaemonCodexJumpContext& daemonCodex,
                               const TerminalActivator::DeferredFailure& onDeferredFailure,
                               const TerminalActivator::ResumeOnMain& resume) {
        const HostResolution::RaiseFacts raiseFacts = HostResolution::RaiseFacts::system(host->desktop);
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
        QTimer::singleShot(static_cast<int>(seconds * 1000), QCoreApplication::instance(), std::move(work));
    };
    context->now = [] { return WallClock::now(); };
    context->isLive = host->isLive;
    context->playSound = [](const std::string& sound) { SoundManager::shared().preview(sound); };
    return make(std::move(context));
}

} // namespace torvel::JumpPresentation
