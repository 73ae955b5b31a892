/*
 * Decides which account a session card is shown with and rearranges the cards for a usage fold.
 * accountTagWords takes the identity from shownAccount, which adds the result of confirmedAccount,
 * and words it against knownAddresses. That list is kept until the host's card revision moves. For
 * a fold, usageFoldSessions re-keys a copy of the cards by the session each one carries, and
 * accountEmailMap and sessionActivityMap reduce that copy to plain lookups.
 */
#include "Torvel/Usage/UsageState.h"

#include "Torvel/Usage/UsageStateHost.h"
#include "TorvelCore/AccountUsage/Accounts/AccountTag.h"
#include "TorvelCore/AccountUsage/Readers/EnvironmentName.h"

namespace torvel {

namespace {

// A card moved under this prefix stays in the fold's map but no longer answers to its plain
// session ID.
constexpr std::string_view ambiguousPrefix = "usage-fold-ambiguous:";

// The session the card carries in Claude's own terms.
const std::string& claudeSessionKey(const std::string& cardId, const SessionSnapshot& card) {
    // The result refers into the card or to cardId itself, so both must outlive its use.
    if (card.claudeAgentListIdentity && card.claudeAgentListIdentity->sessionID) {
        return *card.claudeAgentListIdentity->sessionID;
    }
    return cardId;
}

} // namespace

// Gives a result only when the latest account differs from the first, or no first one is known. It
// then compares the session's current week with the one recorded under the first account;
// landUsageFold fills both maps.
std::optional<std::string> UsageState::confirmedAccount(const std::string& sessionId,
                                                        const SessionSnapshot& card) const {
    if (!card.accountLatest) return std::nullopt;
    if (card.accountFirst && card.accountFirst->accountUuid == card.accountLatest->accountUuid) return std::nullopt;
    const std::string& key = claudeSessionKey(sessionId, card);
    // Several cards can name one session, and only its live carrier may speak for it. An empty
    // carrier compares unequal too, so an undecided session also ends here.
    if (host.claudeAgentListLiveCarrier(host.claudeAgentListCarrierKeys(key), key) != sessionId) return std::nullopt;
    const auto week = sessionWeeksValue.find(key);
    const auto underFirst = weeksUnderFirstValue.find(key);
    return AccountTag::confirmedAccount(
        card.accountLatest->accountUuid,
        week == sessionWeeksValue.end() ? std::nullopt : std::optional(week->second),
        underFirst == weeksUnderFirstValue.end() ? std::nullopt : std::optional(underFirst->second));
}

std::optional<AccountTagIdentity> UsageState::shownAccount(const std::string& forSession) const {
    const auto found = host.cards().find(forSession);
    if (found == host.cards().end()) return std::nullopt;
    const SessionSnapshot& card = found->second;
    const auto herdr = host.sessionHerdrAccounts().find(forSession);
    return AccountTag::shownAccount(
        card.accountFirst, card.accountLatest, card.accountSignedOut,
        herdr == host.sessionHerdrAccounts().end() ? std::nullopt : std::optional(herdr->second), card.claudeStore,
        confirmedAccount(forSession, card));
}

const std::vector<std::string>& UsageState::knownAddresses() const {
    // Without a settled revision the list is rebuilt on each call, and the empty revision stored
    // below cannot match later. The returned reference shows new contents after a rebuild.
    const std::optional<std::uint64_t> revision = host.settledCardsRevision();
    if (revision && revision == addressesRevision) return addresses;
    // Once each: a repeated address never changes which local parts are shared.
    std::set<std::string> distinct;
    for (const auto& [id, card] : host.cards()) {
        for (const auto* seen : {&card.accountFirst, &card.accountLatest}) {
            if (*seen && (*seen)->email) distinct.insert(*(*seen)->email);
        }
    }
    addresses.assign(distinct.begin(), distinct.end());
    addressesRevision = revision;
    return addresses;
}

std::optional<AccountTagWords> UsageState::accountTagWords(const std::string& forSession) const {
    const std::optional<AccountTagIdentity> shown = shownAccount(forSession);
    if (!shown) return std::nullopt;
    return AccountTag::words(shown->email, knownAddresses());
}

std::optional<std::string> UsageState::environmentLabel(const std::string& forSession) const {
    const auto found = host.cards().find(forSession);
    if (found == host.cards().end()) return std::nullopt;
    const SessionSnapshot& card = found->second;
    const std::string homeDir = host.homeDir();
    // The default Codex home is listed even when no environment line names it; the other homes
    // come from the last landed fold.
    std::vector<std::string> knownHomes{homeDir + "/.codex"};
    for (const EnvironmentAccounts::Line& line : environmentLinesValue) {
        if (line.provider == MeterProvider::codex) knownHomes.push_back(line.dir);
    }
    return EnvironmentName::sessionEnvironment(
        card.source, card.claudeStore,
        card.claudeAgentListIdentity ? std::optional(card.claudeAgentListIdentity->profile) : std::nullopt,
        card.transcriptPath, knownHomes, homeDir);
}

UsageState::Sessions UsageState::usageFoldSessions() const {
    const Sessions& live = host.cards();
    // Changes go into the copy while lookups read the live map, so one session's exchange cannot
    // alter what the next one sees.
    Sessions result = live;
    std::set<std::string> claudeSessions;
    for (const auto& [id, card] : live) {
        // Only cards filed under a key other than their own session need moving.
        if (card.claudeAgentListIdentity && card.claudeAgentListIdentity->sessionID &&
            *card.claudeAgentListIdentity->sessionID != id) {
            claudeSessions.insert(*card.claudeAgentListIdentity->sessionID);
        }
    }
    for (const std::string& sessionID : claudeSessions) {
        const std::optional<std::string> carrier =
            host.claudeAgentListLiveCarrier(host.claudeAgentListCarrierKeys(sessionID), sessionID);
        if (!carrier) {
            // Nobody can tell whose the session is: the fold attributes nothing to it.
            if (auto held = result.extract(sessionID)) {
                held.key() = std::string(ambiguousPrefix) + sessionID;
                result.insert_or_assign(held.key(), std::move(held.mapped()));
            }
            continue;
        }
        if (*carrier == sessionID) continue;
        const auto carrierCard = live.find(*carrier);
        if (carrierCard == live.end() || carrierCard->second.claudeAgentListOnly) continue;
        // The two cards trade places. If card A carries session S and a card S also exists, A's
        // key gets S's card and S gets A's. Without a card S, key A is removed, or the same card
        // would count twice.
        if (const auto underSession = live.find(sessionID); underSession != live.end()) {
            result.insert_or_assign(*carrier, underSession->second);
        } else {
            result.erase(*carrier);
        }
        result.insert_or_assign(sessionID, carrierCard->second);
    }
    return result;
}

std::map<std::string, std::string> UsageState::accountEmailMap(const Sessions& sessions) {
    std::map<std::string, std::string> emails;
    for (const auto& [id, card] : sessions) {
        for (const auto* seen : {&card.accountFirst, &card.accountLatest}) {
            if (*seen && (*seen)->email && !(*seen)->email->empty()) {
                // A later card overwrites an earlier one, and within a card the latest account
                // overwrites the first. Empty addresses are skipped so they cannot replace a
                // usable one.
                emails.insert_or_assign((*seen)->accountUuid, *(*seen)->email);
            }
        }
    }
    return emails;
}

std::map<std::string, TimePoint> UsageState::sessionActivityMap(const Sessions& sessions) {
    std::map<std::string, TimePoint> activity;
    for (const auto& [id, card] : sessions) activity.emplace(id, std::max(card.startTime, card.lastActivity));
    return activity;
}

} // namespace torvel
