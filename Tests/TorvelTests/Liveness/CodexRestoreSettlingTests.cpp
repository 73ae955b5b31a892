/*
 * Checks how long a restored Codex card may stay without proof that its session still runs. Each
 * test fills a fake host with cards, trial entries, roster rows and process evidence, then calls
 * the settling object at chosen times. A trial ends in one of two ways: the entry is dropped and
 * the card stays, or the card is removed and a line is logged. The later tests ask directly about
 * proof, about the cached evidence and about whether ordinary retention may remove a card. The
 * settling object remembers times between calls, so a test about waiting has to keep using the
 * same one.
 */
#include "Torvel/Liveness/CodexRestoreSettling.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace torvel;

namespace {

// Times are seconds from one fixed moment, so negative values lie before the restores, which the
// tests place at 0.
TimePoint at(int seconds) { return TimePoint(std::chrono::seconds(1'738'000'000 + seconds)); }

// Cards, trial entries, the witness and the process evidence as a test lays them out.
struct FakeCodexHost {
    TorvelClock cardClock{[] { return at(-1000); }};
    std::map<std::string, SessionSnapshot> cards;
    // Maps a card's id to the moment its trial began.
    std::map<std::string, TimePoint> restores;
    bool witness = false;
    CodexRestoreSettlingHost::Rows rows;
    std::set<std::string> archivedPanes;
    CodexLiveThreadEvidence evidence;
    int reads = 0;
    std::vector<std::string> removed;
    std::vector<std::string> lines;

    // The last activity lies 1000 seconds before the restore, so the card does not count as having
    // stirred since. The id is also the map key, and a second call with the same id would reshape
    // the same card.
    SessionSnapshot& codexCard(const std::string& id, bool daemonHosted = false) {
        SessionSnapshot& card = cards.try_emplace(id, at(-1000), cardClock).first->second;
        card.source = "codex";
        card.codexTerminalHook = true;
        card.codexDaemonHosted = daemonHosted;
        card.lastActivity = at(-1000);
        return card;
    }

    // The callbacks read the host's fields when they are called, so a test can bring the witness
    // in or take it away between two passes. The host has to outlive the settling object.
    CodexRestoreSettling settling() {
        CodexRestoreSettlingHost host;
        host.card = [this](const std::string& id) -> const SessionSnapshot* {
            const auto found = cards.find(id);
            return found == cards.end() ? nullptr : &found->second;
        };
        // Hands out the map itself and not a copy, so entries that the settling drops are gone
        // from the host as well.
        host.tentativeRestores = [this]() -> std::map<std::string, TimePoint>& { return restores; };
        host.witnessUsable = [this] { return witness; };
        host.rosterRowsBySession = [this] { return rows; };
        host.archivedCardHasPane = [this](const std::string& id, const CodexRestoreSettlingHost::Rows&) {
            return archivedPanes.contains(id);
        };
        // Counts real reads, which shows when an answer came from the cache instead.
        host.readEvidence = [this] {
            ++reads;
            return evidence;
        };
        host.removeEnded = [this](const std::string& id) {
            removed.push_back(id);
            cards.erase(id);
        };
        host.log = [this](const std::string& line) { lines.push_back(line); };
        return CodexRestoreSettling(std::move(host));
    }
};

TEST(CodexRestoreSettling, cardsTheUserTookChargeOfOrThatStirredSettleAtOnce) {
    struct Case {
        const char* name;
        void (*shape)(SessionSnapshot&);
    };
    const std::vector<Case> cases = {
        {"parked", [](SessionSnapshot& c) { c.parked = true; }},
        {"archived", [](SessionSnapshot& c) { c.archived = true; }},
        {"manually done", [](SessionSnapshot& c) { c.manuallyDone = true; }},
        {"reminder", [](SessionSnapshot& c) { c.reminderDueAt = at(5000); }},
        {"activity after the restore", [](SessionSnapshot& c) { c.lastActivity = at(1); }},
    };
    // The pass runs 10,000 seconds after the restore, far beyond any trial, so only the shape
    // given to the card can save it. Its entry is dropped because nothing is left to prove.
    for (const Case& test : cases) {
        FakeCodexHost host;
        test.shape(host.codexCard("c"));
        host.restores["c"] = at(0);
        host.settling().settleTentativeCodexRestores(at(10'000), nullptr);
        EXPECT_TRUE(host.restores.empty()) << test.name;
        EXPECT_TRUE(host.removed.empty()) << test.name;
    }
}

// The limit is inclusive: at 299 seconds the card and its entry are untouched, at 300 both go.
TEST(CodexRestoreSettling, anUnwitnessedTrialLastsThreeHundredSeconds) {
    FakeCodexHost host;
    host.codexCard("c");
    host.restores["c"] = at(0);
    CodexRestoreSettling settling = host.settling();
    settling.settleTentativeCodexRestores(at(299), nullptr);
    EXPECT_TRUE(host.restores.contains("c"));
    EXPECT_TRUE(host.removed.empty());
    settling.settleTentativeCodexRestores(at(300), nullptr);
    EXPECT_EQ(host.removed, std::vector<std::string>{"c"});
    EXPECT_TRUE(host.restores.empty());
    EXPECT_EQ(host.lines, std::vector<std::string>{"🧹 unproven codex restore withdrawn session=c waited=300s"});
}

TEST(CodexRestoreSettling, aWitnessShortensTheTrialToSixtySecondsFromItsArrival) {
    FakeCodexHost host;
    host.codexCard("c", true);
    host.restores["c"] = at(0);
    // The same object serves all four passes, because it holds the moment the witness was first
    // seen.
    CodexRestoreSettling settling = host.settling();
    settling.settleTentativeCodexRestores(at(50), nullptr);
    host.witness = true;
    // This is the first pass that sees the witness, so the sixty seconds run from 100 and end at
    // 160. The pass at 159 still keeps the card, and the one at 161 withdraws it.
    settling.settleTentativeCodexRestores(at(100), nullptr);
    settling.settleTentativeCodexRestores(at(159), nullptr);
    EXPECT_TRUE(host.removed.empty());
    // The witness stays stamped at its first sight even when it goes again.
    host.witness = false;
    settling.settleTentativeCodexRestores(at(161), nullptr);
    EXPECT_EQ(host.removed, std::vector<std::string>{"c"});
    // The logged wait counts from the restore at 0, not from the witness's arrival at 100.
    EXPECT_EQ(host.lines, std::vector<std::string>{"🧹 unproven codex restore withdrawn session=c waited=161s"});
}

TEST(CodexRestoreSettling, proofComesFromTheWriterLockOrTheWitnessRoster) {
    FakeCodexHost host;
    // Proven through its provider session id, which is the thread listed in ownHeld, and not
    // through the card's own id.
    host.codexCard("held").providerSessionId = "thread-1";
    host.codexCard("resumed");
    host.codexCard("daemon", true);
    host.codexCard("archived daemon", true).archived = true;
    host.cards.try_emplace("claude", at(0), host.cardClock);
    host.evidence.ownHeld = {"thread-1"};
    // Listed as resumed only, which is not enough: the check for this card below expects no proof.
    host.evidence.resumed = {"resumed"};
    // The row is empty, since its presence under the card's id is what counts.
    host.rows["daemon"] = HerdrWitnessAgent{};
    host.archivedPanes = {"archived daemon"};
    CodexRestoreSettling settling = host.settling();

    // With a null pointer the roster rows come from the host; a map passed in takes their place.
    EXPECT_TRUE(settling.codexTerminalCardProvenLive("held", nullptr, at(0)));
    EXPECT_FALSE(settling.codexTerminalCardProvenLive("resumed", nullptr, at(0)));
    EXPECT_FALSE(settling.codexTerminalCardProvenLive("claude", nullptr, at(0)));
    EXPECT_FALSE(settling.codexTerminalCardProvenLive("gone", nullptr, at(0)));
    EXPECT_FALSE(settling.codexTerminalCardProvenLive("daemon", nullptr, at(0))) << "witness unusable";
    host.witness = true;
    // The row was there all along; it becomes proof only once the witness can be used.
    EXPECT_TRUE(settling.codexTerminalCardProvenLive("daemon", nullptr, at(0)));
    EXPECT_TRUE(settling.codexTerminalCardProvenLive("archived daemon", nullptr, at(0)));
    const CodexRestoreSettlingHost::Rows none;
    // The host still has a row for this card, but the empty map passed in is the one consulted.
    EXPECT_FALSE(settling.codexTerminalCardProvenLive("daemon", &none, at(0))) << "the rows given are used";
}

TEST(CodexRestoreSettling, evidenceIsReadOncePerThirtySecondsAndNeverFromTheFuture) {
    FakeCodexHost host;
    CodexRestoreSettling settling = host.settling();
    settling.codexLiveThreadEvidence(at(100));
    // 29 seconds after the first read the cached evidence still serves; at 130 it is 30 seconds
    // old and is read again.
    settling.codexLiveThreadEvidence(at(129));
    EXPECT_EQ(host.reads, 1);
    settling.codexLiveThreadEvidence(at(130));
    EXPECT_EQ(host.reads, 2);
    // The cache is now stamped 130, so asking at 120 would give a negative age. That must not pass
    // for fresh, and a new read is made.
    settling.codexLiveThreadEvidence(at(120));
    EXPECT_EQ(host.reads, 3) << "a cache stamped later than now";
}

TEST(CodexRestoreSettling, retentionLetsGoOnlyWhatNothingCanProve) {
    FakeCodexHost host;
    host.cards.try_emplace("claude", at(0), host.cardClock);
    host.codexCard("held").providerSessionId = "thread-1";
    host.codexCard("plain");
    host.codexCard("daemon", true);
    host.evidence.ownHeld = {"thread-1"};
    CodexRestoreSettling settling = host.settling();

    // A card of another agent, or an id without a card, has no Codex proof to wait for, so
    // retention may go ahead at once.
    EXPECT_TRUE(settling.codexRetentionMayRemove("claude", nullptr, at(0)));
    EXPECT_TRUE(settling.codexRetentionMayRemove("gone", nullptr, at(0)));
    // A held thread protects its card however much time goes by.
    EXPECT_FALSE(settling.codexRetentionMayRemove("held", nullptr, at(100'000)));
    // Not hosted by the daemon and without a lock, it has nothing that could still prove it, so
    // there is no wait.
    EXPECT_TRUE(settling.codexRetentionMayRemove("plain", nullptr, at(0)));
    // A daemon-hosted card never witnessed waits 300 s from the first check.
    EXPECT_FALSE(settling.codexRetentionMayRemove("daemon", nullptr, at(1000)));
    // The first check at 1000 started the wait: 1299 is 299 seconds on and still refused, 1300
    // makes the full 300.
    EXPECT_FALSE(settling.codexRetentionMayRemove("daemon", nullptr, at(1299)));
    EXPECT_TRUE(settling.codexRetentionMayRemove("daemon", nullptr, at(1300)));
}

TEST(CodexRestoreSettling, retentionWithAWitnessWaitsSixtySecondsAndGivesUpWhenItGoes) {
    FakeCodexHost host;
    host.codexCard("daemon", true);
    host.witness = true;
    CodexRestoreSettling settling = host.settling();
    // This first check with a usable witness starts the shorter wait, which is over at 60.
    EXPECT_FALSE(settling.codexRetentionMayRemove("daemon", nullptr, at(0)));
    EXPECT_FALSE(settling.codexRetentionMayRemove("daemon", nullptr, at(59)));
    EXPECT_TRUE(settling.codexRetentionMayRemove("daemon", nullptr, at(60)));
    host.rows["daemon"] = HerdrWitnessAgent{};
    // At this same moment removal was just allowed; the new row alone turns the answer round.
    EXPECT_FALSE(settling.codexRetentionMayRemove("daemon", nullptr, at(60))) << "a roster row proves it";
    host.rows.clear();
    host.witness = false;
    // With the witness gone the card does not fall back to the 300-second wait: 61 seconds after
    // the first check it may go.
    EXPECT_TRUE(settling.codexRetentionMayRemove("daemon", nullptr, at(61)));
}

TEST(CodexRestoreSettling, restoreExemptions) {
    PersistedSession plain;
    EXPECT_FALSE(CodexRestoreSettling::restoreKeepsByExemption(plain));
    // Each shape sets one field on an otherwise default record, so each must be enough by itself
    // to keep the card.
    const std::vector<void (*)(PersistedSession&)> shapes = {
        [](PersistedSession& r) { r.failureReason = "boom"; },
        [](PersistedSession& r) { r.parked = true; },
        [](PersistedSession& r) { r.manualRestPhase = "resting"; },
        [](PersistedSession& r) { r.manuallyDone = true; },
        [](PersistedSession& r) { r.limitStall = LimitStall::make("rate_limit", "limit hit", std::nullopt, at(0), LimitStall::Source::transcript); },
        [](PersistedSession& r) { r.archived = true; },
        [](PersistedSession& r) { r.reminderDueAt = at(0); },
    };
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        PersistedSession record;
        shapes[i](record);
        // The shapes have no names, so the index tells which one failed.
        EXPECT_TRUE(CodexRestoreSettling::restoreKeepsByExemption(record)) << i;
    }
}

} // namespace
