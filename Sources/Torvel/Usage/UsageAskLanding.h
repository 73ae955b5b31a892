#pragma once

#include "Torvel/Usage/ClaudeUsageAskResult.h"
#include "Torvel/Usage/Codex/CodexUsageAskResult.h"
#include "Torvel/Usage/UsageAskBook.h"
#include "TorvelCore/AccountUsage/Asks/UsageAskPolicy.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include <optional>
#include <string>

namespace torvel {

// What one usage ask hands back to the main thread.
struct UsageAskLanding {
    enum class Kind {
        claude,        // a Claude ask ran or was cancelled
        codex,         // a Codex ask ran or was cancelled
        notAskable,    // no target, checks off, no Codex login, or a running Codex owns the home
        breakerHeld,   // the program that would run is the one that tripped the breaker, or none
    };

    Kind kind = Kind::notAskable;
    std::optional<ClaudeUsageAskResult> claude;
    std::optional<CodexUsageAskResult> codex;

    bool operator==(const UsageAskLanding&) const = default;

    static UsageAskLanding ofClaude(ClaudeUsageAskResult result) { return {Kind::claude, std::move(result), {}}; }
    static UsageAskLanding ofCodex(CodexUsageAskResult result) { return {Kind::codex, {}, std::move(result)}; }
    static UsageAskLanding notAskable() { return {Kind::notAskable, {}, {}}; }
    static UsageAskLanding breakerHeld() { return {Kind::breakerHeld, {}, {}}; }

    // What the store does after a landing.
    enum class Next {
        nothing,          // a cancelled ask: the next refresh restarts the chain
        forcedRefresh,    // fresh figures may be waiting: refresh the limits at once
        askNext,          // nothing new to read: offer the next environment its ask
    };

    // What the landing does to the Codex asked-readings memo.
    enum class MemoChange { none, store, forget };

    struct Outcome {
        UsageAskBook book;
        std::optional<UsageAskPolicy::Verdict> verdict;   // none when the history was not touched
        Next next = Next::nothing;
        MemoChange memo = MemoChange::none;
        // For `store`: the reading kept for the home and the account it is kept under.
        std::optional<AccountUsageReader::UsageReading> reading;
        std::optional<std::string> account;
        // A line for the usage-ask log, when the landing has one.
        std::optional<std::string> log;

        bool operator==(const Outcome&) const = default;
    };

    // The landing's effect on the book, the history entry of the candidate's folder and what
    // follows; an answer from another generation is dropped whole (`dropped`). After a memo
    // `forget` that removed an entry the caller sets `codexRereadOwed` itself.
    static Outcome land(const UsageAskLanding& landing, const UsageAskPolicy::Candidate& pick, TimePoint askedAt,
                        const std::string& generation, UsageAskBook book, TimePoint now);
    static bool dropped(const UsageAskBook& book, const std::string& generation) { return book.generation != generation; }

    static UsageAskPolicy::Verdict verdict(CodexUsageAskResult::Failure failure);

    static constexpr const char* modelTurnLog =
        "Claude Code answered /usage with a model turn; Claude usage asks paused until it updates";
    static constexpr const char* foreignAnswerLog =
        "A Codex usage answer did not name its home's account; nothing was kept";
};

} // namespace torvel
