/*
 * Fills one map from card to roster row in three passes, run in a fixed order that sets their
 * precedence. The passes share the result and the set of claimed panes, which give updates
 * together, and each skips cards that already have a row. Only the second pass can take a row away
 * again, and it hands the same pane to another card at once, so the claimed set stays true.
 */
#include "TorvelCore/Herdr/HerdrRosterJoin.h"

#include "TorvelCore/Codex/CodexTerminalRule+Card.h"

namespace torvel::HerdrRosterJoin {
namespace {

// Working state of a single rowsBySession call; it refers to the caller's sessions and host, so it
// must not outlive them.
struct Join {
    const Sessions& sessions;
    const Host& host;
    Rows result;
    std::set<std::string> claimed;

    const SessionSnapshot* card(const std::string& id) const {
        const auto found = sessions.find(id);
        return found == sessions.end() ? nullptr : &found->second;
    }
    // Cards the first two passes leave alone. Daemon-hosted Codex cards can still get a row from
    // codexPaneProofs.
    bool unseen(const std::string& id, const SessionSnapshot& session) const {
        return CodexTerminalRule::isDaemonHostedCard(session, id) || host.isClaudeDesktopHosted(session);
    }
    // An id whose carrier keys match no card at all counts as dead too.
    bool isDead(const std::string& id) const { return HerdrRosterViews::isDeadPerIsland(host.carrierKeys(id), sessions); }
    bool namesClaudeDesktopCard(const std::string& ref) const {
        for (const std::string& key : host.carrierKeys(ref)) {
            const SessionSnapshot* named = card(key);
            if (named && host.isClaudeDesktopHosted(*named)) return true;
        }
        return false;
    }
    bool isLive(const SessionSnapshot& session) const {
        if (session.isTombstone || session.exitSealed) return false;
        // A pid of zero or below names no single process to probe, so such a card counts as live
        // unchecked. Without a pid the archived flag decides.
        if (session.cliPid) return *session.cliPid <= 0 || host.isLiveProcess(*session.cliPid);
        return !session.archived;
    }
    // Callers check first that the card has no row; replacing one here would leave its former pane
    // claimed.
    void give(const std::string& id, const HerdrWitnessAgent& row) {
        result.insert_or_assign(id, row);
        claimed.insert(row.paneID);
    }

    void rowsNamingASession(const std::vector<HerdrWitnessAgent>& ordered) {
        // Walks backwards so that the later row wins: if rows 1 and 2 name the same carrier, row 2
        // is given first and row 1 then finds the card taken.
        for (auto row = ordered.rbegin(); row != ordered.rend(); ++row) {
            if (!row->sessionID || row->sessionID->empty() || claimed.contains(row->paneID)) continue;
            const std::optional<std::string> carrier = host.liveCarrier(host.carrierKeys(*row->sessionID), *row->sessionID);
            if (!carrier || result.contains(*carrier)) continue;
            const SessionSnapshot* session = card(*carrier);
            if (!session || unseen(*carrier, *session)) continue;
            give(*carrier, *row);
        }
    }

    void cardsNamingTheirPane(const HerdrRosterViews::RowsByPane& byPane) {
        // Cards come in ascending id, so when two captured the same pane and its row names no
        // session, the lower id gets it.
        for (const auto& [id, session] : sessions) {
            if (result.contains(id) || unseen(id, session)) continue;
            const auto pane = session.capturedEnvironment.find("HERDR_PANE_ID");
            if (pane == session.capturedEnvironment.end()) continue;
            const auto row = byPane.find(pane->second);
            if (row == byPane.end()) continue;
            const std::optional<std::string>& named = row->second.sessionID;
            const bool free = !claimed.contains(row->second.paneID);
            // A free pane goes to the card that captured it when the row names nobody, names this
            // very card, or names a Claude desktop card, which takes no row in this pass; the last
            // case also asks that this card be live.
            if (free && (!named || *named == id || (namesClaudeDesktopCard(*named) && isLive(session)))) {
                give(id, row->second);
                continue;
            }
            // From here the row names some other session, or its pane is taken. The card may go on
            // only if it has not ended itself and the session named is dead.
            if (session.isTombstone || session.exitSealed || !named || *named == id || !isDead(*named)) continue;
            if (free) {
                give(id, row->second);
                continue;
            }
            // Say the row names dead card "a", which captured the pane and was given it first.
            // Card "b", which captured it too and has not ended, then removes "a" and takes the
            // row. A holder that is not dead keeps the pane.
            for (auto holder = result.begin(); holder != result.end(); ++holder) {
                if (holder->second.paneID != row->second.paneID) continue;
                if (isDead(holder->first)) {
                    result.erase(holder);
                    give(id, row->second);
                }
                // A pane has one holder at most, and after the erase the iterator is no longer
                // valid, so the loop must end here.
                break;
            }
        }
    }

    void codexPaneProofs(const std::vector<HerdrWitnessAgent>& ordered, const HerdrRosterViews::RowsByPane& byPane) {
        std::vector<CodexPaneSeat::Card> candidates;
        for (const auto& [id, session] : sessions) {
            if (result.contains(id)) continue;
            if (std::optional<CodexPaneSeat::Card> offered = daemonPaneCard(id, session)) candidates.push_back(std::move(*offered));
        }
        if (candidates.empty() || !host.provenSeats) return;
        std::vector<HerdrUnjoinableOccupant> occupants;
        // Every row is offered, claimed or not; the claimed panes are passed beside them for
        // provenSeats to weigh.
        for (const HerdrWitnessAgent& row : ordered)
            occupants.push_back({row.paneID, row.cwd, row.terminalTitleStripped, row.agent});
        for (const auto& [key, pane] : host.provenSeats(candidates, occupants, claimed)) {
            const HerdrWitnessAgent* row = nullptr;
            if (const auto found = byPane.find(pane); found != byPane.end()) row = &found->second;
            // Falls back to the ordered rows when the pane map lacks the pane; a pane found in
            // neither gives the card nothing.
            for (auto next = ordered.begin(); !row && next != ordered.end(); ++next)
                if (next->paneID == pane) row = &*next;
            if (row) give(key, *row);
        }
    }
};

} // namespace

std::optional<CodexPaneSeat::Card> daemonPaneCard(const std::string& id, const SessionSnapshot& session) {
    if (session.isTombstone || session.exitSealed || session.archived || session.manuallyDone) return std::nullopt;
    if (!CodexTerminalRule::isDaemonHostedCard(session, id)) return std::nullopt;
    return CodexPaneSeat::Card(id, session.cwd, session.sessionTitle, session.providerSessionId);
}

Rows rowsBySession(const Sessions& sessions, const std::vector<HerdrWitnessAgent>& ordered,
                   const HerdrRosterViews::RowsByPane& byPane, const Host& host) {
    Join join{sessions, host, {}, {}};
    join.rowsNamingASession(ordered);
    join.cardsNamingTheirPane(byPane);
    join.codexPaneProofs(ordered, byPane);
    return std::move(join.result);
}

} // namespace torvel::HerdrRosterJoin
