#include "Torvel/Store/Cards/SessionNames.h"

#include "Torvel/Jump/TerminalActivator.h"
#include "Torvel/Store/Cards/SessionNamesHost.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"
#include "Torvel/Terminal/TerminalTabTitleRoster.h"
#include "Torvel/Terminal/TerminalTabTitleSchedule.h"
#include "TorvelCore/Organization/Order/AppCardKeys.h"
#include "TorvelCore/Session/SessionNameStore.h"
#include "TorvelCore/Text/Text.h"

#include <set>

namespace torvel {

namespace {

std::optional<std::string> capturedValue(const SessionSnapshot& session, const std::string& key) {
    const auto found = session.capturedEnvironment.find(key);
    if (found == session.capturedEnvironment.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

// Where the card's name would sit were it a terminal session: a run inside the Claude desktop app
// has no pane of its own, whatever herdr pane it inherited.
std::string terminalSeatKey(const SessionSnapshot& session) {
    std::optional<std::string> pane;
    if (!TerminalActivator::isClaudeDesktopHostedCard(session)) pane = capturedValue(session, "HERDR_PANE_ID");
    return SessionNames::sessionNameKey(session.source, session.cwd, pane);
}

// The herdr tab a card sits in: the one its roster row reports, else the one it captured at its
// start, which a run inside the Claude desktop app only inherited.
std::optional<std::string> herdrTabID(const SessionSnapshot& session, const HerdrWitnessAgent* row) {
    if (row && row->tabID) return row->tabID;
    if (TerminalActivator::isClaudeDesktopHostedCard(session)) return std::nullopt;
    return capturedValue(session, "HERDR_TAB_ID");
}

// The names a card's title may come from besides its own fields.
struct NameInputs {
    std::optional<std::string> herdrTabLabel;
    std::optional<std::string> herdrTerminalTitle;
    std::optional<std::string> terminalTabTitle;
    std::optional<std::string> userDisplayName;

    static NameInputs of(const SessionSnapshot& session) {
        return {session.herdrTabLabel, session.herdrTerminalTitle, session.terminalTabTitle, session.userDisplayName};
    }
    void writeInto(SessionSnapshot& session) const {
        session.herdrTabLabel = herdrTabLabel;
        session.herdrTerminalTitle = herdrTerminalTitle;
        session.terminalTabTitle = terminalTabTitle;
        session.userDisplayName = userDisplayName;
    }
    bool operator==(const NameInputs&) const = default;
};

} // namespace

std::string SessionNames::sessionNameKey(const std::string& source, const std::optional<std::string>& cwd,
                                     const std::optional<std::string>& capturedPaneID) {
    if (capturedPaneID && !capturedPaneID->empty()) return "pane:" + *capturedPaneID;
    return source + "|" + cwd.value_or("");
}

// A card's preferred name key: its app-card key, else its seat key; none when there is no card.
std::optional<std::string> SessionNames::sessionNameKey(const std::string& forSession) const {
    const SessionSnapshot* found = host.cards().card(forSession);
    if (!found) return std::nullopt;
    const SessionSnapshot& session = *found;
    if (std::optional<std::string> key = AppCardKeys::appCardKey(forSession, session)) return key;
    return terminalSeatKey(session);
}

// All stored names, after moving those of desktop-app cards from their would-be terminal seats
// onto their card keys; writes the defaults only when that changed something.
SessionNameStore::Records SessionNames::sessionNamesMigratingAppCards(UserDefaults& defaults) {
    const SessionNameStore::Records stored = SessionNameStore::all(defaults);
    if (stored.empty()) return stored;
    std::vector<SessionNameStore::AppCardMove> moves;
    std::set<std::string> terminalSeats;
    for (const auto& [id, session] : host.cards().sessionMap()) {
        std::string seatKey = terminalSeatKey(session);
        std::optional<std::string> cardKey = AppCardKeys::appCardKey(id, session);
        if (!cardKey) {
            terminalSeats.insert(std::move(seatKey));
            continue;
        }
        std::set<std::string> owners{id};
        if (std::optional<std::string> thread = AppCardKeys::codexAppThreadId(id, session)) {
            owners.insert(*cardKey);
            owners.insert(std::move(*thread));
        }
        moves.push_back({std::move(*cardKey), std::move(seatKey), std::move(owners), session.startTime});
    }
    if (moves.empty()) return stored;
    SessionNameStore::Records migrated = SessionNameStore::migrated(stored, moves, terminalSeats);
    if (migrated != stored) SessionNameStore::write(migrated, defaults);
    return migrated;
}

// The live cards that may claim stored names, by ascending id.
std::vector<SessionNameClaimant> SessionNames::sessionNameClaimants(const std::optional<JoinedRows>& given) const {
    const std::set<std::string> hidden = host.hiddenIds();
    std::optional<JoinedRows> joinedHere;
    const JoinedRows& rows = given ? *given : joinedHere.emplace(host.rosterRowsBySession());
    std::vector<SessionNameClaimant> claimants;
    for (const auto& [id, session] : host.cards().sessionMap()) {
        std::optional<std::string> key = sessionNameKey(id);
        if (!key) continue;
        SessionNameClaimant claimant;
        claimant.sessionID = id;
        claimant.key = std::move(*key);
        claimant.isActive = !session.isTombstone && !session.exitSealed && !session.archived;
        const auto joined = rows.find(id);
        claimant.tabID = herdrTabID(session, joined == rows.end() ? nullptr : &joined->second);
        if (joined != rows.end()) claimant.paneID = joined->second.paneID;
        claimant.startTime = session.startTime;
        claimant.isQuiet = hidden.contains(id);
        claimant.keyIsTheCard = AppCardKeys::appCardKey(id, session).has_value();
        claimants.push_back(std::move(claimant));
    }
    return claimants;
}

void SessionNames::rebuildSessionNameInputs(UserDefaults& defaults, const std::optional<JoinedRows>& given) {
    std::optional<JoinedRows> joinedHere;
    const JoinedRows& rows = given ? *given : joinedHere.emplace(host.rosterRowsBySession());
    const SessionNameStore::Records records = sessionNamesMigratingAppCards(defaults);
    const std::map<std::string, std::string> holders =
        records.empty() ? std::map<std::string, std::string>{} : SessionNameStore::holders(records, sessionNameClaimants(rows));
    const TerminalTabTitleRoster& titles = host.terminalTabTitles();
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    for (const auto& [id, session] : cards.sessionMap()) {
        const auto joined = rows.find(id);
        const HerdrWitnessAgent* row = joined == rows.end() ? nullptr : &joined->second;
        NameInputs inputs;
        if (const std::optional<std::string> tab = herdrTabID(session, row)) inputs.herdrTabLabel = herdrTabs.label(*tab);
        if (row) inputs.herdrTerminalTitle = row->terminalTitleStripped;
        if (session.ttyPath && TerminalTabTitleSchedule::isTerminalTabTitleCandidate(session))
            inputs.terminalTabTitle = titles.title(*session.ttyPath);
        if (const auto held = holders.find(id); held != holders.end()) inputs.userDisplayName = records.at(held->second).name;
        if (inputs == NameInputs::of(session)) continue;
        // Only this card's revision moves, so only its views redraw.
        if (SessionSnapshot* card = cards.writableSession(id)) inputs.writeInto(*card);
    }
}

// herdr reported a tab's new label: the roster keeps it when it knows the tab, the stored names
// are squared with it (a name the tab no longer shows gives way) and the cards show what they
// hold then.
void SessionNames::handleExternalTabLabel(const std::string& tabID, const std::string& label, UserDefaults& defaults) {
    if (herdrTabs.label(tabID)) herdrTabs.noteTabRenamed(tabID, label);
    SessionNameStore::reconcile(defaults, std::nullopt, [&](const std::string& tab) -> std::optional<std::string> {
        if (tab != tabID) return std::nullopt;
        return label;
    });
    rebuildSessionNameInputs(defaults);
}

// The rename popover's commit: stores the trimmed name for the card (an empty one clears it),
// shows it on the card at once, and renames the card's herdr tab when the card runs alone in it.
void SessionNames::commitRename(const std::string& sessionId, const std::string& typed,
                            const std::shared_ptr<UserDefaults>& defaults) {
    const std::optional<std::string> preferredKey = sessionNameKey(sessionId);
    if (!preferredKey) return;
    const std::string name = Text::trimmed(typed);
    const SessionNameStore::Records stored = sessionNamesMigratingAppCards(*defaults);
    const std::vector<SessionNameClaimant> claimants = sessionNameClaimants();
    std::optional<std::string> heldKey;
    if (!stored.empty()) {
        const std::map<std::string, std::string> holders = SessionNameStore::holders(stored, claimants);
        if (const auto held = holders.find(sessionId); held != holders.end()) heldKey = held->second;
    }
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    const SessionSnapshot& card = *cards.card(sessionId);

    if (name.empty()) {
        if (heldKey) SessionNameStore::clear(*heldKey, *defaults);
        if (card.userDisplayName) cards.writableSession(sessionId)->userDisplayName.reset();
        return;
    }

    const auto heldRecord = heldKey ? stored.find(*heldKey) : stored.end();
    if (heldRecord != stored.end()) {
        if (heldRecord->second.name == name && heldRecord->second.lastLabel == name) return;
    } else if (card.resolvedCardTitle(std::nullopt).title == name) {
        return;
    }

    SessionNameRecord record;
    record.name = name;
    for (const SessionNameClaimant& claimant : claimants) {
        if (claimant.sessionID != sessionId) continue;
        record.tabID = claimant.tabID;
        if (claimant.tabID) record.lastLabel = herdrTabs.label(*claimant.tabID);
        break;
    }
    record.updatedAt = cards.now();
    record.sessionID = sessionId;

    std::string writeKey = heldKey.value_or("session:" + sessionId);
    if (!heldKey && !stored.contains(*preferredKey)) {
        SessionNameStore::Records trial = stored;
        trial.emplace(*preferredKey, record);
        const std::map<std::string, std::string> trialHolders = SessionNameStore::holders(trial, claimants);
        if (const auto held = trialHolders.find(sessionId); held != trialHolders.end() && held->second == *preferredKey) {
            writeKey = *preferredKey;
        }
    }
    SessionNameStore::Records all = SessionNameStore::all(*defaults);
    all.insert_or_assign(writeKey, record);
    SessionNameStore::write(all, *defaults);

    if (card.userDisplayName != name) cards.writableSession(sessionId)->userDisplayName = name;

    if (AppCardKeys::appCardKey(sessionId, card) || !record.tabID) return;
    // A tab shared by several panes keeps its label: the name belongs to one of them.
    if (herdrTabs.paneCount(*record.tabID) == std::optional<std::int64_t>(1)) {
        performTabRename(*record.tabID, name, writeKey, defaults);
    }
}

void SessionNames::performTabRename(const std::string& tabID, const std::string& label, const std::string& storeKey,
                                std::shared_ptr<UserDefaults> defaults) {
    const std::optional<std::string> socket = herdrTabs.socketPath();
    if (!socket) {
        host.driverLog("tab.rename skipped for " + tabID + " \u2014 no herdr socket; island name stands",
                       StatusDriverLogCategory::appState);
        return;
    }
    std::weak_ptr<SessionNames*> weak = self;
    herdrTabs.renameTab(*socket, tabID, label, [weak, tabID, label, storeKey, defaults](bool renamed) {
        const std::shared_ptr<SessionNames*> alive = weak.lock();
        if (!alive) return;
        SessionNames& names = **alive;
        if (!renamed) {
            names.host.driverLog("tab.rename refused for " + tabID + " \u2014 island name stands",
                                 StatusDriverLogCategory::appState);
            return;
        }
        if (std::optional<SessionNameRecord> record = SessionNameStore::record(storeKey, *defaults)) {
            record->lastLabel = label;
            record->updatedAt = names.host.cards().now();
            SessionNameStore::Records all = SessionNameStore::all(*defaults);
            all.insert_or_assign(storeKey, *record);
            SessionNameStore::write(all, *defaults);
        }
        names.herdrTabs.noteTabRenamed(tabID, label);
    });
}

} // namespace torvel
