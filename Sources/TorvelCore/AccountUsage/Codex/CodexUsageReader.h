#pragma once

#include "TorvelCore/AccountUsage/Model/RateWindows.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/Codex/CodexRollouts.h"
#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What Codex's rollouts and its app-server's rate-limits answers say about an account's usage,
// turned into the signals of one Codex home. Pure: files come through the caller's functions.
namespace torvel::CodexUsageReader {

inline constexpr std::string_view accountKeyPrefix = "codex-account:";
// Rollouts modified longer ago are not read.
inline constexpr double scanWindow = 604'800;
inline constexpr std::size_t tailBytes = 262'144;
// The session header holds Codex's base instructions and the user's own, far beyond 64 KiB; the
// whole first line is needed to find its creator.
inline constexpr std::size_t headBytes = CodexRollouts::firstLineLimitBytes;

struct Rollout {
    std::string path{};
    TimePoint modifiedAt{};

    bool operator==(const Rollout&) const = default;
};

// What one rollout says about usage.
struct Reading {
    std::string sessionId{};   // lower-case UUID from the file name
    RateWindows windows{};     // at least one present
    TimePoint fetchedAt{};
    std::optional<std::string> planRaw{};
    std::optional<std::string> creatorAccountId{};   // bare id, lower case
    std::optional<TimePoint> createdAt{};
    // Resumed before its newest limits, which may then belong to another account.
    bool resumed = false;

    bool operator==(const Reading&) const = default;
};

enum class ResumeVerdict { notResumed, sameAccount, otherOrUnknown };

struct MinutesAndWindow {
    std::int64_t minutes = 0;
    RateWindow window{};

    bool operator==(const MinutesAndWindow&) const = default;
};

struct TailLimits {
    RateWindows windows{};
    TimePoint fetchedAt{};
    std::optional<std::string> planRaw{};

    bool operator==(const TailLimits&) const = default;
};

struct ReplyLimits {
    RateWindows windows{};
    std::optional<std::string> planRaw{};
    std::optional<std::string> accountId{};

    bool operator==(const ReplyLimits&) const = default;
};

// The last `byteCount` bytes of a file starting at a line (the whole file when shorter); none
// when it cannot be opened.
using ReadTail = std::function<std::optional<Bytes>(const std::string& path, std::size_t byteCount)>;
// The creator account id of a rollout, or none.
using CreatorOf = std::function<std::optional<std::string>(const std::string& path)>;
using ReadRollout = std::function<std::optional<Reading>(const Rollout& rollout)>;
using ListRollouts = std::function<std::vector<Rollout>(const std::string& home)>;
using ReadHead = std::function<std::optional<Bytes>(const std::string& path)>;

// ---- One rollout ----

std::optional<std::string> sessionId(std::string_view fromRolloutPath);
// The local start time in the file name.
std::optional<TimePoint> createdAt(std::string_view fromRolloutPath);
// A "token_count" window by its "window_minutes", "used_percent" and "resets_at" (seconds).
std::optional<MinutesAndWindow> window(const JSON* value);
// The newest usable rate limits of the tail, from its last line backwards.
std::optional<TailLimits> parseTail(const Bytes& tail, TimePoint fallbackFetchedAt);
// The "creator_account_id" of a "session_meta" first line.
std::optional<std::string> parseSessionMetaAccount(const Bytes& head);
// Whether a second session header precedes the newest limits, and whether the weeks around it
// show the same account.
ResumeVerdict resumeVerdict(const Bytes& tail);
bool resumedBeforeLastReading(const Bytes& tail);
std::vector<Rollout> inWindow(const std::vector<Rollout>& rollouts, TimePoint now);
std::optional<Reading> reading(const Rollout& of, const ReadTail& readTail, const CreatorOf& creatorOf);

// ---- A home ----

// The newest `cap` rollouts, then per account not yet covered by an unresumed reading up to
// `extraTries` older ones; ascending by session id.
std::vector<Reading> coveringReadings(const std::vector<Rollout>& rollouts, TimePoint now, std::size_t cap,
                                      const ReadRollout& read, const CreatorOf& creatorOf, std::size_t extraTries);
std::vector<Reading> coveringReadings(const std::vector<Rollout>& rollouts, TimePoint now, std::size_t cap,
                                      const ReadTail& readTail, const CreatorOf& creatorOf, std::size_t extraTries);
// Every in-window rollout of the home, without a cap.
std::vector<Reading> readings(const std::string& home, TimePoint now, const ListRollouts& listRollouts,
                              const ReadTail& readTail, const ReadHead& readHead, const std::optional<CreatorOf>& creatorOf);
// The account key of the in-window rollout that started last.
std::optional<std::string> currentAccount(const std::vector<Rollout>& of, TimePoint now, const CreatorOf& creatorOf);
AccountUsageReader::DirSignals signals(const std::string& home, const std::vector<Reading>& readings, std::int64_t rolloutsSeen,
                                       const std::optional<std::string>& currentAccount,
                                       const std::optional<AccountUsageReader::UsageReading>& asked);

// ---- The app-server's "account/rateLimits/read" ----

std::optional<ReplyLimits> parseRateLimitsReply(const AnyCodableLike& reply);
std::optional<MinutesAndWindow> askedWindow(const AnyCodableLike* value);
std::optional<std::string> replyAccountId(const AnyCodableLike::Object& reply);
// The home's account key when the reply names that very account; none otherwise.
std::optional<std::string> provenAnswerAccount(const std::optional<std::string>& replyAccountId,
                                               const std::optional<std::string>& homeAccount);
AccountUsageReader::UsageReading askedReading(const std::string& home, const RateWindows& windows,
                                              const std::optional<std::string>& planRaw,
                                              const std::optional<std::string>& accountHint, TimePoint fetchedAt);

} // namespace torvel::CodexUsageReader
