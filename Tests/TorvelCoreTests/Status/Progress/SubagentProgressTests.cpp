/*
 * Drives a ledger of child entries through facts, batch changes, merges and its stored form. Facts
 * pass through apply, which orders them by the stamps of their own domain and then settles the
 * child's outcome; beginBatch moves the frontier that new children must lie beyond. merge brings
 * in another ledger's entries by the same stamp rules. Many tests keep a copy from before a call
 * and compare whole ledgers, so a refused call is shown to leave no trace at all, not even a
 * recorded stamp.
 */
#include "TorvelCore/Status/Progress/SubagentProgress.h"
#include "TorvelCore/Support/ISO8601.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

using Kind = ProgressFactKind;
using Outcome = ProgressOutcome;

// Seconds after a fixed moment, so tests can place stamps before, at or after each other in time.
TimePoint at(int second) {
    return *ISO8601::parse("2025-03-01T09:15:00Z") + std::chrono::seconds(second);
}

ProgressChildKey key(const std::string& child) {
    // The birth follows from the child name, which lets the tests find an entry by its child
    // alone.
    return ProgressChildKey{"claude", child, child + "-birth"};
}

ProgressStamp stamp(const std::string& domain, std::uint64_t sequence, std::optional<TimePoint> occurredAt = {}) {
    // The id follows from domain and sequence, for example hook#5, so two calls with the same
    // arguments and time give the same stamp.
    return ProgressStamp{domain, sequence, domain + "#" + std::to_string(sequence), occurredAt};
}

ProgressFact fact(const std::string& child, Kind kind, ProgressStamp factStamp, std::string work = "w1",
                  std::string batch = "b1", std::optional<std::string> typeLabel = {}) {
    // The defaults w1 and b1 match the ledgers made below; a test names work or batch only where a
    // difference matters.
    return ProgressFact{key(child), std::move(batch), std::move(work), kind, std::move(factStamp),
                        std::move(typeLabel)};
}

// The counters must always agree with the entries.
void expectCountsMatch(const SubagentProgress& progress) {
    // Counted afresh from the entries, so a change of outcome that forgets to move a counter shows
    // up here.
    ProgressCounts recount;
    for (const ProgressEntry& entry : progress.entries()) {
        switch (entry.outcome) {
        case Outcome::running: ++recount.running; break;
        case Outcome::completed: ++recount.completed; break;
        case Outcome::stopped: ++recount.stopped; break;
        case Outcome::unknown: ++recount.unknown; break;
        }
    }
    EXPECT_EQ(progress.counts(), recount);
    EXPECT_EQ(progress.counts().total(), static_cast<std::int64_t>(progress.entries().size()));
}

Outcome outcomeOf(const SubagentProgress& progress, const std::string& child) {
    // value() throws for an unknown child, so a lost entry fails the test and is not taken for
    // some outcome.
    return progress.entry(key(child)).value().outcome;
}

std::vector<std::string> children(const SubagentProgress& progress) {
    std::vector<std::string> ids;
    // Keeps the ledger's own order, which is the order in which children were admitted or seeded.
    for (const ProgressEntry& entry : progress.entries()) ids.push_back(entry.key.child);
    return ids;
}

SubagentProgress ledgerWithRunning(const std::vector<std::string>& ids) {
    SubagentProgress progress(ProgressScope::conversation, "b1");
    std::uint64_t sequence = 0;
    // The children get hook:1, hook:2 and so on in list order. Tests that add hook facts or
    // batches later must use higher sequences to be accepted.
    for (const std::string& id : ids) progress.apply(fact(id, Kind::started, stamp("hook", ++sequence)));
    return progress;
}

} // namespace

TEST(SubagentProgress, admitsNewChildrenOnlyFromStartsOfTheCurrentBatchAfterTheFrontier) {
    SubagentProgress progress(ProgressScope::conversation, "b1");
    // The batch and the stamp would do, but a completion is no start, so a child not yet known is
    // not admitted by it.
    progress.apply(fact("done-first", Kind::completed, stamp("hook", 1)));
    // A start is not enough either when it names a batch other than the current one.
    progress.apply(fact("other-batch", Kind::started, stamp("hook", 1), "w1", "b0"));
    for (Kind kind : {Kind::stopped, Kind::unconfirmed, Kind::reaped}) {
        progress.apply(fact("never", kind, stamp("hook", 1)));
    }
    EXPECT_TRUE(progress.entries().empty());

    progress.apply(fact("a", Kind::started, stamp("hook", 1), "w1", "b1", "Explore"));
    // A resumption counts as a start for a child the ledger has not seen.
    progress.apply(fact("b", Kind::resumed, stamp("hook", 2)));
    EXPECT_EQ(children(progress), (std::vector<std::string>{"a", "b"}));
    const ProgressEntry a = *progress.entry(key("a"));
    EXPECT_EQ(a.outcome, Outcome::running);
    EXPECT_EQ(a.work, "w1");
    EXPECT_EQ(a.typeLabel, "Explore");
    EXPECT_EQ(a.lastByDomain, (std::map<std::string, ProgressStamp>{{"hook", stamp("hook", 1)}}));
    // No domain has reported an end yet, so the map is absent, not empty.
    EXPECT_FALSE(a.terminalByDomain);
    expectCountsMatch(progress);

    // With a frontier at D:10 only later stamps of D admit a child.
    SubagentProgress batch(ProgressScope::assignment, "b1");
    batch.beginBatch("b2", stamp("D", 10));
    // The frontier itself is not after the frontier, so D:10 is refused and D:11 admitted. E:99 is
    // refused despite its higher number, because the frontier says nothing about domain E.
    for (const auto& [child, factStamp] : std::vector<std::pair<std::string, ProgressStamp>>{
             {"at-frontier", stamp("D", 10)}, {"after", stamp("D", 11)}, {"elsewhere", stamp("E", 99)}}) {
        batch.apply(fact(child, Kind::started, factStamp, "w1", "b2"));
    }
    EXPECT_EQ(children(batch), std::vector<std::string>{"after"});
}

TEST(SubagentProgress, ignoresFactsWithAnEmptyIdentifierEvenForAKnownChild) {
    SubagentProgress progress = ledgerWithRunning({"a"});
    const SubagentProgress before = progress;
    std::vector<ProgressFact> incomplete;
    for (int blank = 0; blank < 5; ++blank) {
        // hook:50 lies well after the child's start, so the complete fact would be accepted and
        // the blank text is what gets it refused. Blanking work, domain or id leaves the key of
        // the known child intact.
        ProgressFact f = fact("a", Kind::completed, stamp("hook", 50));
        if (blank == 0) f.key.child.clear();
        if (blank == 1) f.key.birth.clear();
        if (blank == 2) f.work.clear();
        if (blank == 3) f.stamp.domain.clear();
        if (blank == 4) f.stamp.id.clear();
        progress.apply(f);
    }
    EXPECT_EQ(progress, before);

    ProgressFact emptyProvider = fact("a", Kind::completed, stamp("hook", 50));
    emptyProvider.key.provider.clear();
    progress.apply(emptyProvider);  // another key: unknown child, not admitted by a completion
    EXPECT_EQ(progress, before);
}

TEST(SubagentProgress, ordersFactsWithinEachDomain) {
    SubagentProgress progress(ProgressScope::conversation, "b1");
    progress.apply(fact("a", Kind::started, stamp("hook", 5, at(10))));
    const SubagentProgress started = progress;

    progress.apply(fact("a", Kind::started, stamp("hook", 5, at(10))));   // the same fact again
    progress.apply(fact("a", Kind::completed, stamp("hook", 4, at(20))));  // an earlier sequence
    progress.apply(fact("a", Kind::completed, stamp("hook", 6, at(9))));   // a later one, earlier in time
    progress.apply(fact("a", Kind::completed, stamp("hook", 6)));          // a later one without a time
    // None of the four changed the ledger. Had a refused hook:6 been recorded, the next fact with
    // that sequence would count as a repeat.
    EXPECT_EQ(progress, started);

    progress.apply(fact("a", Kind::completed, stamp("hook", 6, at(10))));  // an equal time passes
    EXPECT_EQ(outcomeOf(progress, "a"), Outcome::completed);

    // Another domain is not held back by the first domain's sequences.
    progress.apply(fact("a", Kind::completed, stamp("transcript", 1)));
    EXPECT_EQ(progress.entry(key("a"))->lastByDomain.at("transcript"), stamp("transcript", 1));
    expectCountsMatch(progress);
}

TEST(SubagentProgress, settlesOutcomesAcrossDomainsAndTheReaper) {
    struct Step {
        Kind kind;
        ProgressStamp stamp;
        std::string work;
    };
    // Ends reported by different domains must agree: completed twice stays completed, completed
    // against stopped gives unknown. A stop by the reaper is provisional and gives way to a real
    // report. An end for other work than the entry's changes nothing. Only a later start within a
    // known domain reopens a finished child, here hook:3 after hook:2 with w2; a first start from
    // a new domain neither reopens it nor changes its work.
    const struct {
        const char* name;
        std::vector<Step> steps;  // after a start of work "w1" stamped hook:1
        Outcome outcome;
        bool provisional;
        std::string work;
    } cases[] = {
        {"completed in two domains",
         {{Kind::completed, stamp("hook", 2), "w1"}, {Kind::completed, stamp("t", 1), "w1"}},
         Outcome::completed, false, "w1"},
        {"completed and stopped disagree",
         {{Kind::completed, stamp("hook", 2), "w1"}, {Kind::stopped, stamp("t", 1), "w1"}},
         Outcome::unknown, false, "w1"},
        {"reaped", {{Kind::reaped, stamp("reaper", 1), "w1"}}, Outcome::stopped, true, "w1"},
        {"reaped then completed elsewhere",
         {{Kind::reaped, stamp("reaper", 1), "w1"}, {Kind::completed, stamp("t", 1), "w1"}}, Outcome::completed, false,
         "w1"},
        {"completion for other work", {{Kind::completed, stamp("hook", 2), "w2"}}, Outcome::running, false, "w1"},
        {"unconfirmed", {{Kind::unconfirmed, stamp("hook", 2), "w1"}}, Outcome::unknown, false, "w1"},
        {"unconfirmed after a completion",
         {{Kind::completed, stamp("hook", 2), "w1"}, {Kind::unconfirmed, stamp("hook", 3), "w1"}}, Outcome::completed,
         false, "w1"},
        {"reaped after a stop", {{Kind::stopped, stamp("hook", 2), "w1"}, {Kind::reaped, stamp("reaper", 1), "w1"}},
         Outcome::stopped, false, "w1"},
        {"first start of a new domain for a completed child",
         {{Kind::completed, stamp("hook", 2), "w1"}, {Kind::started, stamp("t", 1), "w1"}}, Outcome::completed, false,
         "w1"},
        {"first start of a new domain with other work",
         {{Kind::started, stamp("t", 1), "w2"}}, Outcome::running, false, "w1"},
        {"later start in the same domain reopens with new work",
         {{Kind::completed, stamp("hook", 2), "w1"}, {Kind::resumed, stamp("hook", 3), "w2"}}, Outcome::running,
         false, "w2"},
        {"first start of a new domain confirms running work", {{Kind::started, stamp("t", 1), "w1"}}, Outcome::running,
         false, "w1"},
    };
    for (const auto& c : cases) {
        SubagentProgress progress(ProgressScope::conversation, "b1");
        // The start stamps hook:1, so the steps use hook:2 upwards, while other domains may begin
        // at 1.
        progress.apply(fact("a", Kind::started, stamp("hook", 1)));
        for (const Step& step : c.steps) progress.apply(fact("a", step.kind, step.stamp, step.work));
        const ProgressEntry entry = *progress.entry(key("a"));
        EXPECT_EQ(entry.outcome, c.outcome) << c.name;
        EXPECT_EQ(entry.reaperProvisional, c.provisional) << c.name;
        EXPECT_EQ(entry.work, c.work) << c.name;
        expectCountsMatch(progress);
    }
}

TEST(SubagentProgress, terminalOutcomeKeepsRecordingStampsAndTheFirstLabel) {
    SubagentProgress progress(ProgressScope::conversation, "b1");
    progress.apply(fact("a", Kind::started, stamp("hook", 1)));
    progress.apply(fact("a", Kind::completed, stamp("hook", 2)));
    // The reaper comes too late to change the completion, but its stamp is recorded and its label
    // is taken, since the entry had none so far.
    progress.apply(fact("a", Kind::reaped, stamp("reaper", 1), "w1", "b1", "Plan"));
    // A label is already there, so Later is dropped; hook:3 still becomes the last stamp of its
    // domain.
    progress.apply(fact("a", Kind::unconfirmed, stamp("hook", 3), "w1", "b1", "Later"));
    const ProgressEntry entry = *progress.entry(key("a"));
    EXPECT_EQ(entry.outcome, Outcome::completed);
    EXPECT_FALSE(entry.reaperProvisional);
    EXPECT_EQ(entry.typeLabel, "Plan");
    EXPECT_EQ(entry.lastByDomain.at("reaper"), stamp("reaper", 1));
    EXPECT_EQ(entry.lastByDomain.at("hook"), stamp("hook", 3));
    // The reaper's verdict is not listed: the map holds ends reported by streams, and here that is
    // hook alone.
    EXPECT_EQ(entry.terminalByDomain, (std::map<std::string, Outcome>{{"hook", Outcome::completed}}));

    // Reopening clears the reported ends, otherwise the old completion would be weighed against
    // the end of the new work.
    progress.apply(fact("a", Kind::resumed, stamp("hook", 4), "w9"));
    EXPECT_FALSE(progress.entry(key("a"))->terminalByDomain);
}

TEST(SubagentProgress, entryKnownOnlyToTheReaperOrToNoStreamFollowsTheNextWork) {
    SubagentProgress progress(ProgressScope::conversation, "b1");
    // No stamps at all: no stream has yet said which work this child is on. The entry therefore
    // takes over the work of the next fact, turn-3, and its completion, where a followed entry
    // would ignore an end for other work.
    progress.seedRetained({ProgressEntry{key("seeded"), "observed:seeded", Outcome::running, {}, false, {}, {}}});
    progress.apply(fact("seeded", Kind::completed, stamp("t", 1), "turn-3"));
    EXPECT_EQ(progress.entry(key("seeded"))->work, "turn-3");
    EXPECT_EQ(outcomeOf(progress, "seeded"), Outcome::completed);

    // A stamp from the reaper alone leaves the entry just as open, so the start moves it to
    // turn-4, sets it running and lifts the provisional mark.
    progress.seedRetained({ProgressEntry{key("ghost"), "observed:ghost", Outcome::stopped,
                                         {{"reaper", stamp("reaper", 1)}}, true, {}, {}}});
    progress.apply(fact("ghost", Kind::started, stamp("t", 1), "turn-4"));
    EXPECT_EQ(progress.entry(key("ghost"))->work, "turn-4");
    EXPECT_EQ(outcomeOf(progress, "ghost"), Outcome::running);
    EXPECT_FALSE(progress.entry(key("ghost"))->reaperProvisional);

    // A reaper guess on an entry that another stream follows is not open.
    progress.apply(fact("ghost", Kind::reaped, stamp("reaper", 2), "turn-4"));
    // Domain t has followed the child since turn-4, so this first start from x cannot pull it over
    // to turn-5.
    progress.apply(fact("ghost", Kind::started, stamp("x", 1), "turn-5"));
    EXPECT_EQ(progress.entry(key("ghost"))->work, "turn-4");
    expectCountsMatch(progress);
}

TEST(SubagentProgress, beginBatchDropsFinishedChildrenOnlyForANewerStamp) {
    // The starts take hook:1 to hook:4; the facts below bring the stream to hook:12, the stamp a
    // new batch has to pass.
    SubagentProgress progress = ledgerWithRunning({"run", "done", "stop", "lost"});
    progress.apply(fact("done", Kind::completed, stamp("hook", 10)));
    progress.apply(fact("stop", Kind::stopped, stamp("hook", 11)));
    progress.apply(fact("lost", Kind::unconfirmed, stamp("hook", 12)));
    const SubagentProgress before = progress;

    // Older than the facts already applied from hook, so it cannot open a batch even though no
    // frontier exists yet.
    progress.beginBatch("b2", stamp("hook", 0));
    progress.beginBatch("b2", stamp("hook", 12));  // not after the facts already applied from the stream
    progress.beginBatch("b1", stamp("hook", 50));  // the current batch
    progress.beginBatch("", stamp("hook", 50));
    // A stamp without an id is refused, although sequence 50 would be late enough.
    progress.beginBatch("b2", ProgressStamp{"hook", 50, "", {}});
    EXPECT_EQ(progress, before);

    progress.beginBatch("b2", stamp("hook", 13));
    EXPECT_EQ(progress.scope(), ProgressScope::assignment);
    EXPECT_EQ(progress.batch(), "b2");
    EXPECT_EQ(progress.batchFrontier(), (std::map<std::string, ProgressStamp>{{"hook", stamp("hook", 13)}}));
    // Completed and stopped children go. Running and unknown ones stay, since neither is known to
    // have finished, and they keep their order.
    EXPECT_EQ(children(progress), (std::vector<std::string>{"run", "lost"}));
    EXPECT_EQ(progress.entry(key("lost")), before.entry(key("lost")));
    EXPECT_FALSE(progress.entry(key("done")));
    expectCountsMatch(progress);

    // A frontier moves on only within its own domain.
    progress.beginBatch("b3", stamp("other", 100));
    progress.beginBatch("b3", stamp("hook", 13));
    EXPECT_EQ(progress.batch(), "b2");
    progress.beginBatch("b3", stamp("hook", 14));
    EXPECT_EQ(progress.batch(), "b3");
}

TEST(SubagentProgress, reconcileReanchorsTheFrontierOnANewStream) {
    SubagentProgress progress(ProgressScope::conversation, "b1");
    // Without a frontier there is nothing to re-anchor, and the stamp is not taken as a first one.
    progress.reconcileBatchStream(stamp("t", 5));
    EXPECT_TRUE(progress.batchFrontier().empty());

    progress.beginBatch("b2", stamp("hook", 3));
    // Same domain as the frontier: it stays at hook:3 and does not advance to 9.
    progress.reconcileBatchStream(stamp("hook", 9));
    EXPECT_EQ(progress.batchFrontier().at("hook"), stamp("hook", 3));
    EXPECT_EQ(progress.scope(), ProgressScope::assignment);

    // A stamp from another domain replaces the whole frontier. The batch name stays, but the scope
    // falls back to conversation, and t:5 is now what later batches and children are measured
    // against.
    progress.reconcileBatchStream(stamp("t", 5));
    EXPECT_EQ(progress.scope(), ProgressScope::conversation);
    EXPECT_EQ(progress.batch(), "b2");
    EXPECT_EQ(progress.batchFrontier(), (std::map<std::string, ProgressStamp>{{"t", stamp("t", 5)}}));
}

TEST(SubagentProgress, seedingKeepsTheFirstEntryOfAKey) {
    SubagentProgress progress = ledgerWithRunning({"a"});
    // Same key as the running child but different work and outcome: the key alone decides, and the
    // entry already held wins.
    const ProgressEntry knownAgain{key("a"), "other", Outcome::stopped, {}, false, {}, {}};
    const ProgressEntry first{key("b"), "w", Outcome::completed, {}, false, {}, {}};
    const ProgressEntry second{key("b"), "w", Outcome::unknown, {}, false, {}, {}};
    // The rule also holds within one call, so of the two entries for b the first is kept and
    // counted once.
    progress.seedRetained({knownAgain, first, second});
    EXPECT_EQ(children(progress), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(outcomeOf(progress, "a"), Outcome::running);
    EXPECT_EQ(outcomeOf(progress, "b"), Outcome::completed);
    expectCountsMatch(progress);
}

TEST(SubagentProgress, unconfirmingTouchesOnlyEntriesWithoutEvidence) {
    SubagentProgress progress = ledgerWithRunning({"run1", "run2", "done", "reaped"});
    progress.apply(fact("done", Kind::completed, stamp("hook", 10)));
    progress.apply(fact("reaped", Kind::reaped, stamp("reaper", 1)));

    progress.noteUnconfirmed(key("done"));
    // The reaper's stop is only provisional, yet it counts as evidence enough to stay stopped.
    progress.noteUnconfirmed(key("reaped"));
    // An unknown key is passed over and adds no entry, as the counts at the end confirm.
    progress.noteUnconfirmed(key("stranger"));
    progress.noteUnconfirmed(key("run1"));
    EXPECT_EQ(outcomeOf(progress, "done"), Outcome::completed);
    EXPECT_EQ(outcomeOf(progress, "reaped"), Outcome::stopped);
    EXPECT_EQ(outcomeOf(progress, "run1"), Outcome::unknown);
    EXPECT_EQ(outcomeOf(progress, "run2"), Outcome::running);

    // Does for each child still running what noteUnconfirmed does for one; here only run2 is left.
    progress.unconfirmRunning();
    EXPECT_EQ(outcomeOf(progress, "run2"), Outcome::unknown);
    EXPECT_EQ(outcomeOf(progress, "done"), Outcome::completed);
    // In the order running, completed, stopped, unknown: done, then reaped, then run1 and run2.
    EXPECT_EQ(progress.counts(), (ProgressCounts{0, 1, 1, 2}));
    expectCountsMatch(progress);
}

TEST(SubagentProgress, excludingChildrenCopiesWithoutThem) {
    SubagentProgress progress = ledgerWithRunning({"a", "b", "c"});
    // Gives the ledger a batch and a frontier of its own, so the checks below can see whether the
    // copy carries them over.
    progress.beginBatch("b2", stamp("hook", 9));
    EXPECT_EQ(progress.excludingChildren({"zzz"}), progress);

    const SubagentProgress before = progress;
    // Names that match no child are ignored; the others are left out of the returned copy while
    // the ledger itself stays as it was.
    const SubagentProgress without = progress.excludingChildren({"b", "zzz"});
    EXPECT_EQ(progress, before);
    EXPECT_EQ(children(without), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(without.batch(), "b2");
    EXPECT_EQ(without.batchFrontier(), before.batchFrontier());
    EXPECT_EQ(without.entry(key("c")), before.entry(key("c")));
    expectCountsMatch(without);
}

TEST(SubagentProgress, mergeOfTheSameBatchAppendsNewChildrenAndReplaysKnownOnes) {
    SubagentProgress mine = ledgerWithRunning({"a", "b"});
    // Starts as a copy, so both sides share the stamps hook:1 and hook:2 and differ only by the
    // two facts that follow.
    SubagentProgress theirs = mine;
    theirs.apply(fact("b", Kind::completed, stamp("hook", 7)));
    theirs.apply(fact("c", Kind::started, stamp("hook", 8)));

    SubagentProgress merged = mine;
    // Merging a ledger with its own equal brings no later stamp, so nothing may change.
    merged.merge(mine);
    EXPECT_EQ(merged, mine);

    merged.merge(theirs);
    EXPECT_EQ(children(merged), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(outcomeOf(merged, "b"), Outcome::completed);
    // A child unknown to this side is taken over as a whole entry and placed after the known ones.
    EXPECT_EQ(merged.entry(key("c")), theirs.entry(key("c")));
    expectCountsMatch(merged);

    SubagentProgress twice = merged;
    // The stamps are already recorded after the first merge, so a repeat has no effect. Merging
    // the same ledger again is harmless.
    twice.merge(theirs);
    EXPECT_EQ(twice, merged);
}

TEST(SubagentProgress, mergeOfAnotherBatchFollowsTheNewerFrontier) {
    // A: batch at D:5 knows x (newer stamps) and y; B: batch at D:7 knows x and z.
    SubagentProgress a(ProgressScope::assignment, "b0");
    // Frontiers decide between different batches: D:5 here against D:7 in the other ledger, both
    // in domain D and so comparable.
    a.beginBatch("b1", stamp("D", 5));
    a.apply(fact("x", Kind::started, stamp("D", 6), "w1", "b1"));
    a.apply(fact("y", Kind::started, stamp("D", 6), "w1", "b1"));
    SubagentProgress b(ProgressScope::assignment, "b0");
    b.beginBatch("b2", stamp("D", 7));
    b.apply(fact("x", Kind::started, stamp("D", 8), "w1", "b2"));
    b.apply(fact("z", Kind::started, stamp("D", 8), "w1", "b2"));
    // hook:3 exists on this side only. It is the evidence that has to survive when the other
    // side's batch wins.
    a.apply(fact("x", Kind::completed, stamp("hook", 3)));

    SubagentProgress behind = a;
    behind.merge(b);
    EXPECT_EQ(behind.batch(), "b2");
    EXPECT_EQ(behind.batchFrontier(), b.batchFrontier());
    // The batch at D:7 wins and its children are the ones kept, so y is dropped and z comes in.
    EXPECT_EQ(children(behind), (std::vector<std::string>{"x", "z"}));
    EXPECT_EQ(outcomeOf(behind, "x"), Outcome::completed);  // A's newer hook stamp replayed
    expectCountsMatch(behind);

    // The same pair merged the other way round: the newer batch stays, x gains the completion, and
    // y does not return.
    SubagentProgress ahead = b;
    ahead.merge(a);
    EXPECT_EQ(ahead.batch(), "b2");
    EXPECT_EQ(children(ahead), (std::vector<std::string>{"x", "z"}));
    EXPECT_EQ(outcomeOf(ahead, "x"), Outcome::completed);

    // Frontiers in different domains: an assignment ledger stays itself.
    SubagentProgress elsewhere(ProgressScope::assignment, "b0");
    elsewhere.beginBatch("b9", stamp("E", 1));
    SubagentProgress kept = a;
    // E:1 and D:5 have no order between them, so neither batch can be called newer.
    kept.merge(elsewhere);
    EXPECT_EQ(kept, a);

    // A conversation ledger without a frontier takes any other batch that has one.
    SubagentProgress conversation = ledgerWithRunning({"x"});
    conversation.merge(elsewhere);
    EXPECT_EQ(conversation.batch(), "b9");
    // The other ledger has no children, so the running x goes too: taking over a batch means
    // taking over its list.
    EXPECT_TRUE(conversation.entries().empty());
}

TEST(SubagentProgress, mergeReplacesStamplessEntriesAndReplaysTerminalDomains) {
    SubagentProgress mine(ProgressScope::conversation, "b1");
    // Nothing but a seeded guess, without stamps, so any stamped entry for the same child knows
    // more.
    mine.seedRetained({ProgressEntry{key("a"), "observed:a", Outcome::running, {}, false, {}, {}}});
    mine.apply(fact("b", Kind::started, stamp("D", 1)));

    SubagentProgress theirs(ProgressScope::conversation, "b1");
    // The only stamp is the reaper's, and still the whole entry is taken over with work, label and
    // provisional mark.
    const ProgressEntry stampedA{key("a"), "w7", Outcome::stopped, {{"reaper", stamp("reaper", 2)}}, true, "Agent", {}};
    // Overall unknown, yet domain D reported a stop: the stop is replayed in D.
    const ProgressEntry disputedB{key("b"),
                                  "w1",
                                  Outcome::unknown,
                                  {{"D", stamp("D", 2)}, {"T", stamp("T", 1)}},
                                  false,
                                  {},
                                  std::map<std::string, Outcome>{{"D", Outcome::stopped}, {"T", Outcome::completed}}};
    // Seeding puts the entries in as they are. It allows states to be set up directly that would
    // otherwise need a series of facts.
    theirs.seedRetained({stampedA, disputedB});

    mine.merge(theirs);
    EXPECT_EQ(mine.entry(key("a")), stampedA);
    // D:2 passes this side's D:1 and brings the stop; T:1 is the first stamp of its domain and
    // brings the completion. The two disagree, which gives unknown again. Carrying over just the
    // overall outcome would lose who reported what.
    EXPECT_EQ(mine.entry(key("b"))->terminalByDomain,
              (std::map<std::string, Outcome>{{"D", Outcome::stopped}, {"T", Outcome::completed}}));
    EXPECT_EQ(outcomeOf(mine, "b"), Outcome::unknown);
    expectCountsMatch(mine);
}

TEST(SubagentProgress, storedFormKeepsScopeBatchFrontierAndEntriesInOrder) {
    // Covers the extremes of the format: the highest 64-bit sequence, an empty provider, a stamp
    // with and without a time, and optional members present in one entry and absent in the other.
    const JSON stored = JSON::parse(R"({
      "scope": "assignment", "batch": "b2",
      "entries": [
        {"key": {"provider": "claude", "child": "z", "birth": "z-birth"}, "work": "w1", "outcome": "stopped",
         "lastByDomain": {"reaper": {"domain": "reaper", "sequence": 3, "id": "w1:3"}}, "reaperProvisional": true,
         "typeLabel": "Explore"},
        {"key": {"provider": "", "child": "a", "birth": "a-birth"}, "work": "w2", "outcome": "unknown",
         "lastByDomain": {"D": {"domain": "D", "sequence": 18446744073709551615, "id": "x",
                                "occurredAt": "2025-03-01T09:15:02Z"}},
         "reaperProvisional": false, "terminalByDomain": {"D": "completed", "T": "stopped"}}
      ],
      "batchFrontier": {"D": {"domain": "D", "sequence": 7, "id": "turn"}}
    })");
    const auto progress = SubagentProgress::fromJSON(stored);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->scope(), ProgressScope::assignment);
    EXPECT_EQ(progress->batch(), "b2");
    // z stands before a, so the entries are kept in stored order and not sorted by name.
    EXPECT_EQ(children(*progress), (std::vector<std::string>{"z", "a"}));
    EXPECT_EQ(progress->entries()[1].lastByDomain.at("D").sequence, UINT64_MAX);
    EXPECT_EQ(progress->entries()[1].lastByDomain.at("D").occurredAt, ISO8601::parse("2025-03-01T09:15:02Z"));
    EXPECT_EQ(progress->entries()[0].typeLabel, "Explore");
    EXPECT_EQ(progress->entry(ProgressChildKey{"", "a", "a-birth"}), progress->entries()[1]);
    // The stored form holds no counts; they are worked out from the entries while reading.
    EXPECT_EQ(progress->counts(), (ProgressCounts{0, 0, 1, 1}));
    // Writing must give back the same document, which also shows that absent optional members stay
    // absent.
    EXPECT_EQ(progress->toJSON(), stored);
}

TEST(SubagentProgress, storedFormOfANewLedgerAndForgivingReading) {
    const SubagentProgress fresh(ProgressScope::conversation, "conversation");
    // A new ledger writes its empty list and empty frontier out in full, although reading can do
    // without the frontier.
    EXPECT_EQ(fresh.toJSON(), JSON::parse(R"({"scope": "conversation", "batch": "conversation", "entries": [],
                                              "batchFrontier": {}})"));

    // Tolerated here: an empty batch, an unknown key, a null label and no frontier at all. Two
    // entries with the same key are no error either.
    const auto duplicated = SubagentProgress::fromJSON(JSON::parse(R"({
      "scope": "conversation", "batch": "", "later": 1,
      "entries": [
        {"key": {"provider": "p", "child": "a", "birth": "b"}, "work": "first", "outcome": "running",
         "lastByDomain": {}, "reaperProvisional": false, "typeLabel": null},
        {"key": {"provider": "p", "child": "a", "birth": "b"}, "work": "second", "outcome": "completed",
         "lastByDomain": {}, "reaperProvisional": false}
      ]})"));
    ASSERT_TRUE(duplicated);
    EXPECT_TRUE(duplicated->batchFrontier().empty());
    ASSERT_EQ(duplicated->entries().size(), 1u);
    // The first of the two wins, as with seeding, and the dropped one is not counted.
    EXPECT_EQ(duplicated->entries()[0].work, "first");
    EXPECT_FALSE(duplicated->entries()[0].typeLabel);
    EXPECT_EQ(duplicated->counts(), (ProgressCounts{1, 0, 0, 0}));
}

TEST(SubagentProgress, readingFailsOnMissingKeysUnknownNamesAndWrongTypes) {
    // The cases below cut pieces out of this text by exact match, so its spacing and punctuation
    // are part of what they rely on.
    const std::string entry = R"({"key": {"provider": "p", "child": "a", "birth": "b"}, "work": "w", )"
                              R"("outcome": "running", )"
                              R"("lastByDomain": {"D": {"domain": "D", "sequence": 1, "id": "i"}}, )"
                              R"("reaperProvisional": false})";
    // The second argument stands in for the scope member, so a case can give a wrong scope or
    // none.
    const auto ledger = [&](const std::string& entryText, const std::string& rest = R"("scope": "conversation")") {
        return JSON::parse("{" + rest + R"(, "batch": "b", "entries": [)" + entryText + "]}");
    };
    // The unedited text has to be readable, otherwise the failures below would prove nothing about
    // the edits.
    ASSERT_TRUE(SubagentProgress::fromJSON(ledger(entry)));

    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = entry;
        const auto found = text.find(from);
        // A pattern that no longer matches would leave the text valid and the case without
        // meaning, so a miss is reported here.
        EXPECT_NE(found, std::string::npos) << from;
        if (found != std::string::npos) text.replace(found, from.size(), to);
        return ledger(text);
    };
    const struct {
        const char* name;
        JSON stored;
    } cases[] = {
        {"unknown scope", ledger(entry, R"("scope": "session")")},
        {"no scope", ledger(entry, R"("other": 1)")},
        {"unknown outcome", replaced(R"("running")", R"("finished")")},
        {"no reaperProvisional", replaced(R"(, "reaperProvisional": false)", "")},
        {"no lastByDomain", replaced(R"("lastByDomain": {"D": {"domain": "D", "sequence": 1, "id": "i"}}, )", "")},
        {"stamp without id", replaced(R"(, "id": "i")", "")},
        {"sequence as text", replaced(R"("sequence": 1)", R"("sequence": "1")")},
        {"negative sequence", replaced(R"("sequence": 1)", R"("sequence": -1)")},
        {"key without birth", replaced(R"(, "birth": "b")", "")},
        {"unknown terminal outcome",
         replaced(R"("reaperProvisional": false)", R"("reaperProvisional": false, "terminalByDomain": {"D": "done"})")},
        {"entry not an object", ledger("[]")},
    };
    // One bad member deep inside one entry fails the whole ledger; the entry is not skipped.
    for (const auto& c : cases) EXPECT_FALSE(SubagentProgress::fromJSON(c.stored)) << c.name;
    // The list of entries is required, and in the next line an object in its place is refused as
    // well.
    EXPECT_FALSE(SubagentProgress::fromJSON(JSON::parse(R"({"scope": "conversation", "batch": "b"})")));
    EXPECT_FALSE(SubagentProgress::fromJSON(JSON::parse(R"({"scope": "conversation", "batch": "b", "entries": {}})")));
}

TEST(SubagentProgress, factAndCountsHaveStoredFormsOfTheirOwn) {
    // at(0) is the base time itself, and the stamp helper makes the id reaper#2; both appear in
    // the text below.
    const ProgressFact full = fact("a", Kind::reaped, stamp("reaper", 2, at(0)), "w1", "b1", "Explore");
    const JSON storedFact = JSON::parse(R"({"key": {"provider": "claude", "child": "a", "birth": "a-birth"},
        "batch": "b1", "work": "w1", "kind": "reaped",
        "stamp": {"domain": "reaper", "sequence": 2, "id": "reaper#2", "occurredAt": "2025-03-01T09:15:00Z"},
        "typeLabel": "Explore"})");
    EXPECT_EQ(full.toJSON(), storedFact);
    EXPECT_EQ(ProgressFact::fromJSON(storedFact), full);

    JSON unknownKind = storedFact;
    unknownKind["kind"] = "vanished";
    EXPECT_FALSE(ProgressFact::fromJSON(unknownKind));
    JSON noBatch = storedFact;
    // The batch may be empty elsewhere, but its key has to be present for a fact to be read.
    noBatch.erase("batch");
    EXPECT_FALSE(ProgressFact::fromJSON(noBatch));
    JSON noLabel = storedFact;
    // The label is the optional member: without it the fact is still read and simply has none.
    noLabel.erase("typeLabel");
    EXPECT_EQ(ProgressFact::fromJSON(noLabel)->typeLabel, std::nullopt);

    const ProgressCounts counts{3, 2, 1, 4};
    // 3 + 2 + 1 + 4 = 10. The total is computed and does not appear in the stored form.
    EXPECT_EQ(counts.total(), 10);
    const JSON storedCounts = JSON::parse(R"({"running": 3, "completed": 2, "stopped": 1, "unknown": 4})");
    EXPECT_EQ(counts.toJSON(), storedCounts);
    EXPECT_EQ(ProgressCounts::fromJSON(storedCounts), counts);
    // A missing counter is refused and not read as zero.
    EXPECT_FALSE(ProgressCounts::fromJSON(JSON::parse(R"({"running": 3, "completed": 2, "stopped": 1})")));
}
