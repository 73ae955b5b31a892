/*
 * Exercises the step that turns the result of a usage ask into a new book, a verdict and what to
 * do next. No program is started: each test builds a landing by hand, lands it on a book for a
 * fixed candidate and time, and inspects the returned outcome. The generation passed in has to
 * equal the book's for the landing to count, so all tests but the last pass the book's own.
 */
#include "Torvel/Usage/UsageAskLanding.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using Landing = UsageAskLanding;
using Next = UsageAskLanding::Next;
using Verdict = UsageAskPolicy::Verdict;
using Failure = UsageAskOutcome::Failure;

// Time is an argument of landing, so hour-long holds are tested by adding seconds to this fixed
// point instead of waiting.
const TimePoint t0 = timePointFromSecondsSince1970(1'800'000'000);

// The folder, here /h/.claude, is the key under which the book's history is looked up; refusals
// are looked up by folder and account together.
UsageAskPolicy::Candidate claudePick() { return {UsageAskPolicy::Kind::claude, "/h/.claude", "u-1", {}, {}}; }
UsageAskPolicy::Candidate codexPick() {
    return {UsageAskPolicy::Kind::codex, "/h/.codex2", "codex-account:acct-1", {}, {}};
}

// The executable is the program that gave the outcome, which the breaker rows compare with the one
// already recorded; nullopt stands for none known.
Landing claude(UsageAskOutcome outcome, std::optional<std::string> executable = "/bin/claude") {
    return Landing::ofClaude({outcome, std::move(executable)});
}

TEST(UsageAskLanding, claudeOutcomesRecordTheirVerdictAndMoveTheBreaker) {
    // breakerBefore and breakerAfter are the executable recorded in the breaker around the
    // landing, with nullopt for no record. failures is the count expected in the folder's history
    // and is not looked at for a cancelled row.
    struct Case {
        const char* name;
        Landing landing;
        std::optional<std::string> breakerBefore;
        std::optional<Verdict> verdict;
        std::int64_t failures;
        std::optional<std::string> breakerAfter;
        Next next;
    };
    // Each row lands on a book without history, so one failed ask gives a count of 1 and a fresh
    // one 0. For the breaker, a record of /old/claude is gone after a fresh answer from
    // /new/claude, but stays after /old/claude itself wrote nothing.
    const std::vector<Case> cases{
        {"fresh", claude(UsageAskOutcome::of(UsageAskOutcome::Kind::fresh)), std::nullopt, Verdict::fresh, 0, std::nullopt, Next::forcedRefresh},
        {"not written", claude(UsageAskOutcome::of(UsageAskOutcome::Kind::notWritten)), std::nullopt, Verdict::retry, 1, std::nullopt,
         Next::forcedRefresh},
        {"timeout", claude(UsageAskOutcome::failedWith(Failure::timeout)), std::nullopt, Verdict::retry, 1, std::nullopt,
         Next::forcedRefresh},
        {"model turn opens the breaker", claude(UsageAskOutcome::of(UsageAskOutcome::Kind::notUsage), std::nullopt), std::nullopt,
         Verdict::retry, 1, "", Next::forcedRefresh},
        {"another program closes it", claude(UsageAskOutcome::of(UsageAskOutcome::Kind::fresh), "/new/claude"), "/old/claude", Verdict::fresh,
         0, std::nullopt, Next::forcedRefresh},
        {"the same program keeps it", claude(UsageAskOutcome::of(UsageAskOutcome::Kind::notWritten), "/old/claude"), "/old/claude",
         Verdict::retry, 1, "/old/claude", Next::forcedRefresh},
        {"cancelled", claude(UsageAskOutcome::of(UsageAskOutcome::Kind::cancelled), std::nullopt), std::nullopt, Verdict::cancelled, 0,
         std::nullopt, Next::nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsageAskBook book = UsageAskBook::fresh();
        book.breakerExecutable = c.breakerBefore;
        // 4,000 seconds is beyond the 3,600 a breaker check holds, so these rows land after the
        // hold has lapsed while the record is still there.
        if (c.breakerBefore) book.breakerCheckedAt = addingSeconds(t0, -4'000);
        const Landing::Outcome outcome = Landing::land(c.landing, claudePick(), t0, book.generation, book, t0);
        EXPECT_EQ(outcome.verdict, c.verdict);
        EXPECT_EQ(outcome.book.breakerExecutable, c.breakerAfter);
        EXPECT_EQ(outcome.next, c.next);
        const auto history = outcome.book.history.find("/h/.claude");
        // A cancelled ask must leave no history entry, or it would count as an attempt; for the
        // others the entry has to exist before it is dereferenced.
        if (c.verdict == Verdict::cancelled) {
            EXPECT_EQ(history, outcome.book.history.end());
        } else {
            ASSERT_NE(history, outcome.book.history.end());
            EXPECT_EQ(history->second.failures, c.failures);
            EXPECT_EQ(history->second.lastAskedAt, t0);
        }
    }
}

TEST(UsageAskLanding, codexFailuresRestLongerForWhatWillNotChangeSoon) {
    using F = CodexUsageAskResult::Failure;
    // Unsupported, refused and foreign get the long rest, the other five the ordinary retry.
    const std::vector<std::pair<F, Verdict>> table{
        {F::unavailable, Verdict::retry},      {F::launch, Verdict::retry},
        {F::timeout, Verdict::retry},          {F::disconnected, Verdict::retry},
        {F::unsupported, Verdict::retryMuchLater}, {F::refused, Verdict::retryMuchLater},
        {F::malformed, Verdict::retry},        {F::foreign, Verdict::retryMuchLater},
    };
    for (const auto& [failure, verdict] : table) {
        SCOPED_TRACE(std::string(rawValue(failure)));
        UsageAskBook book = UsageAskBook::fresh();
        const auto outcome = Landing::land(Landing::ofCodex(CodexUsageAskResult::failedWith(failure)), codexPick(), t0,
                                           book.generation, book, t0);
        EXPECT_EQ(outcome.verdict, verdict);
        // at() throws when nothing was recorded, so a missing history entry fails the test too.
        // longBackoff has to agree with the verdict: true for refused, false for timeout.
        EXPECT_EQ(outcome.book.history.at("/h/.codex2").longBackoff, verdict == Verdict::retryMuchLater);
        // A failed Codex ask moves on to the next candidate, whereas a failed Claude ask in the
        // table above still forces a refresh.
        EXPECT_EQ(outcome.next, Next::askNext);
    }
}

TEST(UsageAskLanding, aCodexReadingIsKeptOnlyWhenItNamesTheHomesAccount) {
    RateWindows windows;
    windows.fiveHour = RateWindow{42, addingSeconds(t0, 600), 300};
    // The three landings below start from this same fresh book, so the reread that the first one
    // leaves owed does not show in the second.
    UsageAskBook book = UsageAskBook::fresh();

    // The answer's acct-1 agrees with the candidate's codex-account:acct-1, so the reading is
    // stored and carries the prefixed form as its hint.
    const auto own = Landing::land(Landing::ofCodex(CodexUsageAskResult::reading(windows, "plus", "acct-1", t0)),
                                   codexPick(), t0, book.generation, book, t0);
    EXPECT_EQ(own.verdict, Verdict::fresh);
    EXPECT_EQ(own.memo, Landing::MemoChange::store);
    ASSERT_TRUE(own.reading);
    EXPECT_EQ(own.reading->accountHint, "codex-account:acct-1");
    EXPECT_EQ(own.reading->windows, windows);
    EXPECT_TRUE(own.book.codexRereadOwed);
    EXPECT_EQ(own.next, Next::forcedRefresh);

    // Only the account differs from the landing above: acct-9 is not the candidate's acct-1, so
    // the memo is forgotten and the folder rests for long.
    const auto foreign = Landing::land(Landing::ofCodex(CodexUsageAskResult::reading(windows, "plus", "acct-9", t0)),
                                       codexPick(), t0, book.generation, book, t0);
    EXPECT_EQ(foreign.verdict, Verdict::retryMuchLater);
    EXPECT_EQ(foreign.memo, Landing::MemoChange::forget);
    EXPECT_FALSE(foreign.book.codexRereadOwed) << "owed only once the forget removed an entry";
    EXPECT_EQ(foreign.log, std::string(Landing::foreignAnswerLog));
    EXPECT_EQ(foreign.next, Next::askNext);

    const auto cancelled =
        Landing::land(Landing::ofCodex(CodexUsageAskResult::cancelled()), codexPick(), t0, book.generation, book, t0);
    EXPECT_EQ(cancelled.book, book);
    EXPECT_EQ(cancelled.next, Next::nothing);
}

TEST(UsageAskLanding, refusalsAndTheHeldBreakerLastAnHour) {
    UsageAskBook book = UsageAskBook::fresh();
    const auto refused = Landing::land(Landing::notAskable(), claudePick(), t0, book.generation, book, t0);
    EXPECT_EQ(refused.next, Next::askNext);
    EXPECT_FALSE(refused.verdict);
    const UsageAskBook& after = refused.book;
    // The hold is half open: 3,599 seconds after the refusal it still stands, at 3,600 it is over.
    EXPECT_TRUE(after.isRefused("/h/.claude", "u-1", addingSeconds(t0, 3'599)));
    EXPECT_FALSE(after.isRefused("/h/.claude", "u-1", addingSeconds(t0, 3'600)));
    EXPECT_FALSE(after.isRefused("/h/.claude", "u-2", t0)) << "a refusal belongs to the folder's account";
    EXPECT_FALSE(after.isRefused("/h/.claude", "u-1", addingSeconds(t0, -1))) << "a refusal dated later holds nothing";

    book.breakerExecutable = "";
    // Checked exactly 3,600 seconds ago, the breaker no longer holds at t0. Landing breakerHeld
    // then dates the check anew, so it holds until just short of another hour, though not for a
    // clock set back before t0.
    book.breakerCheckedAt = addingSeconds(t0, -3'600);
    EXPECT_FALSE(book.claudeCircuitBroken(t0));
    const auto held = Landing::land(Landing::breakerHeld(), claudePick(), t0, book.generation, book, t0);
    EXPECT_TRUE(held.book.claudeCircuitBroken(addingSeconds(t0, 3'599)));
    EXPECT_FALSE(held.book.claudeCircuitBroken(addingSeconds(t0, -1)));
}

TEST(UsageAskLanding, anAnswerOfAnotherGenerationIsDroppedWhole) {
    UsageAskBook book = UsageAskBook::fresh();
    // The previous test shows that notAskable and breakerHeld alter a book of the same generation,
    // so an unchanged book here is due to the generation alone.
    for (const Landing& landing : {claude(UsageAskOutcome::of(UsageAskOutcome::Kind::notUsage)), Landing::notAskable(), Landing::breakerHeld()}) {
        const auto outcome = Landing::land(landing, claudePick(), t0, "an earlier run", book, t0);
        EXPECT_EQ(outcome.book, book);
        EXPECT_EQ(outcome.next, Next::nothing);
        EXPECT_FALSE(outcome.verdict);
    }
}

} // namespace
} // namespace torvel
