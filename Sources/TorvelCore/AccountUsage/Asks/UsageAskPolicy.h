#pragma once

#include "TorvelCore/AccountUsage/Model/AccountMeter.h"
#include "TorvelCore/AccountUsage/Model/MeterProvider.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/Support/RawValue.h"
#include "TorvelCore/Support/Time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which idle environment (a Claude configuration folder or a Codex home) is asked for fresh usage
// next, and how each ask's verdict changes that environment's history. Keeps no state: the
// history is the caller's.
namespace torvel::UsageAskPolicy {

// A reading younger than this makes an ask unnecessary.
inline constexpr double staleAfter = 900;
// The shortest wait between two asks of one environment.
inline constexpr double minimumSpacing = 900;
// The waits after one, two, and three or more failed asks in a row.
inline constexpr std::array<double, 3> backoffLadder{900, 1800, 3600};

enum class Kind { claude, codex };

constexpr std::string_view rawValue(Kind kind) { return kind == Kind::codex ? "codex" : "claude"; }

struct Candidate {
    Kind kind = Kind::claude;
    // The environment as its signals spell it; also the key of the ask history.
    std::string dir;
    // The Claude account uuid, or a Codex home's "codex-account:" key.
    std::optional<std::string> account;
    std::optional<TimePoint> newestReadingAt;
    // Claude only: the weekly reset of the account's own usage check of the current week.
    std::optional<TimePoint> ownCheckWeekResetsAt;

    bool operator==(const Candidate&) const = default;

    const std::string& accountKey() const { return account ? *account : dir; }
};

struct History {
    // The start of the last ask.
    std::optional<TimePoint> lastAskedAt;
    // Asks in a row that ended with a retry; 0 after a fresh verdict.
    std::int64_t failures = 0;
    // The last verdict recorded was to retry much later.
    bool longBackoff = false;

    bool operator==(const History&) const = default;
};

// One history per environment, keyed by the candidate's `dir`.
using HistoryBook = std::map<std::string, History>;

enum class Verdict { fresh, retry, retryMuchLater, cancelled };

using FolderTest = std::function<bool(const std::string& dir)>;

// A candidate per Claude folder signed in to an account with usage checks on that `askable`
// allows, in signal order. A folder's own check counts for its account wherever it was made.
std::vector<Candidate> claudeCandidates(const std::vector<AccountUsageReader::DirSignals>& signals,
                                        const std::vector<AccountMeter>& meters, const FolderTest& askable);
// A candidate per Codex home with an account that `eligible` allows, in signal order.
std::vector<Candidate> codexCandidates(const std::vector<AccountUsageReader::DirSignals>& signals,
                                       const std::vector<AccountMeter>& meters, const FolderTest& eligible);

// The candidate to ask now: only while the figures are on screen, the user shows and refreshes
// them and no ask runs; one environment per account (the first in environment order), the due one
// whose newest reading is oldest. Claude candidates are skipped while `claudeCircuitBroken`.
std::optional<Candidate> nextAsk(const std::vector<Candidate>& candidates, const HistoryBook& history, bool visible,
                                 bool showUsageStats, bool refreshIdle, bool inFlight, bool claudeCircuitBroken,
                                 TimePoint now);

// When the newest reading of an account was fetched: that of the account's first meter of the
// provider, else the latest of the provider's meters signed in at `dir`.
std::optional<TimePoint> newestReading(const std::string& key, const std::string& dir, MeterProvider provider,
                                       const std::vector<AccountMeter>& meters);

// Not held back by a recent reading (which counts for Codex, and for Claude only with an own
// check of a week still running) nor by the history's spacing; dates after `now` hold nothing.
bool isDue(const Candidate& candidate, const std::optional<History>& history, TimePoint now);

// The wait after the history's last ask, in seconds.
double spacing(const History& after);

// The dictionary with the environment's history advanced by the verdict; a cancelled ask
// records nothing.
HistoryBook recording(Verdict verdict, const std::string& dir, TimePoint askedAt, HistoryBook in);

} // namespace torvel::UsageAskPolicy
