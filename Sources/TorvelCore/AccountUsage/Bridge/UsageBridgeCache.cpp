/*
 * Finds the cache file that belongs to a configuration folder and turns its JSON into readings;
 * file access comes in through the caller's functions. A lookup by folder goes from the hashed
 * path through decoding and the limits parser to a reading. The scan of the whole cache folder
 * takes the same steps, but learns each folder from the file's own "dir". A file that is
 * unreadable, is no JSON object or holds no limits yields no reading instead of an error.
 */
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeCache.h"
#include "TorvelCore/AccountUsage/Model/UsageRefreshPolicy.h"

#include "TorvelCore/Support/Digest/LowercaseHex.h"
#include "TorvelCore/Support/Digest/SHA256.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::UsageBridgeCache {

namespace {

// Files with this prefix share the cache folder and may also end in ".json"; the orphan scan skips
// them by name before reading them.
constexpr std::string_view stashPrefix = "statusline-original-";

// Byte order of valid UTF-8 is the order of its Unicode scalars.
bool sessionIdLess(const SessionReading& a, const SessionReading& b) {
    return Text::nfc(a.sessionId) < Text::nfc(b.sessionId);
}

Reading readingOf(std::string dir, AccountUsageParser::LimitsReading limits, const JSON& root) {
    return Reading{std::move(dir), std::move(limits.windows), limits.fetchedAt, JSONReading::string(root, "accountUuid"),
                   sessions(&root)};
}

// Arrays, numbers and other valid JSON that is no object are refused here, so callers can look up
// members straight away.
std::optional<JSON> decodedObject(const std::optional<Bytes>& bytes) {
    if (!bytes) return std::nullopt;
    auto json = JSONReading::parse(asStringView(*bytes));
    if (!json || !json->is_object()) return std::nullopt;
    return json;
}

} // namespace

std::string directory(std::string_view homeDir) {
    return Text::nfc(homeDir) + "/" + std::string(UsageRefreshPolicy::bridgeCacheDirectory);
}

std::string key(std::string_view configDir) {
    // Normalising first gives the composed and decomposed spellings of one path the same file.
    // Nothing else is evened out: "/a" and "/a/" hash to different keys.
    const auto digest = SHA256::digest(Text::nfc(configDir));
    return lowercaseHex(std::span(digest).first(8));
}

std::string path(std::string_view configDir, std::string_view homeDir) {
    return directory(homeDir) + "/" + key(configDir) + ".json";
}

std::optional<Reading> readDetailed(std::string_view configDir, std::string_view homeDir, const ReadFile& readFile) {
    const auto root = decodedObject(readFile(path(configDir, homeDir)));
    if (!root) return std::nullopt;
    auto limits = AccountUsageParser::parseLimitsObject(*root);
    if (!limits) return std::nullopt;
    // The stored "dir" is not trusted: the file is the one this folder names.
    return readingOf(Text::nfc(configDir), std::move(*limits), *root);
}

std::optional<AccountUsageParser::LimitsReading> read(std::string_view configDir, std::string_view homeDir,
                                                      const ReadFile& readFile) {
    auto detailed = readDetailed(configDir, homeDir, readFile);
    if (!detailed) return std::nullopt;
    return AccountUsageParser::LimitsReading{std::move(detailed->windows), detailed->fetchedAt};
}

std::vector<SessionReading> sessions(const JSON* root) {
    std::vector<SessionReading> result;
    const JSON* entries = root ? JSONReading::member(*root, "sessions") : nullptr;
    if (!entries || !entries->is_object()) return result;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        if (!it.value().is_object()) continue;
        auto limits = AccountUsageParser::parseLimitsObject(it.value());
        // A bad entry is dropped alone; the other sessions of the file still count.
        if (!limits) continue;
        result.push_back(SessionReading{it.key(), std::move(limits->windows), limits->fetchedAt,
                                        JSONReading::string(it.value(), "accountUuid"),
                                        JSONReading::string(it.value(), "storeAccountUuid")});
    }
    // Ids that differ only in normalisation compare equal, and the stable sort leaves those in the
    // order they were read.
    std::stable_sort(result.begin(), result.end(), sessionIdLess);
    return result;
}

std::map<std::string, Reading> orphanCaches(std::string_view homeDir, const ListDir& listDir, const ReadFile& readFile) {
    std::map<std::string, Reading> result;
    const std::string folder = directory(homeDir);
    for (const std::string& name : listDir(folder)) {
        if (!name.ends_with(".json") || name.starts_with(stashPrefix)) continue;
        const auto root = decodedObject(readFile(folder + "/" + name));
        if (!root) continue;
        auto limits = AccountUsageParser::parseLimitsObject(*root);
        if (!limits) continue;
        const auto dir = JSONReading::string(*root, "dir");
        // Without a "dir" there is no folder to file the reading under, since the hashed file name
        // cannot be turned back into a path.
        if (!dir || dir->empty()) continue;
        Reading reading = readingOf(Text::nfc(*dir), std::move(*limits), *root);
        const auto held = result.find(reading.dir);
        // On equal times the file listed first stays: with 100 held, 90 and 100 are skipped and
        // 101 replaces it.
        if (held != result.end() && held->second.fetchedAt >= reading.fetchedAt) continue;
        // The key is copied out because the same call moves the reading, and its "dir" with it.
        std::string folderKey = reading.dir;
        result.insert_or_assign(std::move(folderKey), std::move(reading));
    }
    return result;
}

} // namespace torvel::UsageBridgeCache
