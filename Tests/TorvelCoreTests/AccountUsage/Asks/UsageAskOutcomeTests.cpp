/*
 * Checks how the exit status, output and identity file of a usage ask become one outcome, and what
 * that outcome means for later asks. The result object is judged first; only a proper usage result
 * leads on to the identity file, whose accounts and cache time decide between fresh, not written
 * and mismatched. Fixed times and built JSON texts keep the results independent of the clock.
 */
#include "TorvelCore/AccountUsage/Asks/UsageAskOutcome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace torvel {
namespace {

using namespace std::chrono_literals;
using Kind = UsageAskOutcome::Kind;
using Failure = UsageAskOutcome::Failure;

const TimePoint askStart = TimePoint{} + 1'782'993'600s;
// The five seconds between start and now stand for the run, and keep the two limits of the time
// window apart.
const TimePoint now = askStart + 5s;
// Meets every condition on the output, so the identity cases can reuse it and let only the file
// vary.
const std::string usageResult =
    R"({"type":"result","is_error":false,"num_turns":0,"total_cost_usd":0,"local_command":"usage"})";

// The two accounts are separate arguments, so a signed-in account can be paired with another's
// cache; the time is written as whole milliseconds since the epoch.
std::string identityFile(const std::string& account, const std::string& cachedAccount, TimePoint fetchedAt) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(fetchedAt.time_since_epoch()).count();
    return R"({"oauthAccount":{"emailAddress":"dev@corp.com","accountUuid":")" + account +
           R"("},"cachedUsageUtilization":{"accountUuid":")" + cachedAccount + R"(","fetchedAtMs":)" +
           std::to_string(ms) + R"(,"utilization":{"seven_day":{"utilization":12,"resets_at":"2026-07-09T00:00:00Z"}}}})";
}

// An empty identity means no file at all, which is distinct from a file with unreadable text.
UsageAskOutcome judged(std::int32_t exit, const std::string& output, const std::optional<std::string>& identity) {
    return UsageAskOutcome::judge(exit, bytesOf(output), identity ? std::optional(bytesOf(*identity)) : std::nullopt,
                                  askStart, now);
}

TEST(UsageAskOutcome, judgesTheResultObjectBeforeTheIdentityFile) {
    // This file would pass on its own, so every outcome other than fresh comes from the exit
    // status or the output.
    const std::string fresh = identityFile("acc-1", "acc-1", now);
    const struct {
        const char* name;
        // With a non-zero exit, signs of model use are looked for first: 3 turns or a cost of 0.01
        // give notUsage, while 0 turns give the exit failure.
        std::int32_t exit;
        // The object may span the whole output or stand on the last line that is not blank.
        // Unicode line separators, vertical tabs and form feeds also end a line. Text or an array
        // after the object makes the output malformed; the search does not go back.
        std::string output;
        // With exit 0 the error flag is decided first: true or 1 is an exit failure, a missing or
        // textual flag is malformed. After that a missing or textual cost, a missing turn count or
        // another command gives notUsage.
        UsageAskOutcome outcome;
    } cases[] = {
        {"exit 1 after model turns", 1, R"({"num_turns":3,"is_error":true})", UsageAskOutcome::of(Kind::notUsage)},
        {"exit 1 after spending", 1, R"({"total_cost_usd":0.01})", UsageAskOutcome::of(Kind::notUsage)},
        {"exit 1 without turns", 1, R"({"num_turns":0,"is_error":true})", UsageAskOutcome::failedWith(Failure::exit)},
        {"exit 0 flagged as an error", 0, R"({"is_error":true,"num_turns":0})", UsageAskOutcome::failedWith(Failure::exit)},
        {"an error flag of 1", 0, R"({"is_error":1})", UsageAskOutcome::failedWith(Failure::exit)},
        {"no error flag", 0, R"({"num_turns":0,"local_command":"usage"})", UsageAskOutcome::failedWith(Failure::malformed)},
        {"an error flag as text", 0, R"({"is_error":"false"})", UsageAskOutcome::failedWith(Failure::malformed)},
        {"empty output", 0, "", UsageAskOutcome::failedWith(Failure::malformed)},
        {"an empty object", 0, "{}", UsageAskOutcome::failedWith(Failure::malformed)},
        {"another command", 0, R"({"is_error":false,"num_turns":0,"total_cost_usd":0,"local_command":"cost"})",
         UsageAskOutcome::of(Kind::notUsage)},
        {"a model answer", 0, R"({"is_error":false,"num_turns":0,"total_cost_usd":0,"result":"Hi"})",
         UsageAskOutcome::of(Kind::notUsage)},
        {"usage without a cost", 0, R"({"is_error":false,"num_turns":0,"local_command":"usage"})",
         UsageAskOutcome::of(Kind::notUsage)},
        {"usage without turns", 0, R"({"is_error":false,"total_cost_usd":0,"local_command":"usage"})",
         UsageAskOutcome::of(Kind::notUsage)},
        {"a cost given as text", 0,
         R"({"is_error":false,"num_turns":0,"total_cost_usd":"0","local_command":"usage"})",
         UsageAskOutcome::of(Kind::notUsage)},
        {"the usage command", 0, usageResult, UsageAskOutcome::of(Kind::fresh)},
        {"over several lines", 0, "{\n  \"is_error\": false,\n  \"num_turns\": 0,\n  \"total_cost_usd\": 0,\n"
                                  "  \"local_command\": \"usage\"\n}\n",
         UsageAskOutcome::of(Kind::fresh)},
        {"after log lines", 0, "starting\n\xff warning\r\n" + usageResult + "\n\n  \t\n", UsageAskOutcome::of(Kind::fresh)},
        {"after a line separator", 0, "log\u2028" + usageResult, UsageAskOutcome::of(Kind::fresh)},
        {"after a next line", 0, "log\u0085  " + usageResult + "\u2029", UsageAskOutcome::of(Kind::fresh)},
        {"after a vertical tab and a form feed", 0, "a\vb\f" + usageResult, UsageAskOutcome::of(Kind::fresh)},
        {"an earlier object is never taken", 0, usageResult + "\ndone", UsageAskOutcome::failedWith(Failure::malformed)},
        {"a last line that is an array", 0, usageResult + "\n[1]", UsageAskOutcome::failedWith(Failure::malformed)},
    };
    for (const auto& c : cases) EXPECT_EQ(judged(c.exit, c.output, fresh), c.outcome) << c.name;
}

TEST(UsageAskOutcome, aUsageRunIsFreshOnlyWhenTheIdentityFileHoldsThisAccountsCacheOfTheAsk) {
    const struct {
        const char* name;
        std::optional<std::string> identity;
        // The accounts are compared before the age, so a cache of acc-2 from an hour ago is a
        // mismatch and not notWritten. For the right account both limits are inclusive: with now 5
        // s after the start, fetch times from 60 s before the start to 65 s after it count.
        Kind kind;
    } cases[] = {
        {"no identity file", std::nullopt, Kind::notWritten},
        {"an identity file that is not JSON", "{", Kind::notWritten},
        {"signed out", R"({"oauthAccount":null})", Kind::notWritten},
        {"no cached usage", R"({"oauthAccount":{"emailAddress":"a@b","accountUuid":"acc-1"}})", Kind::notWritten},
        {"another account's cache", identityFile("acc-1", "acc-2", now), Kind::accountMismatch},
        {"fetched 60 s before the ask", identityFile("acc-1", "acc-1", askStart - 60s), Kind::fresh},
        {"fetched 61 s before the ask", identityFile("acc-1", "acc-1", askStart - 61s), Kind::notWritten},
        {"dated 60 s after now", identityFile("acc-1", "acc-1", now + 60s), Kind::fresh},
        {"dated 61 s after now", identityFile("acc-1", "acc-1", now + 61s), Kind::notWritten},
        {"another account's old cache", identityFile("acc-1", "acc-2", askStart - 3600s), Kind::accountMismatch},
    };
    for (const auto& c : cases) EXPECT_EQ(judged(0, usageResult, c.identity).kind, c.kind) << c.name;
}

TEST(UsageAskOutcome, verdictsAndTheBreaker) {
    using Verdict = UsageAskPolicy::Verdict;
    const struct {
        UsageAskOutcome outcome;
        Verdict verdict;
        // Of the outcomes listed, notUsage is the one that trips the breaker, as it covers runs
        // with model turns or a cost.
        bool trips;
    } cases[] = {
        {UsageAskOutcome::failedWith(Failure::timeout), Verdict::retry, false},
        {UsageAskOutcome::of(Kind::fresh), Verdict::fresh, false},
        {UsageAskOutcome::of(Kind::notWritten), Verdict::retry, false},
        {UsageAskOutcome::of(Kind::accountMismatch), Verdict::retry, false},
        {UsageAskOutcome::of(Kind::notUsage), Verdict::retry, true},
        {UsageAskOutcome::of(Kind::cancelled), Verdict::cancelled, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.outcome.verdict(), c.verdict);
        EXPECT_EQ(c.outcome.tripsCircuitBreaker(), c.trips);
    }
    for (const Failure failure : {Failure::launch, Failure::timeout, Failure::exit, Failure::oversized, Failure::malformed}) {
        EXPECT_EQ(fromRaw<Failure>(rawValue(failure)), failure);
    }
    // Text that matches no raw value gives nothing, with no fallback to some default failure.
    EXPECT_FALSE(fromRaw<Failure>("Exit"));
    EXPECT_FALSE(fromRaw<Failure>(""));
}

} // namespace
} // namespace torvel
