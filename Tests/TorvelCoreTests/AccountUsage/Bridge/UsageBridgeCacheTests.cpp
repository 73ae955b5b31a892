/*
 * Follows a status line payload into the JSON cache kept for each folder, and back out again. A
 * write takes the windows from the body, merges them with the stored ones, stamps and prunes the
 * session entries and stores the new document; parseStatusLinePayload, merged, entryStamp, pruned
 * and encode are also tested on their own. Reading goes through readDetailed, read and
 * orphanCaches. Times are built around the fixed second `T`, which the literal numbers in the
 * expected JSON repeat. The last test uses real files, while the others that need storage use a
 * map in memory.
 */
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeCache.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace torvel;
using namespace torvel::UsageBridgeCache;

namespace {

// Milliseconds are separate because the cache stores fetch and observation times in milliseconds
// but resets in seconds.
TimePoint at(std::int64_t seconds, std::int64_t milliseconds = 0) {
    return TimePoint(std::chrono::seconds(seconds) + std::chrono::milliseconds(milliseconds));
}

constexpr std::int64_t T = 1'700'000'000;   // the moment of the tests' reports
const std::string home = "/home/a";
const std::string folder = "/home/a/.claude";
// The file name is the digest of `folder`, written out so that a change in the naming scheme shows
// up; changing `folder` or `home` means changing this too.
const std::string cacheFile = "/home/a/.torvel/usage/d9718df0dee04d49.json";

// An in-memory file system that records each write.
struct MemoryFiles {
    std::map<std::string, Bytes> files;
    int writes = 0;
    // Makes every write report failure and leaves the map as it was.
    bool failWrites = false;

    // Both callbacks keep a pointer to this object, so it must outlive the manager and must not be
    // moved while one is in use.
    FileManager manager() {
        return FileManager{
            [this](const std::string& path) -> std::optional<Bytes> {
                const auto found = files.find(path);
                if (found == files.end()) return std::nullopt;
                return found->second;
            },
            [this](const std::string& path, const Bytes& data) {
                // Counted before the failure check, so a refused write still shows as one attempt.
                ++writes;
                if (failWrites) return false;
                files[path] = data;
                return true;
            },
        };
    }

    // The manager made here is gone after the call, but the returned callback stays valid because
    // it refers to this object and not to the manager.
    ReadFile reader() { return manager().readFile; }
    void put(const std::string& path, std::string_view text) { files[path] = bytesOf(text); }
    // `at` throws when nothing was stored under the path, so a test that expected a write fails
    // here instead of comparing an empty document.
    JSON stored(const std::string& path = cacheFile) const { return JSON::parse(asStringView(files.at(path))); }
};

// Takes each window as raw JSON, which lets a case pass a malformed one; an empty string leaves
// the key out. The comma is added only when both are present, so `payload("", w)` holds just
// `"seven_day":w`. The session id is not escaped and must not contain quotes.
std::string payload(std::string_view fiveHour, std::string_view sevenDay, std::string_view sessionId = "s1") {
    std::string limits;
    if (!fiveHour.empty()) limits += std::string(R"("five_hour":)") + std::string(fiveHour);
    if (!sevenDay.empty()) limits += std::string(limits.empty() ? "" : ",") + R"("seven_day":)" + std::string(sevenDay);
    return std::string(R"({"session_id":")") + std::string(sessionId) + R"(","rate_limits":{)" + limits + "}}";
}

// The numbers go through the JSON library so that fractions and extremes such as 1e19 or 1e300
// come out as valid JSON numbers.
std::string window(double used, double resetsAt) {
    return R"({"used_percentage":)" + JSON(used).dump() + R"(,"resets_at":)" + JSON(resetsAt).dump() + "}";
}

// Fills in the shared folder and home. The session to record is passed as an argument, apart from
// the `session_id` inside the body. The qualified call in the body is needed to reach the function
// under test instead of this helper.
bool write(MemoryFiles& files, const std::string& body, TimePoint now, std::optional<std::string> account = "acct-A",
           std::optional<std::string> session = "s1") {
    return UsageBridgeCache::write(bytesOf(body), folder, home, now, account, session, files.manager());
}

// The iteration order is unspecified, so the result can be compared directly only while a single
// name is expected, as it is here.
std::vector<std::string> names(const std::string& path) {
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(path)) result.push_back(entry.path().filename());
    return result;
}

} // namespace

TEST(UsageBridgeCache, namesOneFilePerFolderByTheNFCPathsDigest) {
    // Home is joined as given, so a trailing slash in it stays and doubles up, whereas accents are
    // composed by path. Two spellings that differ only in how an accent is encoded must lead to
    // one file, or one folder would have two caches.
    EXPECT_EQ(directory(home), "/home/a/.torvel/usage");
    EXPECT_EQ(directory("/home/a/"), "/home/a//.torvel/usage");   // nothing trimmed
    EXPECT_EQ(key(folder), "d9718df0dee04d49");
    EXPECT_EQ(path(folder, home), cacheFile);
    EXPECT_EQ(key(""), "e3b0c44298fc1c14");
    EXPECT_EQ(key("/home/a/.claude/"), "f204d49e881680b8");   // a trailing slash is another folder
    // A decomposed accent names the same file as the precomposed letter.
    EXPECT_EQ(key("/home/cafe\u0301/.claude"), "785329c2a798dc9c");
    EXPECT_EQ(key("/home/caf\u00e9/.claude"), "785329c2a798dc9c");
    // Composition covers the home part of the path as well as the folder that goes into the
    // digest.
    EXPECT_EQ(path("/x", "/home/e\u0301"), "/home/\u00e9/.torvel/usage/" + key("/x") + ".json");
}

TEST(UsageBridgeCache, firstWriteProducesTheSortedCompactDocument) {
    MemoryFiles files;
    // Both halves round up: 42.5 becomes 43, and a reset at T + 3600.5 becomes 1700003601. The
    // moment of the write keeps its 250 ms.
    const std::string body = payload(window(42.5, T + 3600.5), window(7, T + 300000));
    ASSERT_TRUE(write(files, body, at(T, 250)));
    // Only the root windows carry `observedAtMs`, since the merge needs it to judge how old a mark
    // is. The session entry holds the plain report and one `fetchedAtMs` for the whole entry.
    const std::string expected =
        R"({"accountUuid":"acct-A","dir":"/home/a/.claude","fetchedAtMs":1700000000250,)"
        R"("fiveHour":{"observedAtMs":1700000000250,"resetsAt":1700003601,"usedPercentage":43,"windowMinutes":300},)"
        R"("schema":2,"sessions":{"s1":{"accountUuid":"acct-A","fetchedAtMs":1700000000250,)"
        R"("fiveHour":{"resetsAt":1700003601,"usedPercentage":43,"windowMinutes":300},)"
        R"("sevenDay":{"resetsAt":1700300000,"usedPercentage":7,"windowMinutes":10080}}},)"
        R"("sevenDay":{"observedAtMs":1700000000250,"resetsAt":1700300000,"usedPercentage":7,"windowMinutes":10080},)"
        R"("writer":"skerrow"})";
    EXPECT_EQ(std::string(asStringView(files.files.at(cacheFile))), expected);

    // Without an account or a session the document has neither.
    MemoryFiles anonymous;
    ASSERT_TRUE(write(anonymous, payload("", window(7, T + 300000)), at(T), std::nullopt, std::nullopt));
    EXPECT_EQ(std::string(asStringView(anonymous.files.at(cacheFile))),
              R"({"dir":"/home/a/.claude","fetchedAtMs":1700000000000,"schema":2,)"
              R"("sevenDay":{"observedAtMs":1700000000000,"resetsAt":1700300000,"usedPercentage":7,"windowMinutes":10080},)"
              R"("writer":"skerrow"})");
}

TEST(UsageBridgeCache, readsTheStatusLinePayloadsRateLimits) {
    struct Case {
        const char* name;
        std::string body;
        std::optional<RateWindows> expected;
    };
    // Halves round away from zero in both directions: 42.5 gives 43 and -0.5 gives -1. Each window
    // is judged alone, so a bad one is dropped and the other survives; the result is empty only
    // when neither is usable. 1e19 is above the largest signed 64-bit value, about 9.22e18, so
    // that window is dropped instead of being cut to fit.
    const Case cases[] = {
        {"both windows, rounded halves away from zero", payload(window(42.5, T + 10.5), window(-0.5, T + 20.4)),
         RateWindows{RateWindow{43, at(T + 11), 300}, RateWindow{-1, at(T + 20), 10080}}},
        {"weekly alone, percentage not clamped", payload("", window(130, T)), RateWindows{std::nullopt, RateWindow{130, at(T), 10080}}},
        {"a window without a numeric reset is dropped", payload(R"({"used_percentage":5,"resets_at":"soon"})", window(1, T)),
         RateWindows{std::nullopt, RateWindow{1, at(T), 10080}}},
        {"neither window usable", payload(R"({"used_percentage":5})", R"({"resets_at":5})"), std::nullopt},
        {"a percentage beyond 64 bits", payload(window(1e19, T), ""), std::nullopt},
        {"a reset the clock cannot hold", payload(window(1, 1e300), ""), std::nullopt},
        {"no rate_limits", R"({"session_id":"s1"})", std::nullopt},
        {"rate_limits not an object", R"({"rate_limits":[1]})", std::nullopt},
        {"not JSON", "five_hour: 40%", std::nullopt},
        {"not an object", "[]", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseStatusLinePayload(bytesOf(c.body)), c.expected) << c.name;
    }
}

TEST(UsageBridgeCache, mergeNeverMovesAWindowBackwards) {
    // A live mark of 80 that each row sets against one report.
    const RateWindow stored{80, at(T + 1000), 300};
    const RateWindows existing{stored, std::nullopt};
    struct Case {
        const char* name;
        std::optional<RateWindow> incoming;
        std::optional<TimePoint> stamp;
        std::optional<RateWindow> expected;
    };
    // For the same reset the higher percentage wins, and a lower one replaces it only when the
    // stored stamp is more than 600 s old: at 600 the 80 stays, at 601 the 70 takes over. A later
    // reset means a new window and wins even at 3. An earlier reset, or one that is not after the
    // current moment, is ignored.
    const Case cases[] = {
        {"higher report, same reset", RateWindow{85, at(T + 1000), 300}, std::nullopt, RateWindow{85, at(T + 1000), 300}},
        {"lower report, stamp 300 s old", RateWindow{70, at(T + 1000), 300}, at(T - 300), stored},
        {"lower report, stamp exactly 600 s old", RateWindow{70, at(T + 1000), 300}, at(T - 600), stored},
        {"lower report, stamp 601 s old", RateWindow{70, at(T + 1000), 300}, at(T - 601), RateWindow{70, at(T + 1000), 300}},
        {"lower report, no stamp", RateWindow{70, at(T + 1000), 300}, std::nullopt, stored},
        {"later reset at a lower percentage", RateWindow{3, at(T + 2000), 300}, std::nullopt, RateWindow{3, at(T + 2000), 300}},
        {"earlier reset", RateWindow{95, at(T + 500), 300}, std::nullopt, stored},
        {"report already reset", RateWindow{95, at(T), 300}, std::nullopt, stored},
        {"no report", std::nullopt, std::nullopt, stored},
    };
    for (const Case& c : cases) {
        // The weekly slot is empty on both sides, so the second check below shows that merging one
        // window does not fill the other.
        const RateWindows result =
            merged(existing, WindowObservations{c.stamp, std::nullopt}, RateWindows{c.incoming, std::nullopt}, at(T));
        EXPECT_EQ(result.fiveHour, c.expected) << c.name;
        EXPECT_EQ(result.sevenDay, std::nullopt) << c.name;
    }
    // A stored window whose reset has passed gives way to anything live, and to nothing.
    const RateWindows lapsed{RateWindow{99, at(T), 300}, std::nullopt};
    EXPECT_EQ(merged(lapsed, RateWindows{RateWindow{1, at(T + 5), 300}, std::nullopt}, at(T)).fiveHour, (RateWindow{1, at(T + 5), 300}));
    EXPECT_EQ(merged(lapsed, RateWindows{}, at(T)), RateWindows{});
    // Without stamps a lower percentage for the same reset never wins.
    EXPECT_EQ(merged(existing, RateWindows{RateWindow{10, at(T + 1000), 300}, std::nullopt}, at(T)).fiveHour, stored);
}

TEST(UsageBridgeCache, writeKeepsAnUnconfirmedHighMarkOnlyForAWhile) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> stampAgo;   // seconds before now of the stored stamp
        std::int64_t expectedPercentage;
        std::int64_t expectedStamp;             // milliseconds
    };
    // The stamp belongs to the percentage that is kept. When 80 stays, its old stamp stays too, so
    // repeated lower reports cannot keep renewing it; when 70 wins, it is stamped with the current
    // moment. A mark without a stamp is kept and stamped now, which starts its 600 s.
    const Case cases[] = {
        {"stamp 300 s old", 300, 80, (T - 300) * 1000},
        {"stamp 601 s old", 601, 70, T * 1000},
        {"no stamp", std::nullopt, 80, T * 1000},
    };
    for (const Case& c : cases) {
        MemoryFiles files;
        // The file's own `fetchedAtMs` is 700 s old, past the limit. That 80 still wins in the row
        // without a stamp shows that this time is not used in place of a missing window stamp.
        JSON stored = {{"accountUuid", "acct-A"}, {"fetchedAtMs", (T - 700) * 1000},
                       {"fiveHour", {{"usedPercentage", 80}, {"resetsAt", T + 1000}, {"windowMinutes", 300}}}};
        if (c.stampAgo) stored["fiveHour"]["observedAtMs"] = (T - *c.stampAgo) * 1000;
        files.put(cacheFile, stored.dump());
        ASSERT_TRUE(write(files, payload(window(70, T + 1000), ""), at(T))) << c.name;
        const JSON result = files.stored();
        EXPECT_EQ(result["fiveHour"]["usedPercentage"], c.expectedPercentage) << c.name;
        EXPECT_EQ(result["fiveHour"]["observedAtMs"], c.expectedStamp) << c.name;
        // The session entry always holds what this session reported.
        EXPECT_EQ(result["sessions"]["s1"]["fiveHour"]["usedPercentage"], 70) << c.name;
    }
}

TEST(UsageBridgeCache, windowsOfAnotherAccountAreDroppedButItsSessionsStay) {
    MemoryFiles files;
    // The file belongs to acct-B, and both of its windows are still live at `T`, so they can
    // disappear only because the account differs.
    const JSON stored = {
        {"accountUuid", "acct-B"},
        {"fetchedAtMs", (T - 60) * 1000},
        {"fiveHour", {{"usedPercentage", 90}, {"resetsAt", T + 9000}, {"windowMinutes", 300}, {"observedAtMs", (T - 60) * 1000}}},
        {"sevenDay", {{"usedPercentage", 50}, {"resetsAt", T + 90000}, {"windowMinutes", 10080}}},
        {"sessions", {{"other", {{"fetchedAtMs", (T - 60) * 1000}, {"accountUuid", "acct-B"},
                                 {"sevenDay", {{"usedPercentage", 50}, {"resetsAt", T + 90000}, {"windowMinutes", 10080}}}}}}},
    };
    files.put(cacheFile, stored.dump());
    // The five-hour report has already reset; only the live weekly window is kept.
    ASSERT_TRUE(write(files, payload(window(20, T - 1), window(10, T + 5000)), at(T)));
    const JSON result = files.stored();
    EXPECT_EQ(result["accountUuid"], "acct-A");
    EXPECT_FALSE(result.contains("fiveHour"));
    // The new weekly reset, T + 5000, comes before the stored T + 90000. Within one account the
    // stored window would win, so this result shows that the old windows are discarded before the
    // merge.
    EXPECT_EQ(result["sevenDay"], JSON::parse(R"({"usedPercentage":10,"resetsAt":1700005000,"windowMinutes":10080,"observedAtMs":1700000000000})"));
    ASSERT_TRUE(result["sessions"].contains("other"));
    EXPECT_EQ(result["sessions"]["other"]["accountUuid"], "acct-B");
    // The session entry also leaves out a window that has already reset.
    EXPECT_FALSE(result["sessions"]["s1"].contains("fiveHour"));

    // Without a known account the stored windows count as this folder's, and the file loses its account.
    MemoryFiles unknown;
    unknown.put(cacheFile, stored.dump());
    // The merge runs as for one account: 90 beats 20 for the same reset because its stamp is only
    // 60 s old, and the week stays because the report has none.
    ASSERT_TRUE(write(unknown, payload(window(20, T + 9000), ""), at(T), std::nullopt));
    const JSON kept = unknown.stored();
    EXPECT_FALSE(kept.contains("accountUuid"));
    EXPECT_EQ(kept["fiveHour"]["usedPercentage"], 90);
    EXPECT_EQ(kept["sevenDay"]["usedPercentage"], 50);
}

TEST(UsageBridgeCache, aSessionStaysOnItsAccountWhileItsWeeklyWindowIsTheSame) {
    struct Case {
        const char* name;
        std::string sevenDay;   // of the new report
        std::string expectedAccount;
        std::optional<std::string> expectedStore;
    };
    // The weekly reset stored for both the folder and the session; the rows move the new one
    // around it.
    const std::int64_t reset = T + 100000;
    // Resets less than 60 s apart, either way, count as the same weekly window. The session then
    // stays on acct-A, and the account now in use is noted beside it as the store. At 60 s, or
    // with no weekly window to compare, the session moves to acct-B and no store is noted.
    const Case cases[] = {
        {"weekly reset 59 s apart", window(5, reset + 59), "acct-A", "acct-B"},
        {"weekly reset 59 s earlier", window(5, reset - 59), "acct-A", "acct-B"},
        {"weekly reset 60 s apart", window(5, reset + 60), "acct-B", std::nullopt},
        {"no weekly window", "", "acct-B", std::nullopt},
    };
    for (const Case& c : cases) {
        MemoryFiles files;
        const JSON stored = {
            {"accountUuid", "acct-A"},
            {"fetchedAtMs", (T - 60) * 1000},
            {"sevenDay", {{"usedPercentage", 4}, {"resetsAt", reset}, {"windowMinutes", 10080}}},
            {"sessions", {{"s1", {{"fetchedAtMs", (T - 60) * 1000}, {"accountUuid", "acct-A"},
                                  {"sevenDay", {{"usedPercentage", 4}, {"resetsAt", reset}, {"windowMinutes", 10080}}}}}}},
        };
        files.put(cacheFile, stored.dump());
        // The write is made as acct-B while the stored entry for `s1` says acct-A, as happens when
        // the login changes during a running session.
        ASSERT_TRUE(write(files, payload(window(1, T + 3000), c.sevenDay), at(T), "acct-B")) << c.name;
        const JSON entry = files.stored()["sessions"]["s1"];
        EXPECT_EQ(entry["accountUuid"], c.expectedAccount) << c.name;
        EXPECT_EQ(entry.contains("storeAccountUuid"), c.expectedStore.has_value()) << c.name;
        if (c.expectedStore) {
            EXPECT_EQ(entry["storeAccountUuid"], *c.expectedStore) << c.name;
        }
    }
}

TEST(UsageBridgeCache, entryStampFollowsTheFoldersAccount) {
    // Used as both the earlier and the new report, so the weekly windows match in each row and
    // only the accounts decide.
    const RateWindows weekly{std::nullopt, RateWindow{1, at(T + 100), 10080}};
    const SessionReading onA{"s", weekly, at(T), "a", std::nullopt};
    const SessionReading heldOnA{"s", weekly, at(T), "a", "b"};
    const SessionReading noAccount{"s", weekly, at(T), std::nullopt, std::nullopt};
    struct Case {
        const char* name;
        std::optional<SessionReading> previous;
        std::optional<std::string> identity;
        EntryStamp expected;
    };
    // Each expected pair is the entry's account followed by its store. Without an identity the
    // earlier pair is carried over unchanged. When the identity equals the entry's own account
    // again, the store is cleared: "a" held with store "b" goes back to "a" alone.
    const Case cases[] = {
        {"no identity keeps the previous stamp", heldOnA, std::nullopt, {"a", "b"}},
        {"no identity and no previous entry", std::nullopt, std::nullopt, {}},
        {"new session", std::nullopt, "b", {"b", std::nullopt}},
        {"previous without account", noAccount, "b", {"b", std::nullopt}},
        {"same account", heldOnA, "a", {"a", std::nullopt}},
        {"other account, same weekly window", onA, "b", {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(entryStamp(c.previous, weekly, c.identity), c.expected) << c.name;
}

TEST(UsageBridgeCache, prunesToTheNewestSessionsWithinRetention) {
    const RateWindows windows{RateWindow{1, at(T + 100), 300}, std::nullopt};
    std::vector<SessionReading> entries;
    // Builds 65 entries, one more than the limit, with fetch times one second apart from T - 65 to
    // T - 1, so exactly one has to go and it is the first.
    for (int i = 0; i < 65; ++i) {
        entries.push_back(SessionReading{"s" + std::to_string(100 + i), windows, at(T - 65 + i), std::nullopt, std::nullopt});
    }
    const auto capped = pruned(entries, std::nullopt, at(T));
    ASSERT_EQ(capped.size(), maxSessions);
    EXPECT_EQ(capped.front().sessionId, "s101");   // the oldest, s100, is gone
    EXPECT_EQ(capped.back().sessionId, "s164");

    // An age of 608400 s is still kept and one second more is not. A time in the future does not
    // count against an entry, but an entry without windows is dropped. Of the two entries named
    // "dup" one remains, here the one that is both newer and listed later.
    const std::vector<SessionReading> mixed{
        {"old", windows, at(T - 608401), std::nullopt, std::nullopt},
        {"edge", windows, at(T - 608400), std::nullopt, std::nullopt},
        {"future", windows, at(T + 50), std::nullopt, std::nullopt},
        {"empty", RateWindows{}, at(T), std::nullopt, std::nullopt},
        {"dup", windows, at(T - 5), "first", std::nullopt},
        {"dup", windows, at(T - 4), "second", std::nullopt},
        {"B", windows, at(T), std::nullopt, std::nullopt},
    };
    const auto kept = pruned(mixed, SessionReading{"added", windows, at(T), std::nullopt, std::nullopt}, at(T));
    std::vector<std::string> ids;
    for (const auto& entry : kept) ids.push_back(entry.sessionId);
    // The result is ordered by id in byte order, not by age or input, which puts the capital "B"
    // before the lower-case names.
    EXPECT_EQ(ids, (std::vector<std::string>{"B", "added", "dup", "edge", "future"}));
    EXPECT_EQ(kept[2].accountUuid, "second");
}

TEST(UsageBridgeCache, writeWithoutASessionStillAgesOutOldEntries) {
    MemoryFiles files;
    // Used as the root window and in both session entries, so the two sessions differ only in
    // their fetch time.
    const JSON entry = {{"usedPercentage", 3}, {"resetsAt", T + 500}, {"windowMinutes", 300}};
    files.put(cacheFile, JSON{{"fetchedAtMs", T * 1000},
                              {"fiveHour", entry},
                              {"sessions", {{"stale", {{"fetchedAtMs", (T - 608401) * 1000}, {"fiveHour", entry}}},
                                            {"fresh", {{"fetchedAtMs", (T - 10) * 1000}, {"fiveHour", entry}}}}}}
                             .dump());
    // The report repeats the stored window and names no session, so no entry is added, yet the
    // stale one is still removed by the rewrite.
    ASSERT_TRUE(write(files, payload(window(3, T + 500), ""), at(T), "acct-A", std::nullopt));
    const JSON sessions = files.stored()["sessions"];
    EXPECT_EQ(sessions.size(), 1u);
    EXPECT_TRUE(sessions.contains("fresh"));
}

TEST(UsageBridgeCache, writeLeavesTheFileAloneWhenThereIsNothingToRecord) {
    struct Case {
        const char* name;
        std::string body;
    };
    // In the last row both windows are readable, but a reset at `T` or before it has passed, so
    // nothing live is left to store.
    const Case cases[] = {
        {"no rate_limits", R"({"session_id":"s1"})"},
        {"no numeric resets", payload(R"({"used_percentage":1,"resets_at":null})", R"({"used_percentage":1})")},
        {"both windows already reset", payload(window(10, T), window(10, T - 5))},
    };
    for (const Case& c : cases) {
        MemoryFiles files;
        EXPECT_FALSE(write(files, c.body, at(T))) << c.name;
        // The zero count tells a write that was skipped from one that was tried and refused, since
        // both return false.
        EXPECT_EQ(files.writes, 0) << c.name;
    }
    MemoryFiles failing;
    failing.failWrites = true;
    EXPECT_FALSE(write(failing, payload(window(1, T + 10), ""), at(T)));
    // With a live window the write is attempted, and its failure is passed on to the caller.
    EXPECT_EQ(failing.writes, 1);
}

TEST(UsageBridgeCache, encodesSessionAccountsOnlyWhereTheyMeanSomething) {
    const RateWindows windows{RateWindow{1, at(T + 100), 300}, std::nullopt};
    // An account or store is written only when it is not empty, and a store also needs the entry
    // to have an account value and to differ from it. In row "d" there is no account value, so "y"
    // is dropped; in row "c" the account is empty but present, so "y" is kept.
    const std::vector<SessionReading> sessions{
        {"a", windows, at(T), "", std::nullopt},        // empty account: not written
        {"b", windows, at(T), "x", "x"},                // same store: not written
        {"c", windows, at(T), "", "y"},                 // empty account still carries a different store
        {"d", windows, at(T), std::nullopt, "y"},       // no account: no store
        {"e", windows, at(T), "x", ""},
    };
    // An empty account for the whole file is left out as well, and without observation stamps the
    // root window has no `observedAtMs`.
    const auto data = encode(windows, "/d", at(T), "", std::nullopt, sessions);
    ASSERT_TRUE(data);
    const JSON root = JSON::parse(asStringView(*data));
    EXPECT_FALSE(root.contains("accountUuid"));
    EXPECT_FALSE(root["fiveHour"].contains("observedAtMs"));
    const JSON expected = JSON::parse(R"({
        "a": {"fetchedAtMs": 1700000000000},
        "b": {"fetchedAtMs": 1700000000000, "accountUuid": "x"},
        "c": {"fetchedAtMs": 1700000000000, "storeAccountUuid": "y"},
        "d": {"fetchedAtMs": 1700000000000},
        "e": {"fetchedAtMs": 1700000000000, "accountUuid": "x"}})");
    for (auto& [id, entry] : root["sessions"].items()) {
        JSON withoutWindow = entry;
        // The window is the same in every entry, so removing it leaves just the time and account
        // fields to compare.
        withoutWindow.erase("fiveHour");
        EXPECT_EQ(withoutWindow, expected[id]) << id;
    }
    // Text that is not UTF-8 cannot be serialised.
    EXPECT_FALSE(encode(windows, "/d\xff", at(T), std::nullopt, std::nullopt, {}));
}

TEST(UsageBridgeCache, readsACacheFileWhateverItsSchemaOrWriter) {
    MemoryFiles files;
    // The session map mixes usable and unusable entries. "broken" has no usable window, "undated"
    // has no fetch time and "scalar" is not an object, so those three are skipped without spoiling
    // the rest. In "zeta" only the account has the wrong type, so the entry survives without one.
    files.put(cacheFile, R"({"schema":1,"writer":"other","dir":"/elsewhere","fetchedAtMs":1700000000500,
        "accountUuid":"",
        "fiveHour":{"usedPercentage":42.5,"resetsAt":1700003600.25,"windowMinutes":300},
        "sessions":{
          "zeta":{"fetchedAtMs":1700000000000,"accountUuid":7,"sevenDay":{"usedPercentage":1,"resetsAt":1700100000,"windowMinutes":10080}},
          "alpha":{"fetchedAtMs":1700000000000,"storeAccountUuid":"b","accountUuid":"a","fiveHour":{"usedPercentage":2,"resetsAt":1700000100,"windowMinutes":300}},
          "broken":{"fetchedAtMs":1700000000000,"fiveHour":{"usedPercentage":"2"}},
          "undated":{"fiveHour":{"usedPercentage":2,"resetsAt":1700000100,"windowMinutes":300}},
          "scalar":5}})");
    const auto reading = readDetailed(folder, home, files.reader());
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->dir, folder);   // the folder asked for, not the stored "dir"
    EXPECT_EQ(reading->fetchedAt, at(T, 500));
    // An empty account in the file comes back as an empty string, not as a missing value.
    EXPECT_EQ(reading->accountUuid, "");
    // The percentage is rounded, 42.5 to 43, but the reset keeps its quarter second, whereas a
    // reset in a status line payload is rounded to whole seconds.
    EXPECT_EQ(reading->windows.fiveHour, (RateWindow{43, at(T + 3600, 250), 300}));
    ASSERT_EQ(reading->sessions.size(), 2u);
    // Sessions come back ordered by id, so "alpha" is first although the file lists "zeta" before
    // it.
    EXPECT_EQ(reading->sessions[0], (SessionReading{"alpha", RateWindows{RateWindow{2, at(T + 100), 300}, std::nullopt},
                                                    at(T), "a", "b"}));
    EXPECT_TRUE(reading->sessions[0].isHeldAcrossLogin());
    EXPECT_EQ(reading->sessions[1].sessionId, "zeta");
    EXPECT_EQ(reading->sessions[1].accountUuid, std::nullopt);
    // The short form returns just the root windows and fetch time of the same reading.
    EXPECT_EQ(read(folder, home, files.reader()),
              (AccountUsageParser::LimitsReading{reading->windows, reading->fetchedAt}));

    // A malformed session map still yields the root windows.
    files.put(cacheFile, R"({"fetchedAtMs":1,"sevenDay":{"usedPercentage":1,"resetsAt":2,"windowMinutes":3},"sessions":[1]})");
    ASSERT_TRUE(readDetailed(folder, home, files.reader()));
    EXPECT_TRUE(readDetailed(folder, home, files.reader())->sessions.empty());

    // Each text lacks something the root cannot do without: the fetch time, a usable window, an
    // object at the top, or complete JSON.
    for (const char* text : {R"({"fiveHour":{"usedPercentage":1,"resetsAt":2,"windowMinutes":3}})",
                             R"({"fetchedAtMs":1,"fiveHour":{"usedPercentage":1}})", "[]", "{"}) {
        files.put(cacheFile, text);
        EXPECT_FALSE(readDetailed(folder, home, files.reader())) << text;
    }
    // Nothing is stored for this folder, so a missing file gives an empty result like an
    // unreadable one.
    EXPECT_FALSE(readDetailed("/nowhere", home, files.reader()));
}

TEST(UsageBridgeCache, isHeldAcrossLoginOnlyWhenBothAccountsDiffer) {
    struct Case {
        std::optional<std::string> account, store;
        bool expected;
    };
    // A missing account or store is not a difference; both must be present and unequal.
    const Case cases[] = {{"a", "a", false}, {"a", "b", true}, {std::nullopt, "b", false}, {"a", std::nullopt, false}};
    for (const Case& c : cases) {
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ((SessionReading{"s", {}, {}, c.account, c.store}.isHeldAcrossLogin()), c.expected);
    }
}

TEST(UsageBridgeCache, orphanCachesKeepTheNewestReadableCacheOfEachFolder) {
    MemoryFiles files;
    const std::string usage = directory(home);
    // Builds a cache with one five-hour window, whose percentage tells the tests which file was
    // chosen.
    const auto cache = [](std::string_view dir, std::int64_t fetchedAtMs, int used) {
        return JSON{{"dir", dir}, {"fetchedAtMs", fetchedAtMs},
                    {"fiveHour", {{"usedPercentage", used}, {"resetsAt", T}, {"windowMinutes", 300}}}}
            .dump();
    };
    // The two spellings of the accent name the same folder, so these three files compete for one
    // entry. Time decides first, 3000 over 2000, and the place in the listing settles a tie.
    files.put(usage + "/one.json", cache("/p/cafe\u0301", 2000, 1));
    files.put(usage + "/two.json", cache("/p/caf\u00e9", 3000, 2));      // later: wins
    files.put(usage + "/three.json", cache("/p/caf\u00e9", 3000, 3));    // as new, listed later: loses
    files.put(usage + "/same-a.json", cache("/q", 5000, 4));              // equal times: the first listed wins
    files.put(usage + "/same-b.json", cache("/q", 5000, 5));
    // The content of this file and the next two would be readable, so only their names rule them
    // out: by the prefix here, then by the capitals in the suffix, then by not ending in `.json`.
    files.put(usage + "/statusline-original-abc.json", cache("/stash", 1, 1));
    files.put(usage + "/upper.JSON", cache("/upper", 1, 1));
    files.put(usage + "/x.json.tmp-4242", cache("/tmp", 1, 1));
    // An empty folder name cannot serve as a key, and the file after it has no window, so both are
    // passed over.
    files.put(usage + "/nodir.json", cache("", 1, 1));
    files.put(usage + "/nolimits.json", R"({"dir":"/nolimits","fetchedAtMs":1})");
    // The order matters because ties go to the name listed first. "missing.json" is listed but was
    // not stored, as when a file disappears between listing and reading, and it must not stop the
    // others.
    const std::vector<std::string> listing{"one.json",  "two.json",     "three.json", "same-a.json",
                                           "same-b.json", "statusline-original-abc.json", "upper.JSON",
                                           "x.json.tmp-4242", "nodir.json", "nolimits.json", "missing.json"};
    std::string listed;
    // The listing callback returns bare names; the folder it is asked for has to be joined to each
    // before reading.
    const auto result = orphanCaches(
        home, [&](const std::string& path) { listed = path; return listing; }, files.reader());
    EXPECT_EQ(listed, usage);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result.at("/p/caf\u00e9").windows.fiveHour->usedPercentage, 2);
    // The reported folder has the composed spelling, the same as its key in the map.
    EXPECT_EQ(result.at("/p/caf\u00e9").dir, "/p/caf\u00e9");
    EXPECT_EQ(result.at("/q").windows.fiveHour->usedPercentage, 4);
}

TEST(UsageBridgeCache, standardFilesAreOwnerOnlyAndLeaveNoTemporaryFile) {
    const torvel::testing::TemporaryFolder scratch{"torvel-usage-cache"};
    const std::string root = scratch.path();
    // With an empty root the paths below would start at the top of the file system, so the test
    // stops here.
    ASSERT_FALSE(root.empty());
    const std::string configDir = root + "/.claude";
    const std::string file = path(configDir, root);
    // Must match the name the writer uses for its temporary file. With another name the leftover
    // planted below would not be replaced, and the later check of the folder's contents would find
    // two files.
    const std::string temporary = file + ".tmp-" + std::to_string(::getpid());
    const Bytes body = bytesOf(payload(window(10, T + 100), ""));
    const FileManager manager = FileManager::standard();

    // The cache folder does not exist yet, so this write also has to create it with its
    // permissions.
    ASSERT_TRUE(UsageBridgeCache::write(body, configDir, root, at(T), "acct", "s1", manager));
    // The word `struct` is needed because a function of the same name hides the type.
    struct stat info {};
    ASSERT_EQ(::stat(directory(root).c_str(), &info), 0);
    // The mask removes the file type bits and leaves the permissions: full access for the owner on
    // the folder, read and write on the file, and nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(names(directory(root)), std::vector<std::string>{key(configDir) + ".json"});

    // A temporary file left by an earlier process with this id is replaced, then gone.
    ASSERT_TRUE(manager.writeAtomically(temporary, bytesOf("left over")));
    // Called by its full name because the helper above would use the shared folder and the map in
    // memory.
    ASSERT_TRUE(UsageBridgeCache::write(bytesOf(payload(window(20, T + 100), "")), configDir, root, at(T + 1), "acct", "s1",
                                        manager));
    EXPECT_EQ(names(directory(root)), std::vector<std::string>{key(configDir) + ".json"});
    // The higher percentage wins for the same reset, so reading 20 shows that the second write
    // really reached the disk.
    EXPECT_EQ(readDetailed(configDir, root, manager.readFile)->windows.fiveHour->usedPercentage, 20);

    // No cache folder can be made under a file: the write fails and says so.
    const std::string blocked = root + "/blocked";
    // Puts a plain file where the `.torvel` folder would have to be, so the cache folder below it
    // cannot be created.
    ASSERT_TRUE(manager.writeAtomically(blocked + "/.torvel", bytesOf("a file")));
    EXPECT_FALSE(UsageBridgeCache::write(body, configDir, blocked, at(T), "acct", "s1", manager));
}
