/*
 * Turns the result of one usage ask into a changed copy of the ask book and instructions for the
 * caller. An answer from another generation leaves the book as it was. Otherwise the landing's
 * kind decides whether the history, the breaker or the refusals change, and which step comes next.
 * Nothing is stored or logged here; the caller applies the returned Outcome.
 */
#include "Torvel/Usage/UsageAskLanding.h"

#include "TorvelCore/AccountUsage/Codex/CodexUsageReader.h"

namespace torvel {

using Verdict = UsageAskPolicy::Verdict;

Verdict UsageAskLanding::verdict(CodexUsageAskResult::Failure failure) {
    using F = CodexUsageAskResult::Failure;
    switch (failure) {
    case F::unsupported:
    case F::refused:
    case F::foreign: return Verdict::retryMuchLater;
    case F::unavailable:
    case F::launch:
    case F::timeout:
    case F::disconnected:
    case F::malformed: return Verdict::retry;
    }
    // Reached only by a value outside the enum; with no default case, the compiler can warn when a
    // new failure is left unhandled.
    return Verdict::retry;
}

UsageAskLanding::Outcome UsageAskLanding::land(const UsageAskLanding& landing, const UsageAskPolicy::Candidate& pick,
                                               TimePoint askedAt, const std::string& generation, UsageAskBook book,
                                               TimePoint now) {
    Outcome outcome;
    if (dropped(book, generation)) {
        outcome.book = std::move(book);
        return outcome;
    }
    // Files the verdict under the time the ask started, not the time it landed. Paths that skip
    // this leave both the history and outcome.verdict untouched.
    const auto record = [&](Verdict verdict) {
        book.history = UsageAskPolicy::recording(verdict, pick.dir, askedAt, std::move(book.history));
        outcome.verdict = verdict;
    };
    switch (landing.kind) {
    case Kind::claude: {
        const ClaudeUsageAskResult& result = landing.claude.value_or(ClaudeUsageAskResult{});
        Verdict verdict = result.outcome.verdict();
        if (result.outcome.tripsCircuitBreaker()) {
            book.breakerExecutable = result.executable.value_or("");
            book.breakerCheckedAt = now;
            outcome.log = modelTurnLog;
        } else if (result.executable && book.breakerExecutable && *result.executable != *book.breakerExecutable) {
            // Another program than the one that tripped the breaker has run, so the hold ends.
            // Both fields go together because claudeCircuitBroken needs both.
            book.breakerExecutable.reset();
            book.breakerCheckedAt.reset();
        }
        record(verdict);
        // Even a failed ask leads to a refresh; only a cancelled one leaves the next step at
        // nothing.
        if (verdict != Verdict::cancelled) outcome.next = Next::forcedRefresh;
        break;
    }
    case Kind::codex: {
        const CodexUsageAskResult& result = landing.codex.value_or(CodexUsageAskResult::cancelled());
        switch (result.kind) {
        case CodexUsageAskResult::Kind::reading: {
            const std::optional<std::string> account =
                CodexUsageReader::provenAnswerAccount(result.accountId, pick.account);
            // A reading is kept only under a proven account; otherwise the home's memo is
            // forgotten and the ask is put off with retryMuchLater.
            if (account) {
                record(Verdict::fresh);
                outcome.memo = MemoChange::store;
                outcome.reading = CodexUsageReader::askedReading(pick.dir, result.windows, result.planRaw, account,
                                                                 result.answeredAt);
                outcome.account = account;
                book.codexRereadOwed = true;
                outcome.next = Next::forcedRefresh;
            } else {
                record(Verdict::retryMuchLater);
                outcome.memo = MemoChange::forget;
                outcome.log = foreignAnswerLog;
                outcome.next = Next::askNext;
            }
            break;
        }
        case CodexUsageAskResult::Kind::failed:
            record(verdict(result.failure.value_or(CodexUsageAskResult::Failure::unavailable)));
            outcome.next = Next::askNext;
            break;
        case CodexUsageAskResult::Kind::cancelled: record(Verdict::cancelled); break;
        }
        break;
    }
    case Kind::notAskable:
        // A repeated refusal overwrites the old one, so its time restarts and it follows the
        // folder's present account.
        book.refused.insert_or_assign(pick.dir, UsageAskBook::Refusal{pick.account, now});
        outcome.next = Next::askNext;
        break;
    case Kind::breakerHeld:
        // Restarts the recheckAfter wait, so the breaker holds for another full period from now.
        book.breakerCheckedAt = now;
        outcome.next = Next::askNext;
        break;
    }
    outcome.book = std::move(book);
    return outcome;
}

} // namespace torvel
