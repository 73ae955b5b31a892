/*
 * Gathers what one configuration folder says about its account and limits. The account file is
 * read first, because the account it names decides whether the bridge's folder-level value counts.
 * Each source adds to the list of readings, but only herdr and the bridge compete as candidates
 * for the folder's own limits. Missing or broken files end up as read states rather than errors,
 * which lets a later reconcile tell a torn file from an absent one.
 */
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include "TorvelCore/AccountUsage/Bridge/UsageBridgeCache.h"
#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::AccountUsageReader {

namespace {

// A value competing to become the folder's own limits; unlike a reading it carries no session or
// account.
struct Candidate {
    RateWindows windows;
    TimePoint fetchedAt{};
    LimitsSource source = LimitsSource::herdr;
};

UsageReading readingOf(const std::string& dir, RateWindows windows, TimePoint fetchedAt, LimitsSource source,
                       std::optional<std::string> sessionId = std::nullopt,
                       std::optional<std::string> accountHint = std::nullopt) {
    UsageReading reading;
    reading.dir = dir;
    reading.windows = std::move(windows);
    reading.fetchedAt = fetchedAt;
    reading.source = source;
    reading.sessionId = std::move(sessionId);
    reading.accountHint = std::move(accountHint);
    return reading;
}

} // namespace

DirSignals readDir(std::string_view dir, std::string_view homeDir, const ReadFile& readFile,
                   const ClaudeConfigPaths::LastWrite& lastWrite,
                   const std::optional<ClaudeTrafficGate::MachineLayers>& traffic) {
    DirSignals signals;
    // NFC gives composed and decomposed spellings of an accented path the same key. The reference
    // below points into signals, so dir must not change afterwards.
    signals.dir = Text::nfc(dir);
    const std::string& key = signals.dir;

    // The account file, and the utilisation Claude Code cached in it.
    const std::optional<Bytes> identityBytes = readFile(ClaudeConfigPaths::identityFile(key, homeDir, lastWrite));
    std::optional<JSON> identityObject;
    if (identityBytes) {
        // Valid JSON of another shape, such as an array, is treated like a broken file. The bytes
        // are kept apart from the object so that absent and unreadable can be told apart.
        if (std::optional<JSON> parsed = JSONReading::parse(asStringView(*identityBytes)); parsed && parsed->is_object()) {
            identityObject = std::move(parsed);
        }
    }
    std::vector<UsageReading> readings;
    if (!identityBytes) {
        signals.identityState = ReadState::absent;
    } else if (!identityObject) {
        signals.identityState = ReadState::unreadable;
    } else {
        AccountUsageParser::IdentityParse parse = AccountUsageParser::parseIdentityObject(*identityObject);
        switch (parse.kind) {
        case AccountUsageParser::IdentityParse::Kind::identity:
            signals.identityState = ReadState::present;
            signals.identity = std::move(parse.identity);
            break;
        case AccountUsageParser::IdentityParse::Kind::loggedOut: signals.identityState = ReadState::loggedOut; break;
        case AccountUsageParser::IdentityParse::Kind::corrupt: signals.identityState = ReadState::unreadable; break;
        }
        // Never a folder-level candidate: it reaches a meter only through attribution.
        if (std::optional<AccountUsageParser::CachedUsage> cached = AccountUsageParser::parseCachedUsageObject(*identityObject)) {
            // The cached usage brings its own account as a hint, which may differ from the
            // identity in the same file. It is read even if that identity is signed out or
            // malformed.
            readings.push_back(readingOf(key, std::move(cached->windows), cached->fetchedAt, LimitsSource::claudeUsageCache,
                                         std::nullopt, std::move(cached->accountUuid)));
        }
    }

    // herdr's usage bar.
    std::vector<Candidate> candidates;
    // Matters only if no candidate turns up at all: a broken herdr file is not reported when the
    // bridge supplies a value.
    ReadState herdrState = ReadState::absent;
    if (const std::optional<Bytes> herdr = readFile(key + "/herdr-usagebar/claude-limits-latest.json")) {
        if (std::optional<AccountUsageParser::LimitsReading> limits = AccountUsageParser::parseLimitsCache(*herdr)) {
            // Copies the windows, because the next line moves them away; the two lines cannot be
            // swapped.
            candidates.push_back({limits->windows, limits->fetchedAt, LimitsSource::herdr});
            readings.push_back(readingOf(key, std::move(limits->windows), limits->fetchedAt, LimitsSource::herdr));
        } else {
            herdrState = ReadState::unreadable;
        }
    }

    // The bridge's cache: its folder-level value counts unless it is another account's.
    if (std::optional<UsageBridgeCache::Reading> cache = UsageBridgeCache::readDetailed(key, homeDir, readFile)) {
        // The value is refused only if both accounts are known and differ. A cache without an
        // account, or a folder without a readable identity, lets it count.
        const bool counts = !(signals.identityState == ReadState::present && signals.identity && cache->accountUuid &&
                              *cache->accountUuid != signals.identity->accountUuid);
        if (counts) candidates.push_back({cache->windows, cache->fetchedAt, LimitsSource::skerrowBridge});
        if (!cache->sessions.empty()) {
            // Sessions are kept even when the folder-level value was refused, since each names its
            // own account and can be placed by it.
            for (UsageBridgeCache::SessionReading& session : cache->sessions) {
                UsageReading reading = readingOf(key, session.windows, session.fetchedAt, LimitsSource::skerrowBridge,
                                                 session.sessionId, session.accountUuid);
                reading.accountHeld = session.isHeldAcrossLogin();
                readings.push_back(std::move(reading));
            }
        } else if (counts) {
            // Stands in for the sessions when the cache lists none; adding it beside them would
            // count the same source twice.
            readings.push_back(readingOf(key, cache->windows, cache->fetchedAt, LimitsSource::skerrowBridge, std::nullopt,
                                         cache->accountUuid));
        }
    }
    signals.readings = std::move(readings);

    // The newest candidate is the folder's own value; the bridge wins a tie.
    const Candidate* chosen = nullptr;
    for (const Candidate& candidate : candidates) {
        // The comparison admits equality and the bridge was added last, so with both at 12:00 the
        // bridge's value is taken. The pointer stays valid because candidates no longer grows.
        if (!chosen || candidate.fetchedAt >= chosen->fetchedAt) chosen = &candidate;
    }
    if (chosen) {
        signals.windows = chosen->windows;
        signals.fetchedAt = chosen->fetchedAt;
        signals.limitsSource = chosen->source;
        signals.cacheState = ReadState::present;
    } else {
        signals.cacheState = herdrState;
    }

    // Without traffic layers the flags keep their defaults, off false and settled true, so
    // reconcile will not carry over an earlier verdict.
    if (traffic) {
        const ClaudeTrafficGate::Verdict verdict =
            ClaudeTrafficGate::verdict(key, identityObject, identityBytes.has_value(), *traffic, readFile);
        signals.usageChecksOff = verdict.checksOff;
        signals.usageChecksSettled = verdict.settled;
    }
    return signals;
}

} // namespace torvel::AccountUsageReader
