/*
 * Picks the pane for a card, asks herdr to focus it, and returns the outcome with the roster's
 * server details where a roster was obtained. `resolve` looks for the session id in a cached or
 * fresh roster and falls back to the pane named by the environment; `resolveDaemonHostedCodex`
 * focuses just what the Codex proof yields from a fresh roster. Both store the rosters they fetch
 * and invalidate the cache when a focus fails, so that the next jump does not rely on the same
 * rows.
 */
#include "TorvelCore/Jump/HerdrStrategy.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::HerdrStrategy {

namespace {

// An empty `agent` means that a roster was obtained but lacks the session. The roster is kept
// either way, because the environment's pane is checked against its rows.
struct Lookup {
    std::optional<HerdrAgent> agent;
    HerdrRoster roster;
};

// A cached roster that lacks the session never says the session is gone: a miss costs a fresh one.
HerdrResult<Lookup> lookUp(const std::string& sessionID, const HerdrClient& client, HerdrRosterCache* cache) {
    if (cache) {
        if (std::optional<HerdrRoster> cached = cache->fresh()) {
            if (std::optional<HerdrAgent> agent = HerdrClient::agent(cached->agents, sessionID)) {
                return Lookup{std::move(agent), std::move(*cached)};
            }
        }
    }
    HerdrResult<HerdrRoster> roster = client.roster();
    if (!roster.hasValue()) return roster.error<Lookup>();
    // The roster is moved into the result below, so it has to be stored, and searched for the
    // agent, before that. A failed request leaves the cache as it was.
    if (cache) cache->store(roster.value());
    std::optional<HerdrAgent> agent = HerdrClient::agent(roster.value().agents, sessionID);
    return Lookup{std::move(agent), std::move(roster.value())};
}

JumpOutcome failed(JumpFailure failure) { return JumpOutcome::failed(std::move(failure)); }

// A focus error of the jump by id or of the Codex proof: its own failure, or an unreachable herdr.
JumpOutcome focusFailure(const HerdrResult<HerdrDone>& focus) {
    if (const JumpFailure* failure = focus.failure()) return failed(*failure);
    return failed(JumpFailure::multiplexerUnreachable("herdr"));
}

// Counts for the paths that end before there is a roster to count; the card's title is the one
// thing known by then.
CodexPaneProof::Counts placeholderCounts(bool titlePresent) {
    CodexPaneProof::Counts counts;
    counts.cardTitlePresent = titlePresent;
    return counts;
}

} // namespace

HerdrJumpResult resolve(const std::string& sessionID, const Environment& env, const std::optional<HerdrClient>& client,
                        HerdrRosterCache* cache, const std::optional<std::set<std::string>>& islandLiveSessionIDs,
                        const std::optional<std::string>& cardCWD, const std::optional<std::string>& cardTitle,
                        bool paneIsWitnessed) {
    // A missing and an empty "HERDR_PANE_ID" give the same empty hint, but the empty one still
    // proves herdr. Such a session, if no agent matches its id, ends as `paneNotFound` with no
    // pane, not as `notApplicable`.
    const auto hintEntry = env.find("HERDR_PANE_ID");
    const std::string paneHint = hintEntry == env.end() ? std::string() : hintEntry->second;
    const bool provesHerdr = environmentProvesHerdr(env);

    if (!client) {
        return {provesHerdr ? failed(JumpFailure::multiplexerUnreachable("herdr socket path")) : JumpOutcome::notApplicable(),
                std::nullopt};
    }
    const HerdrResult<Lookup> lookup = lookUp(sessionID, *client, cache);
    if (!lookup.hasValue()) {
        // Herdr's trouble is a failure just for a session whose environment proves herdr; for
        // others it says nothing about where they run.
        if (!provesHerdr) return {JumpOutcome::notApplicable(), std::nullopt};
        if (const JumpFailure* failure = lookup.failure()) return {failed(*failure), std::nullopt};
        return {failed(JumpFailure::multiplexerUnreachable("herdr")), std::nullopt};
    }
    const HerdrRoster& roster = lookup.value().roster;
    const std::optional<HerdrServerInfo> server = roster.server;

    // A match by id is enough without any mark in the environment. If its focus fails, the hint is
    // not tried.
    if (const std::optional<HerdrAgent>& agent = lookup.value().agent) {
        const HerdrResult<HerdrDone> focus = client->focusPane(agent->paneID);
        if (focus.hasValue()) return {JumpOutcome::succeeded("herdr"), server};
        if (cache) cache->invalidate();
        return {focusFailure(focus), server};
    }
    if (!provesHerdr) return {JumpOutcome::notApplicable(), server};

    const JumpOutcome lost = failed(JumpFailure::paneNotFound(paneHint));
    // The hint is an old value of the environment, so it counts only for a session known to be
    // live. An absent set means liveness is unknown and refuses the hint, just as a set without
    // this session does.
    const bool hintUsable = islandLiveSessionIDs && !paneHint.empty() && islandLiveSessionIDs->contains(sessionID);
    if (!hintUsable) return {lost, server};

    // Another card alive in the hinted pane, or an agent herdr names only by path, holds it.
    for (const HerdrAgent& agent : roster.agents) {
        if (agent.paneID != paneHint) continue;
        // A row that names by id a session outside the live set does not block the hint: with hint
        // "p3", a row in "p3" for such a session is passed over.
        if (agent.sessionRefKind != HerdrAgent::SessionRefKind::id || islandLiveSessionIDs->contains(agent.sessionID)) {
            return {lost, server};
        }
    }
    // A witnessed pane skips this comparison, but not the agent check above.
    if (!paneIsWitnessed) {
        const auto occupant = roster.unjoinableOccupants.find(paneHint);
        if (occupant != roster.unjoinableOccupants.end() &&
            !idLessOccupantIsSameAgent(occupant->second, cardCWD, cardTitle)) {
            // Falls back from the normalised folder to the raw one, then to an empty string, for
            // which the failure's sentence leaves the folder out.
            const std::string folder =
                normalizedFolder(occupant->second.cwd).value_or(occupant->second.cwd.value_or(""));
            return {failed(JumpFailure::paneHeldElsewhere(paneHint, folder)), server};
        }
    }
    // The detail "herdr-env" tells a jump by hint from one by id. If the focus fails, its own
    // error is dropped and the hinted pane is reported as not found.
    if (client->focusPane(paneHint).hasValue()) return {JumpOutcome::succeeded("herdr-env"), server};
    if (cache) cache->invalidate();
    return {lost, server};
}

HerdrJumpResult resolveDaemonHostedCodex(const std::optional<HerdrClient>& client, HerdrRosterCache* cache,
                                         const std::optional<std::string>& cardCWD,
                                         const std::optional<std::string>& cardTitle,
                                         const std::optional<std::string>& threadID,
                                         const std::vector<CodexPaneProof::Process>& processes,
                                         const std::vector<CodexPaneSeat::Card>& otherCards,
                                         const std::set<std::string>& unavailablePanes,
                                         const std::function<std::vector<CodexPaneProof::Process>()>& refreshProcesses,
                                         const std::function<void(const CodexPaneProof::Counts&)>& diagnostic) {
    const bool titlePresent = cardTitle && !Text::trimmed(*cardTitle).empty();
    const auto report = [&](const CodexPaneProof::Counts& counts) {
        if (diagnostic) diagnostic(counts);
    };
    if (!client) {
        report(placeholderCounts(titlePresent));
        // The flag is false only here, where there is no client; once herdr has been asked, an
        // unproven pane carries true.
        return {failed(JumpFailure::codexPaneUnproven(false)), std::nullopt};
    }
    // The cache is filled below but not read, so the proof rests on panes as herdr lists them now.
    const HerdrResult<HerdrRoster> roster = client->roster();
    if (!roster.hasValue()) {
        report(placeholderCounts(titlePresent));
        const JumpFailure* failure = roster.failure();
        if (!failure) return {failed(JumpFailure::multiplexerUnreachable("herdr")), std::nullopt};
        // No pane has been named at this stage, so a `paneNotFound` from the roster request is
        // reported as an unproven pane.
        if (failure->kind() == JumpFailure::Kind::paneNotFound) return {failed(JumpFailure::codexPaneUnproven(true)), std::nullopt};
        return {failed(*failure), std::nullopt};
    }
    if (cache) cache->store(roster.value());
    const std::optional<HerdrServerInfo> server = roster.value().server;

    const std::vector<HerdrUnjoinableOccupant> rows = codexPaneEvidence(roster.value());
    const CodexPaneProof::Counts counts = CodexPaneProof::counts(rows, cardCWD, cardTitle);
    // The card goes first under its thread id, and other cards with the same key are left out so
    // that it does not compete with itself. Without a thread id the key is empty, and other cards
    // with an empty key drop out too.
    const std::string key = threadID.value_or("");
    std::vector<CodexPaneSeat::Card> cards{CodexPaneSeat::Card(key, cardCWD, cardTitle, key)};
    for (const CodexPaneSeat::Card& other : otherCards) {
        if (other.key != key) cards.push_back(other);
    }
    // Run once with the processes passed in and perhaps again with refreshed ones; cards, rows and
    // unavailable panes stay the same, so a different answer comes from the processes alone.
    const auto candidateOf = [&](const std::vector<CodexPaneProof::Process>& seen) -> std::optional<CodexPaneProof::Candidate> {
        std::map<std::string, CodexPaneProof::Candidate> proven =
            CodexPaneProof::provenCandidates(cards, rows, unavailablePanes, seen);
        const auto found = proven.find(key);
        if (found == proven.end()) return std::nullopt;
        return found->second;
    };
    const std::optional<CodexPaneProof::Candidate> candidate = candidateOf(processes);
    if (!candidate) {
        report(counts);
        return {failed(JumpFailure::codexPaneUnproven(true)), server};
    }
    // A pane a process proved is proven again just before the focus: that process may have gone.
    if (candidate->process && refreshProcesses && candidateOf(refreshProcesses()) != candidate) {
        report(counts);
        return {failed(JumpFailure::codexPaneUnproven(true)), server};
    }
    const HerdrResult<HerdrDone> focus = client->focusPane(candidate->paneID);
    report(counts);
    if (focus.hasValue()) {
        return {JumpOutcome::succeeded(candidate->process ? "herdr-codex-process" : "herdr-codex-title"), server};
    }
    if (cache) cache->invalidate();
    return {focusFailure(focus), server};
}

} // namespace torvel::HerdrStrategy
