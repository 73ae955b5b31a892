/*
 * Checks the ledger that decides when a card needing the user starts an action, and that each
 * occasion, named by a token, does so at most once. observe takes the current cards and returns
 * the keys with waiting tokens; confirm then settles those as notified, pending or held, and
 * takePending settles the pending ones after a run ends. The ledger carries state between calls,
 * so the order of calls in each test is part of what it checks. Most tests first observe a calm
 * card, so that its later need counts as a change.
 */
#include "TorvelCore/NeedsYouShortcut/NeedsYouCard.h"
#include "TorvelCore/NeedsYouShortcut/NeedsYouShortcutLedger.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace torvel;

namespace {

using State = NeedsYouShortcutLedger::State;
using Keys = std::set<std::string>;
using List = std::vector<std::string>;

// With neither prompts nor a seal, the card gets only a bare token made from its key.
NeedsYouCard needing(std::string key, List promptIds = {}, std::optional<TimePoint> seal = std::nullopt) {
    return NeedsYouCard{std::move(key), true, std::move(promptIds), seal};
}

NeedsYouCard calm(std::string key) { return NeedsYouCard{std::move(key), false, {}, std::nullopt}; }

// A whole number of seconds, so its token ends in ".0"; the tests below spell that token out.
const TimePoint sealTime = timePointFromSecondsSince1970(1'738'314'300);

} // namespace

TEST(NeedsYouShortcut, cardTokensNameItsOccasions) {
    struct Case { const char* name; NeedsYouCard card; List tokens; };
    // Prompt ids win over a seal, a seal wins over the bare fallback, and only one kind is used
    // per card. The seal is written in seconds with at least one decimal: adding 0.25 turns
    // 1738314300.0 into 1738314300.25.
    const Case cases[] = {
        {"prompts first", needing("s1", {"conn:1", "witness:s1"}, sealTime), {"conn:1", "witness:s1"}},
        {"bare", needing("s1"), {"bare:s1"}},
        {"whole-second seal", needing("s1", {}, sealTime), {"failure:1738314300.0"}},
        {"fractional seal", needing("s1", {}, addingSeconds(sealTime, 0.25)), {"failure:1738314300.25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.card.tokens(), c.tokens);
    }
}

TEST(NeedsYouShortcut, seedingHoldsEveryOccasionForGood) {
    NeedsYouShortcutLedger ledger;
    const std::vector<NeedsYouCard> restored = {needing("a", {"conn:1"}), needing("b", {}, sealTime), calm("c")};
    // The second argument marks a seeding pass: what is already open is recorded as held and
    // reported to nobody.
    EXPECT_EQ(ledger.observe(restored, true), Keys{});
    EXPECT_EQ(ledger.state("conn:1"), State::held);
    EXPECT_EQ(ledger.observe(restored, false), Keys{});
    // Even an allowed confirm with no run in flight gets nothing, because it settles waiting
    // tokens and these are held.
    EXPECT_EQ(ledger.confirm({"a", "b"}, restored, true, false), List{});
}

TEST(NeedsYouShortcut, eachPromptStartsTheActionOnce) {
    NeedsYouShortcutLedger ledger;
    ledger.observe({calm("s1")}, false);

    const std::vector<NeedsYouCard> asking = {needing("s1", {"conn:1"})};
    EXPECT_EQ(ledger.observe(asking, false), Keys{"s1"});
    EXPECT_EQ(ledger.observe(asking, false), Keys{"s1"}) << "still waiting until confirmed";
    // The last two arguments are whether the action is allowed and whether a run is in flight.
    // Only this call moves conn:1 from waiting to notified; observe alone can be repeated without
    // using up the occasion.
    EXPECT_EQ(ledger.confirm({"s1"}, asking, true, false), List{"s1"});
    EXPECT_EQ(ledger.state("conn:1"), State::notified);
    EXPECT_EQ(ledger.confirm({"s1"}, asking, true, false), List{});
    EXPECT_EQ(ledger.observe(asking, false), Keys{});

    // A second ask while the card already needs the user is the same occasion.
    EXPECT_EQ(ledger.observe({needing("s1", {"conn:1", "conn:2"})}, false), Keys{});
    EXPECT_EQ(ledger.state("conn:2"), State::held);

    // Needing the user again: an ask still open is not news, a new one is.
    ledger.observe({calm("s1")}, false);
    // conn:1 kept its notified state through the calm pass, so its return starts nothing.
    EXPECT_EQ(ledger.observe(asking, false), Keys{});
    ledger.observe({calm("s1")}, false);
    // One new token is enough to report the card, even beside conn:1, which was notified before.
    EXPECT_EQ(ledger.observe({needing("s1", {"conn:1", "conn:3"})}, false), Keys{"s1"});
}

TEST(NeedsYouShortcut, syntheticOccasionsEndWithTheNeedsYouState) {
    NeedsYouShortcutLedger ledger;
    ledger.observe({calm("s1"), calm("s2")}, false);

    EXPECT_EQ(ledger.observe({needing("s1"), calm("s2")}, false), Keys{}) << "a bare card never runs the action";
    EXPECT_EQ(ledger.state("bare:s1"), State::held);

    // s1 turning calm ends its bare occasion, so the token is removed and not merely left held.
    EXPECT_EQ(ledger.observe({calm("s1"), needing("s2", {"witness:s2", "conn:9"})}, false), Keys{"s2"});
    EXPECT_EQ(ledger.state("bare:s1"), std::nullopt);

    ledger.confirm({"s2"}, {needing("s2", {"witness:s2", "conn:9"})}, true, false);
    // Turning calm forgets the witness token but keeps conn:9 as notified. The same witness token
    // can therefore start the action again below, while an already notified prompt id cannot.
    ledger.observe({calm("s2")}, false);
    EXPECT_EQ(ledger.state("witness:s2"), std::nullopt);
    EXPECT_EQ(ledger.state("conn:9"), State::notified);
    EXPECT_EQ(ledger.observe({needing("s2", {"witness:s2"})}, false), Keys{"s2"}) << "a forgotten token is new";
}

TEST(NeedsYouShortcut, failureSealCountsOnlyForACardSeenBefore) {
    NeedsYouShortcutLedger ledger;
    // The first sight of a card that already carries a seal says nothing about when the failure
    // happened relative to the ledger, so its token is held at once.
    EXPECT_EQ(ledger.observe({needing("fresh", {}, sealTime)}, false), Keys{});
    EXPECT_EQ(ledger.state("failure:1738314300.0"), State::held);

    ledger.observe({calm("known")}, false);
    const TimePoint later = addingSeconds(sealTime, 60);
    // The calm pass made this card known, so the seal 60 seconds later, failure:1738314360.0,
    // waits to be confirmed.
    EXPECT_EQ(ledger.observe({needing("known", {}, later)}, false), Keys{"known"});
}

TEST(NeedsYouShortcut, confirmSettlesWaitingTokensByRunState) {
    struct Case { const char* name; bool allowed; bool runInFlight; List runNow; State state; };
    // Permission is looked at before the run in flight: when both apply, as in the last row, the
    // tokens are held and not left pending for later.
    const Case cases[] = {
        {"allowed, idle", true, false, {"a", "b"}, State::notified},
        {"run in flight", true, true, {}, State::pending},
        {"not allowed", false, false, {}, State::held},
        {"not allowed wins over in flight", false, true, {}, State::held},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NeedsYouShortcutLedger ledger;
        ledger.observe({calm("b"), calm("a")}, false);
        // Cards are given as b, a while the expected run list is a, b, so the result does not
        // follow the order of the cards.
        const std::vector<NeedsYouCard> cards = {needing("b", {"conn:2"}), needing("a", {"conn:1"})};
        ASSERT_EQ(ledger.observe(cards, false), (Keys{"a", "b"}));
        EXPECT_EQ(ledger.confirm({"a", "b"}, cards, c.allowed, c.runInFlight), c.runNow);
        EXPECT_EQ(ledger.state("conn:1"), c.state);
        EXPECT_EQ(ledger.state("conn:2"), c.state);
    }
}

TEST(NeedsYouShortcut, confirmDropsOccasionsThatAreGone) {
    NeedsYouShortcutLedger ledger;
    ledger.observe({calm("a"), calm("b")}, false);
    ledger.observe({needing("a", {"conn:1"}), needing("b", {"conn:2", "conn:3"})}, false);

    // Between observe and confirm, a has turned calm and b has lost conn:2. Confirm works from
    // these newer cards: it deletes conn:1 and conn:2, and b still runs because conn:3 is open.
    const std::vector<NeedsYouCard> now = {calm("a"), needing("b", {"conn:3"})};
    EXPECT_EQ(ledger.confirm({"a", "b"}, now, true, false), List{"b"});
    EXPECT_EQ(ledger.state("conn:1"), std::nullopt);
    EXPECT_EQ(ledger.state("conn:2"), std::nullopt);
    EXPECT_EQ(ledger.state("conn:3"), State::notified);
}

TEST(NeedsYouShortcut, pendingOccasionsRunAfterTheRunInFlight) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        NeedsYouShortcutLedger ledger;
        ledger.observe({calm("b"), calm("a"), calm("gone")}, false);
        const std::vector<NeedsYouCard> cards = {needing("b", {"conn:2", "conn:3"}), needing("a", {"conn:1"}),
                                                 needing("gone", {"conn:9"})};
        ledger.observe(cards, false);
        // A run is in flight, so nothing may start now and all four tokens become pending.
        ASSERT_EQ(ledger.confirm({"a", "b", "gone"}, cards, true, true), List{});

        const std::vector<NeedsYouCard> after = {needing("b", {"conn:2", "conn:3"}), needing("a", {"conn:1"}),
                                                 calm("gone")};
        // Pending tokens are checked against the cards as they are now. b is listed once despite
        // its two tokens, and "gone" is dropped because it no longer needs the user.
        EXPECT_EQ(ledger.takePending(after, allowed), allowed ? (List{"a", "b"}) : List{});
        const State settled = allowed ? State::notified : State::held;
        EXPECT_EQ(ledger.state("conn:1"), settled);
        EXPECT_EQ(ledger.state("conn:3"), settled);
        EXPECT_EQ(ledger.state("conn:9"), std::nullopt);
        // The first call settled or removed every pending token, so a second finds none, even with
        // permission.
        EXPECT_EQ(ledger.takePending(after, true), List{});
    }
}

TEST(NeedsYouShortcut, standingMarksHoldNewOccasions) {
    NeedsYouShortcutLedger ledger;
    ledger.observe({calm("once"), calm("until")}, false);
    // This mark lasts for one observe; the other one stays through calm passes until its card has
    // needed the user.
    ledger.markStanding("once");
    ledger.markStandingUntilNeedsYou("until");

    // The one-shot mark is spent by this observe even though its card does not need the user.
    EXPECT_EQ(ledger.observe({calm("once"), calm("until")}, false), Keys{});
    // "once" is free again, so conn:1 waits. "until" is calm here as well and keeps its mark, as
    // the next observe shows.
    EXPECT_EQ(ledger.observe({needing("once", {"conn:1"}), calm("until")}, false), Keys{"once"});

    EXPECT_EQ(ledger.observe({needing("until", {"conn:2"})}, false), Keys{});
    EXPECT_EQ(ledger.state("conn:2"), State::held);
    ledger.observe({calm("until")}, false);
    EXPECT_EQ(ledger.observe({needing("until", {"conn:3"})}, false), Keys{"until"}) << "mark lifted by needs-you";

    NeedsYouShortcutLedger cleared;
    cleared.observe({calm("c")}, false);
    cleared.markStanding("c");
    cleared.markStandingUntilNeedsYou("c");
    // Lifts only the until-needs-you mark. The one-shot mark still applies to the next observe,
    // which holds conn:4.
    cleared.clearStanding("c");
    EXPECT_EQ(cleared.observe({needing("c", {"conn:4"})}, false), Keys{}) << "the one-shot mark survives";
}

TEST(NeedsYouShortcut, aliasCarriesTheOlderOccasionsState) {
    NeedsYouShortcutLedger ledger;
    ledger.observe({calm("s1"), calm("s2")}, false);
    ledger.observe({needing("s1", {"conn:1"})}, false);
    ledger.confirm({"s1"}, {needing("s1", {"conn:1"})}, true, false);
    ledger.observe({calm("s1")}, false);

    // The first argument is the new token and the second the older one whose state it takes over.
    // An alias can be set before the new token has been observed.
    ledger.alias("claudechat-store:x", "missing");
    ledger.alias("claudechat-store:x", "conn:1");  // replaces the earlier alias
    ledger.alias("conn:5", "never-seen");
    // The store token inherits notified from conn:1, so s1 is not reported. conn:5 points at a
    // token the ledger does not hold and is treated as new, so s2 is.
    EXPECT_EQ(ledger.observe({needing("s1", {"claudechat-store:x"}), needing("s2", {"conn:5"})}, false), Keys{"s2"});
    EXPECT_EQ(ledger.state("claudechat-store:x"), State::notified);
    EXPECT_EQ(ledger.state("conn:5"), State::waiting) << "an alias to an unknown token is new";
}

TEST(NeedsYouShortcut, trimmingSparesTheOpenOccasions) {
    NeedsYouShortcutLedger ledger;
    std::vector<NeedsYouCard> old;
    for (int i = 0; i < 250; ++i) old.push_back(needing("old" + std::to_string(i), {"old:" + std::to_string(i)}));
    // Seeding records one held token per card, in the order old:0 to old:249.
    ledger.observe(old, true);
    ASSERT_EQ(ledger.count(), 250u);

    std::vector<NeedsYouCard> now;
    // Copies each card, so old keeps its needsYou flags. The copies still list their prompt ids,
    // yet being calm they no longer count as open.
    for (NeedsYouCard card : old) {
        card.needsYou = false;
        now.push_back(card);
    }
    for (int i = 0; i < 50; ++i) now.push_back(needing("open" + std::to_string(i), {"open:" + std::to_string(i)}));
    ledger.observe(now, false);
    // 250 old and 50 open tokens make 300. Dropping old:0 to old:43, the 44 recorded first, leaves
    // 206 + 50 = 256, which is where the two checks below put the edge.
    EXPECT_EQ(ledger.count(), NeedsYouShortcutLedger::capacity);
    EXPECT_EQ(ledger.state("old:43"), std::nullopt);
    EXPECT_EQ(ledger.state("old:44"), State::held);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(ledger.state("open:" + std::to_string(i)).has_value()) << i;

    // Open occasions are never trimmed, so the ledger may stay above capacity.
    std::vector<NeedsYouCard> crowd;
    for (int i = 0; i < 300; ++i) crowd.push_back(needing("c" + std::to_string(i), {"c:" + std::to_string(i)}));
    NeedsYouShortcutLedger full;
    full.observe(crowd, true);
    EXPECT_EQ(full.count(), 300u);
}
