/*
 * Carries the Codex catalogue's archive over to the cards in the store, and settles whether a
 * Codex process belongs to the desktop app. The ids collected for the archive check and the later
 * withdrawal share one eligibility test and one card-to-thread mapping, so an id that comes back
 * as archived leads to its card again. Each withdrawal is remembered with the time that came with
 * the thread, and codexArchiveHoldsBack consults that memory for a discovered record. The teardown
 * acts only on the store's own thread.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Discovery/DiscoveryFinders.h"
#include "TorvelCore/Discovery/CodexAppWitness.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Text/Text.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <vector>

namespace torvel {

namespace {

const Log& followUpLog() {
    static const Log log("AppState");
    return log;
}

// The archive check looks only at cards still in play.
bool isArchiveEligible(const SessionSnapshot& card) {
    return card.source == "codex" && !card.archived && !card.isTombstone && !card.exitSealed;
}

// The Codex thread a card stands for: its provider session, else its key without the app prefix.
std::string codexThreadOf(const std::string& key, const SessionSnapshot& card) {
    // A provider session that is blank after trimming counts as missing, so the card falls through
    // to its key.
    if (card.providerSessionId) {
        std::string thread = Text::trimmed(*card.providerSessionId);
        if (!thread.empty()) return thread;
    }
    const std::string_view prefix = StatusDriverRouting::codexAppSessionPrefix;
    return key.starts_with(prefix) ? key.substr(prefix.size()) : key;
}

} // namespace

std::set<std::string> AppStateDiscoveryFollowUps::codexCatalogueThreadIds() const {
    std::set<std::string> ids;
    for (const auto& [key, card] : store().sessionMap()) {
        // Cards that stand for the same thread add one id between them, since the result is a set.
        if (isArchiveEligible(card)) ids.insert(codexThreadOf(key, card));
    }
    return ids;
}

void AppStateDiscoveryFollowUps::withdrawCodexCardsArchivedInCatalogue(const std::map<std::string, TimePoint>& archived) {
    if (archived.empty()) return;
    // The cards as they are now, so one made for an archived thread after the scan began goes too;
    // the map keeps them in ascending key order.
    std::vector<std::pair<std::string, std::string>> withdrawing;
    for (const auto& [key, card] : store().sessionMap()) {
        if (!isArchiveEligible(card)) continue;
        std::string thread = codexThreadOf(key, card);
        // Matches are copied out first, so no card is removed while this loop still iterates over
        // the map.
        if (archived.contains(thread)) withdrawing.emplace_back(key, std::move(thread));
    }
    for (const auto& [key, thread] : withdrawing) {
        followUpLog().info("🗄️ codex archive withdrew session=" + key);
        store().removeSession(key, StatusRemovalReason::sessionEnded);
        // The lookup cannot throw: a thread enters the list only after it was found in archived.
        codexArchiveWithdrawals.rememberWithdrawal(thread, archived.at(thread));
    }
}

bool AppStateDiscoveryFollowUps::codexArchiveHoldsBack(const DiscoveredSession& record, const std::set<std::string>& rootsAtWork) {
    // The callback tells the withdrawal memory whether a thread has a card, either keyed by the
    // thread id itself or under a session id that findSessionId resolves it to.
    return codexArchiveWithdrawals.codexArchiveHoldsBack(record, rootsAtWork, [&](const std::string& thread) {
        return store().sessionMap().contains(thread) || store().findSessionId(thread).has_value();
    });
}

bool AppStateDiscoveryFollowUps::discoveredIsCodexApp(std::int32_t pid, const std::string& sessionId) const {
    (void)sessionId;
    return CodexAppWitnessRules::codexAppWitnessVerdict(pid, DiscoveryFinders::codexAppFacts()) == CodexAppWitness::app;
}

bool AppStateDiscoveryFollowUps::stampCodexAppBundleFromOwningProcess(const std::string& sessionId,
                                                    const std::optional<ProcessIdentity>& owningProcess) {
    const auto found = store().sessionMap().find(sessionId);
    if (found == store().sessionMap().end()) return false;
    // The stamp is tried on a copy, so a refusal leaves the stored card as it was.
    SessionSnapshot card = found->second;
    if (!CodexAppWitnessRules::stampCodexAppBundleFromOwningProcess(card, owningProcess,
                                                                   DiscoveryFinders::codexAppFacts())) {
        return false;
    }
    if (SessionSnapshot* stored = store().writableSession(sessionId)) *stored = std::move(card);
    return true;
}

void AppStateDiscoveryFollowUps::tearDownSessionDiscovery() {
    if (QThread::currentThread() != store().thread()) {
        // Discovery's pieces live on the main thread: another thread only posts their end.
        QPointer<AppState> self(&store());
        // The queued call runs this same method on the store's thread, where the thread test
        // passes. The caller therefore returns before anything has been stopped.
        QMetaObject::invokeMethod(
            &store(), [self] { if (self) self->tearDownSessionDiscovery(); }, Qt::QueuedConnection);
        return;
    }
    // Any of the three pieces may be null, and its step is then skipped.
    if (store().projectsWatcher) store().projectsWatcher->tearDownProjectsWatcher();
    if (store().discoveryScanner) store().discoveryScanner->cancel();
    if (store().coworkPresence) store().coworkPresence->cancel();
}

} // namespace torvel
