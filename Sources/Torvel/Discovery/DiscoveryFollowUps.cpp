/*
 * Takes Codex cards out of play once the catalogue lists their threads as archived, and answers
 * whether a Codex process is the desktop app's. The cards are reached through the host. A round
 * begins when codexCatalogueThreadIds supplies the ids for a scan, and ends when the archived ones
 * return to withdrawCodexCardsArchivedInCatalogue after the scan's finds were merged. What was
 * withdrawn stays in codexArchiveWithdrawals, which decides whether a discovered record is held
 * back.
 */
#include "Torvel/Discovery/DiscoveryFollowUps.h"

#include "Torvel/Discovery/DiscoveryFinders.h"
#include "Torvel/Discovery/DiscoveryFollowUpsHost.h"
#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/Discovery/CodexAppWitness.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Text/Text.h"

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
    // Whitespace alone does not name a thread, so the key decides in that case too.
    if (card.providerSessionId) {
        std::string thread = Text::trimmed(*card.providerSessionId);
        if (!thread.empty()) return thread;
    }
    const std::string_view prefix = StatusDriverRouting::codexAppSessionPrefix;
    // If the prefix were "app:", the key "app:42" would give "42", while a plain "42" would be
    // returned unchanged.
    return key.starts_with(prefix) ? key.substr(prefix.size()) : key;
}

} // namespace

std::set<std::string> DiscoveryFollowUps::codexCatalogueThreadIds() const {
    std::set<std::string> ids;
    for (const auto& [key, card] : host.cards().sessionMap()) {
        if (isArchiveEligible(card)) ids.insert(codexThreadOf(key, card));
    }
    return ids;
}

void DiscoveryFollowUps::withdrawCodexCardsArchivedInCatalogue(const std::map<std::string, TimePoint>& archived) {
    if (archived.empty()) return;
    // The cards as they are now, so one made for an archived thread after the scan began goes too;
    // the map keeps them in ascending key order.
    std::vector<std::pair<std::string, std::string>> withdrawing;
    for (const auto& [key, card] : host.cards().sessionMap()) {
        // Eligibility is tested again here because a card may have been archived, sealed or made a
        // tombstone while the scan ran; such a card is left alone.
        if (!isArchiveEligible(card)) continue;
        std::string thread = codexThreadOf(key, card);
        if (archived.contains(thread)) withdrawing.emplace_back(key, std::move(thread));
    }
    // Removal has a loop of its own, working on copied keys, because removing cards during the
    // walk above could invalidate its iterator.
    for (const auto& [key, thread] : withdrawing) {
        followUpLog().info("🗄️ codex archive withdrew session=" + key);
        host.cards().removeSession(key, StatusRemovalReason::sessionEnded);
        // Each listed thread is a key of archived, so at() finds its time.
        codexArchiveWithdrawals.rememberWithdrawal(thread, archived.at(thread));
    }
}

bool DiscoveryFollowUps::codexArchiveHoldsBack(const DiscoveredSession& record, const std::set<std::string>& rootsAtWork) {
    return codexArchiveWithdrawals.codexArchiveHoldsBack(record, rootsAtWork, [&](const std::string& thread) {
        // A card may be keyed by the thread id or by another session id that belongs to the
        // thread, so both lookups are needed.
        return host.cards().sessionMap().contains(thread) || host.findSessionId(thread).has_value();
    });
}

// Only the verdict app gives true; every other verdict counts as no. The session id plays no part.
bool DiscoveryFollowUps::discoveredIsCodexApp(std::int32_t pid, const std::string& sessionId) const {
    (void)sessionId;
    return CodexAppWitnessRules::codexAppWitnessVerdict(pid, DiscoveryFinders::codexAppFacts()) == CodexAppWitness::app;
}

bool DiscoveryFollowUps::stampCodexAppBundleFromOwningProcess(const std::string& sessionId,
                                                    const std::optional<ProcessIdentity>& owningProcess) {
    const SessionSnapshot* found = host.cards().card(sessionId);
    if (!found) return false;
    // The rules alter the card they are given, so they get a copy and the stored card changes only
    // after they accept.
    SessionSnapshot card = *found;
    if (!CodexAppWitnessRules::stampCodexAppBundleFromOwningProcess(card, owningProcess,
                                                                   DiscoveryFinders::codexAppFacts())) {
        return false;
    }
    // The first lookup gave a const pointer, so writing needs this second one; the stamped copy
    // then replaces the whole card.
    if (SessionSnapshot* stored = host.cards().writableSession(sessionId)) *stored = std::move(card);
    return true;
}

} // namespace torvel
