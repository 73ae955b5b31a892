/*
 * Runs readDir on in-memory files and checks the DirSignals it returns for one folder. Each test
 * fills a Files object with JSON text keyed by full path and then reads the folder through two
 * callbacks, one for contents and one for write times. The callbacks keep a pointer to that Files
 * object, so it has to outlive the call that uses them. Times are offsets from one fixed t0, which
 * makes the comparisons between sources come out the same on every run.
 */
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include "TorvelCore/AccountUsage/Bridge/UsageBridgeCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

using namespace torvel;
using namespace torvel::AccountUsageReader;
using namespace std::chrono_literals;

namespace {

const std::string home = "/home/u";
const std::string claude = home + "/.claude";
// This is 2025-06-15 15:06:40 UTC, so the reset times written out as text in the tests below lie
// after it.
const TimePoint t0 = TimePoint(std::chrono::seconds(1'750'000'000));

// A path in contents without an entry in written counts as written at t0, so two files tie unless
// a test gives one of them another time.
struct Files {
    std::map<std::string, std::string> contents;
    std::map<std::string, TimePoint> written;
    // Holds the paths in the order they were requested, including those that were not found. It is
    // mutable because the const reader() hands out a callback that appends to it.
    mutable std::vector<std::string> asked;

    // A path that is not in the map gives nullopt, which differs from a file that exists with
    // empty or broken text.
    ReadFile reader() const {
        return [this](const std::string& path) -> std::optional<Bytes> {
            asked.push_back(path);
            const auto found = contents.find(path);
            if (found == contents.end()) return std::nullopt;
            return bytesOf(found->second);
        };
    }
    // An explicit time wins over the t0 default, and a path in neither map has no time at all,
    // which is how a missing file looks to the code that picks the account file.
    ClaudeConfigPaths::LastWrite lastWrite() const {
        return [this](const std::string& path) -> std::optional<TimePoint> {
            if (const auto found = written.find(path); found != written.end()) return found->second;
            if (contents.contains(path)) return t0;
            return std::nullopt;
        };
    }
    // Clears asked first, so afterwards it holds only the paths of this one call. The home folder
    // is always the fixed one; a test that needs another home calls readDir itself.
    DirSignals read(const std::string& dir, const std::optional<ClaudeTrafficGate::MachineLayers>& traffic = std::nullopt) const {
        asked.clear();
        return readDir(dir, home, reader(), lastWrite(), traffic);
    }
};

std::string seconds(TimePoint t) { return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count()); }
std::string millis(TimePoint t) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
}

// The arguments are spliced into the JSON without escaping, so they must not contain quotes or
// backslashes.
std::string account(const std::string& uuid, const std::string& mail = "ann@x.io") {
    return R"({"oauthAccount":{"emailAddress":")" + mail + R"(","accountUuid":")" + uuid +
           R"(","organizationRateLimitTier":"default_claude_pro"}})";
}

// The two times use different units: for t0 fetchedAtMs is 1750000000000 in milliseconds, while
// resetsAt is 1750010800 in seconds, three hours later.
std::string herdr(TimePoint fetched, int used) {
    return R"({"fetchedAtMs":)" + millis(fetched) + R"(,"fiveHour":{"usedPercentage":)" + std::to_string(used) +
           R"(,"resetsAt":)" + seconds(fetched + 3h) + R"(,"windowMinutes":300}})";
}

RateWindows fiveHour(int used, TimePoint resets) { return RateWindows{RateWindow{used, resets, 300}, std::nullopt}; }

// Encodes through UsageBridgeCache itself, so the record has the format and path that readDir
// looks for. A second call for the same folder replaces the first record. A failed ASSERT here
// returns from this helper only, and the calling test goes on.
void putCache(Files& files, const std::string& dir, TimePoint fetched, int used, std::optional<std::string> uuid,
              std::vector<UsageBridgeCache::SessionReading> sessions = {}) {
    const std::optional<Bytes> bytes =
        UsageBridgeCache::encode(fiveHour(used, fetched + 3h), dir, fetched, uuid, std::nullopt, sessions);
    ASSERT_TRUE(bytes);
    files.contents[UsageBridgeCache::path(dir, home)] = std::string(asStringView(*bytes));
}

} // namespace

// Separates the outcomes of the account file: a missing file is absent, a readable object without
// an account is loggedOut, and anything of the wrong shape is unreadable. The difference matters
// later, because reconcile keeps an earlier identity for an unreadable file but not for a
// signed-out one.
TEST(AccountUsageReaderReadDir, accountFileOutcomes) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        ReadState state;
        bool identity;
    };
    // A null account counts as signed out, like a missing key, but an account that is a list or
    // lacks its uuid is unreadable. A half-written account must not pass for a sign-out.
    const Case cases[] = {
        {"no file", std::nullopt, ReadState::absent, false},
        {"a list", "[1]", ReadState::unreadable, false},
        {"not json", "{", ReadState::unreadable, false},
        {"no account key", "{}", ReadState::loggedOut, false},
        {"null account", R"({"oauthAccount":null})", ReadState::loggedOut, false},
        {"no uuid", R"({"oauthAccount":{"emailAddress":"a@x.io"}})", ReadState::unreadable, false},
        {"a list account", R"({"oauthAccount":[]})", ReadState::unreadable, false},
        {"signed in", account("u-1"), ReadState::present, true},
    };
    for (const Case& c : cases) {
        Files files;
        if (c.file) files.contents[home + "/.claude-w/.claude.json"] = *c.file;
        const DirSignals signals = files.read(home + "/.claude-w");
        EXPECT_EQ(signals.identityState, c.state) << c.name;
        EXPECT_EQ(signals.identity.has_value(), c.identity) << c.name;
        // No limits file exists in these cases, so the state of the account file must not leak
        // into cacheState.
        EXPECT_EQ(signals.cacheState, ReadState::absent) << c.name;
        EXPECT_TRUE(signals.readings.empty()) << c.name;
        EXPECT_EQ(signals.provider, MeterProvider::claude) << c.name;
    }
    Files files;
    files.contents[home + "/.claude-w/.claude.json"] = account("u-1");
    // Compares the whole identity. The last member stays empty because account() writes only the
    // mail, the uuid and the tier.
    EXPECT_EQ(files.read(home + "/.claude-w").identity,
              (AccountIdentity{"ann@x.io", "u-1", "default_claude_pro", std::nullopt}));
}

TEST(AccountUsageReaderReadDir, cachedUtilisationIsAReadingOfItsOwnAccountEvenWhenSignedOut) {
    Files files;
    // There is no oauthAccount key, so the folder is signed out, and the hint u-9 can come only
    // from the uuid inside the cached block.
    files.contents[home + "/.claude-w/.claude.json"] =
        R"({"cachedUsageUtilization":{"accountUuid":"u-9","fetchedAtMs":)" + millis(t0) +
        R"(,"utilization":{"five_hour":{"utilization":41.5,"resets_at":"2025-06-15T18:00:00Z"}}}})";
    const DirSignals signals = files.read(home + "/.claude-w");
    EXPECT_EQ(signals.identityState, ReadState::loggedOut);
    ASSERT_EQ(signals.readings.size(), 1u);
    EXPECT_EQ(signals.readings[0].source, LimitsSource::claudeUsageCache);
    EXPECT_EQ(signals.readings[0].accountHint, "u-9");
    // 41.5 becomes 42, so the percentage is rounded and not cut off.
    EXPECT_EQ(signals.readings[0].windows.fiveHour->usedPercentage, 42);
    // Never the folder's own value.
    EXPECT_EQ(signals.cacheState, ReadState::absent);
    EXPECT_FALSE(signals.windows);
}

TEST(AccountUsageReaderReadDir, defaultFolderReadsTheAccountFileInUse) {
    Files files;
    files.contents[home + "/.claude.json"] = account("home-file");
    files.contents[claude + "/.claude.json"] = account("inner-file");
    // Both files carry the default time t0, and a tie goes to the file in the home folder.
    EXPECT_EQ(files.read(claude).identity->accountUuid, "home-file");
    files.written[claude + "/.claude.json"] = t0 + 1s;
    EXPECT_EQ(files.read(claude).identity->accountUuid, "inner-file");
    // Dropping the explicit times puts the inner file back at t0, so it now wins because the home
    // file is gone and not because it is newer.
    files.contents.erase(home + "/.claude.json");
    files.written.clear();
    EXPECT_EQ(files.read(claude).identity->accountUuid, "inner-file");

    // A profile folder never reads the home folder's file.
    Files profile;
    profile.contents[home + "/.claude.json"] = account("home-file");
    EXPECT_EQ(profile.read(home + "/.claude-work").identityState, ReadState::absent);
    // The first path requested is the profile's own file, although the only file that exists is
    // the one in the home folder.
    EXPECT_EQ(profile.asked.front(), home + "/.claude-work/.claude.json");
}

TEST(AccountUsageReaderReadDir, aDecomposedDefaultFolderIsTheDefaultFolderAndComesBackComposed) {
    // An e followed by the combining accent U+0301, against the single character U+00E9 below. The
    // account file is stored only under the composed spelling, so finding it shows that the path
    // was composed before the read.
    const std::string decomposedHome = "/home/e\xCC\x81";
    const std::string composedHome = "/home/\xC3\xA9";
    Files files;
    files.contents[composedHome + "/.claude.json"] = account("u-1");
    const DirSignals signals = readDir(decomposedHome + "/.claude", decomposedHome, files.reader(), files.lastWrite(), std::nullopt);
    EXPECT_EQ(signals.dir, composedHome + "/.claude");
    EXPECT_EQ(signals.identityState, ReadState::present);
}

// The newer of the two sources gives the folder's limits and a tie goes to the bridge. A broken
// herdr file makes cacheState unreadable only when the bridge has nothing to offer; with a bridge
// record at hand the state is present.
TEST(AccountUsageReaderReadDir, folderLimitsComeFromTheNewestOfHerdrAndTheBridge) {
    const std::string dir = home + "/.claude-w";
    struct Case {
        const char* name;
        std::optional<std::string> herdrFile;
        bool cache;
        ReadState cacheState;
        std::optional<LimitsSource> source;
    };
    const Case cases[] = {
        {"nothing", std::nullopt, false, ReadState::absent, std::nullopt},
        {"herdr null", "null", false, ReadState::unreadable, std::nullopt},
        {"herdr without windows", R"({"fetchedAtMs":1})", false, ReadState::unreadable, std::nullopt},
        {"herdr torn, bridge there", "{", true, ReadState::present, LimitsSource::skerrowBridge},
        {"same time", herdr(t0, 10), true, ReadState::present, LimitsSource::skerrowBridge},
        {"herdr a second newer", herdr(t0 + 1s, 10), true, ReadState::present, LimitsSource::herdr},
        {"herdr alone", herdr(t0, 10), false, ReadState::present, LimitsSource::herdr},
    };
    for (const Case& c : cases) {
        Files files;
        if (c.herdrFile) files.contents[dir + "/herdr-usagebar/claude-limits-latest.json"] = *c.herdrFile;
        // The record names no account, so it counts for this folder even though there is no
        // account file. It is fetched at t0, which makes herdr at t0 a tie and herdr at t0 + 1 s
        // the winner.
        if (c.cache) putCache(files, dir, t0, 20, std::nullopt);
        const DirSignals signals = files.read(dir);
        EXPECT_EQ(signals.cacheState, c.cacheState) << c.name;
        EXPECT_EQ(signals.limitsSource, c.source) << c.name;
        // The windows and their source must be set together or not at all.
        EXPECT_EQ(signals.windows.has_value(), c.source.has_value()) << c.name;
    }
}

TEST(AccountUsageReaderReadDir, bridgeCacheOfAnotherAccountGivesOnlyItsSessionReadings) {
    const std::string dir = home + "/.claude-w";
    // The last field is what counts here: s-2 has one and its reading comes back with accountHeld
    // set, while s-1 has none and its reading does not.
    const std::vector<UsageBridgeCache::SessionReading> sessions{
        {"s-1", fiveHour(30, t0 + 3h), t0, "other", std::nullopt},
        {"s-2", fiveHour(35, t0 + 3h), t0 + 1s, "other", "u-1"},
    };
    Files files;
    files.contents[dir + "/.claude.json"] = account("u-1");
    // The record belongs to "other" and the folder to u-1, so its 20 percent is not taken as the
    // folder's limits. The session readings still come through, since each carries an account hint
    // of its own.
    putCache(files, dir, t0, 20, "other", sessions);
    DirSignals signals = files.read(dir);
    EXPECT_EQ(signals.cacheState, ReadState::absent);
    EXPECT_FALSE(signals.windows);
    ASSERT_EQ(signals.readings.size(), 2u);
    EXPECT_EQ(signals.readings[0].sessionId, "s-1");
    EXPECT_EQ(signals.readings[0].accountHint, "other");
    EXPECT_FALSE(signals.readings[0].accountHeld);
    EXPECT_TRUE(signals.readings[1].accountHeld);

    // The folder's own account: one candidate, and still only the session readings.
    putCache(files, dir, t0, 20, "u-1", sessions);
    signals = files.read(dir);
    EXPECT_EQ(signals.cacheState, ReadState::present);
    EXPECT_EQ(signals.limitsSource, LimitsSource::skerrowBridge);
    // The record's own 20 percent is not added as a third reading when sessions are present, as
    // that would count the same source twice.
    EXPECT_EQ(signals.readings.size(), 2u);

    // Without sessions a counting record gives one reading of its own, hinted by its account.
    putCache(files, dir, t0, 20, "u-1");
    signals = files.read(dir);
    ASSERT_EQ(signals.readings.size(), 1u);
    EXPECT_EQ(signals.readings[0].sessionId, std::nullopt);
    EXPECT_EQ(signals.readings[0].accountHint, "u-1");
    // And one that does not count adds nothing.
    putCache(files, dir, t0, 20, "other");
    EXPECT_TRUE(files.read(dir).readings.empty());
    // A record that names no account counts for any folder.
    putCache(files, dir, t0, 20, std::nullopt);
    signals = files.read(dir);
    EXPECT_EQ(signals.limitsSource, LimitsSource::skerrowBridge);
    ASSERT_EQ(signals.readings.size(), 1u);
    EXPECT_EQ(signals.readings[0].accountHint, std::nullopt);
}

TEST(AccountUsageReaderReadDir, readingsComeInSourceOrderAndFilesAreAskedInOrder) {
    const std::string dir = home + "/.claude-w";
    Files files;
    // One file supplies both the identity and the cached utilisation, which the list of requested
    // paths below relies on.
    files.contents[dir + "/.claude.json"] =
        R"({"oauthAccount":{"emailAddress":"a@x.io","accountUuid":"u-1"},"cachedUsageUtilization":{"accountUuid":"u-1","fetchedAtMs":)" +
        millis(t0) + R"(,"utilization":{"seven_day":{"utilization":5,"resets_at":"2025-06-20T00:00:00Z"}}}})";
    files.contents[dir + "/herdr-usagebar/claude-limits-latest.json"] = herdr(t0, 10);
    putCache(files, dir, t0, 20, "u-1");
    // With machine layers given, the traffic verdict is worked out too, and the two settings files
    // are requested after the limits files.
    const DirSignals signals = files.read(dir, ClaudeTrafficGate::MachineLayers::none());
    std::vector<std::optional<LimitsSource>> sources;
    for (const UsageReading& reading : signals.readings) sources.push_back(reading.source);
    EXPECT_EQ(sources, (std::vector<std::optional<LimitsSource>>{LimitsSource::claudeUsageCache, LimitsSource::herdr,
                                                                  LimitsSource::skerrowBridge}));
    // Compares the full list, so a file requested twice or an additional request fails the test as
    // well. The account file appears once although two results come from it.
    EXPECT_EQ(files.asked, (std::vector<std::string>{dir + "/.claude.json", dir + "/herdr-usagebar/claude-limits-latest.json",
                                                     UsageBridgeCache::path(dir, home), dir + "/remote-settings.json",
                                                     dir + "/settings.json"}));
}

TEST(AccountUsageReaderReadDir, trafficVerdictOnlyWithMachineLayers) {
    const std::string dir = home + "/.claude-w";
    Files files;
    // Broken JSON on purpose. Without machine layers it has no effect and the flags stay at off
    // false and settled true; with them the unreadable layer leaves the verdict unsettled.
    files.contents[dir + "/settings.json"] = "[";
    DirSignals signals = files.read(dir);
    EXPECT_FALSE(signals.usageChecksOff);
    EXPECT_TRUE(signals.usageChecksSettled);
    signals = files.read(dir, ClaudeTrafficGate::MachineLayers::none());
    EXPECT_FALSE(signals.usageChecksOff);
    EXPECT_FALSE(signals.usageChecksSettled);

    // An account file that is a list: the global layer is unreadable too.
    files.contents[dir + "/settings.json"] = R"({"env":{"CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC":0}})";
    files.contents[dir + "/.claude.json"] = "[]";
    // The value 0 still turns the checks off. The settings file decides this alone, so the
    // unreadable account file does not unsettle the verdict.
    signals = files.read(dir, ClaudeTrafficGate::MachineLayers::none());
    EXPECT_TRUE(signals.usageChecksOff);
    EXPECT_TRUE(signals.usageChecksSettled);
    // Now only the inherited value says off and the account file is still a list. The checks are
    // off, but the verdict is not settled while that layer cannot be read.
    ClaudeTrafficGate::MachineLayers machine;
    machine.inherited = ClaudeTrafficGate::Layer::value("1");
    files.contents.erase(dir + "/settings.json");
    signals = files.read(dir, machine);
    EXPECT_TRUE(signals.usageChecksOff);
    EXPECT_FALSE(signals.usageChecksSettled);
}
