#pragma once

#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"
#include "TorvelCore/AccountUsage/Model/RateWindows.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The usage cache that the bridge's status-line mode keeps: one small JSON file per Claude
// configuration folder under `~/.torvel/usage`, holding the rate limits Claude Code last reported
// for the folder's account and one entry per session. The bridge writes it; the app reads it.
namespace torvel::UsageBridgeCache {

inline constexpr std::int64_t schemaVersion = 2;
inline constexpr std::string_view writerTag = "skerrow";
inline constexpr std::size_t maxSessions = 64;
inline constexpr double sessionRetention = 608400;   // 7 days and 1 hour
inline constexpr std::int64_t fiveHourWindowMinutes = 300;
inline constexpr std::int64_t sevenDayWindowMinutes = 10080;
// How long a higher stored percentage outlives a lower report for the same reset.
inline constexpr double carriedMaximumWindow = 600;

// One session entry of a cache file.
struct SessionReading {
    std::string sessionId;
    RateWindows windows;
    TimePoint fetchedAt{};
    std::optional<std::string> accountUuid;        // the account the session ran under
    std::optional<std::string> storeAccountUuid;   // the folder's account meanwhile, when it differs

    // The session stayed on its account although the folder's account file named another.
    bool isHeldAcrossLogin() const { return accountUuid && storeAccountUuid && *accountUuid != *storeAccountUuid; }

    bool operator==(const SessionReading&) const = default;
};

// One cache file as read.
struct Reading {
    std::string dir;   // the configuration folder, NFC
    RateWindows windows;
    TimePoint fetchedAt{};
    std::optional<std::string> accountUuid;
    std::vector<SessionReading> sessions;   // ascending by session id

    bool operator==(const Reading&) const = default;
};

// When each root window's value was last adopted from a report.
struct WindowObservations {
    std::optional<TimePoint> fiveHour;
    std::optional<TimePoint> sevenDay;

    bool operator==(const WindowObservations&) const = default;
};

// The accounts recorded for a session entry.
struct EntryStamp {
    std::optional<std::string> account;
    std::optional<std::string> store;

    bool operator==(const EntryStamp&) const = default;
};

// A file's bytes, or none when it cannot be read.
using ReadFile = std::function<std::optional<Bytes>(const std::string& path)>;
// The bare names in a folder, in any order; empty when it is missing or unreadable.
using ListDir = std::function<std::vector<std::string>(const std::string& path)>;

// What the writer needs of the file system.
struct FileManager {
    ReadFile readFile;
    // Replaces the file at `path` whole, or gives false and leaves it as it was.
    std::function<bool(const std::string& path, const Bytes& data)> writeAtomically;

    // The real file system: owner-only files (0600) in owner-only folders (0700), each written
    // through `path` + ".tmp-" + this process's id and a rename.
    static FileManager standard();
};

// ---- Location ----

std::string directory(std::string_view homeDir);
// The first 8 bytes of the SHA-256 of the folder's NFC path, as 16 lower-case hex digits.
std::string key(std::string_view configDir);
std::string path(std::string_view configDir, std::string_view homeDir);

// ---- Reading ----

std::optional<Reading> readDetailed(std::string_view configDir, std::string_view homeDir, const ReadFile& readFile);
std::optional<AccountUsageParser::LimitsReading> read(std::string_view configDir, std::string_view homeDir,
                                                      const ReadFile& readFile);
// The usable session entries of a decoded root object, ascending by session id.
std::vector<SessionReading> sessions(const JSON* root);
// Every readable cache in the folder, keyed by the NFC form of its stored "dir"; the newest file
// of a folder wins.
std::map<std::string, Reading> orphanCaches(std::string_view homeDir, const ListDir& listDir, const ReadFile& readFile);

// ---- Writing ----

// Merges the status-line payload's rate limits into the folder's cache file; true exactly when
// the file was replaced.
bool write(const Bytes& payload, std::string_view forConfigDir, std::string_view homeDir, TimePoint now,
           const std::optional<std::string>& accountUuid, const std::optional<std::string>& sessionId,
           const FileManager& fileManager);

// The "rate_limits" of a status-line payload; none without one usable window.
std::optional<RateWindows> parseStatusLinePayload(const Bytes& payload);

// Window by window: never back to an earlier reset, a passed reset ignored, and a lower
// percentage for the same reset only once the stored one has gone unconfirmed for longer than
// `carriedMaximumWindow`.
RateWindows merged(const std::optional<RateWindows>& existing, const std::optional<WindowObservations>& existingObservedAt,
                   const RateWindows& incoming, TimePoint now);
RateWindows merged(const std::optional<RateWindows>& existing, const RateWindows& incoming, TimePoint now);

// The accounts for a session's new entry; `identity` is the account the folder names now.
EntryStamp entryStamp(const std::optional<SessionReading>& previous, const RateWindows& incoming,
                      const std::optional<std::string>& identity);

// One entry per session, none without windows or older than `sessionRetention`, at most
// `maxSessions` (the newest), ascending by session id.
std::vector<SessionReading> pruned(const std::vector<SessionReading>& entries, const std::optional<SessionReading>& adding,
                                   TimePoint now);

// The compact cache document with sorted keys; none when it cannot be serialised.
std::optional<Bytes> encode(const RateWindows& windows, std::string_view dir, TimePoint fetchedAt,
                            const std::optional<std::string>& accountUuid, const std::optional<WindowObservations>& observed,
                            const std::vector<SessionReading>& sessions);

} // namespace torvel::UsageBridgeCache
