/*
 * Checks how Codex usage is worked out from rollout files and from a rate limits reply. The path
 * runs from file names (session and start time) through the head line (creator account) and the
 * tail (newest usable limits, signs of a resume) to the choice of files to read and the signals of
 * one home folder. Most tests feed in-memory lines built by the helpers below, with fixed times
 * around t0; the last one writes real files. An account is tied to a reading only when the session
 * was not resumed, and several tests depend on that rule.
 */
#include "TorvelCore/AccountUsage/Codex/CodexUsageReader.h"

#include "TorvelCore/AccountUsage/Codex/CodexRolloutFiles.h"

#include "Support/ProcessTimeZone.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>

using namespace torvel;
using namespace torvel::CodexUsageReader;
using namespace std::chrono_literals;

namespace {

// 2025-06-15T16:00:00 UTC, the same second as the default event stamp. That stamp adds 123 ms, so
// a time taken from the event can be told from the t0 passed in as a fallback.
const TimePoint t0 = TimePoint(std::chrono::seconds(1'750'003'200));
const std::string uuidA = "11111111-2222-3333-4444-555555555555";

std::string seconds(TimePoint t) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count());
}

// Numbers come in as raw JSON text, so a test can pass a fraction, a quoted string or an oversized
// value unchanged.
std::string windowJSON(std::string_view minutes, std::string_view used, std::string_view resets) {
    return R"({"window_minutes":)" + std::string(minutes) + R"(,"used_percent":)" + std::string(used) + R"(,"resets_at":)" +
           std::string(resets) + "}";
}

// Both optional pieces are spliced in as they are and must bring their own commas: extra starts
// with one and lands inside rate_limits, stamp ends with one. An empty stamp gives an event
// without a timestamp.
std::string event(const std::string& primary, const std::string& secondary, const std::string& extra = "",
                  const std::string& stamp = R"("timestamp":"2025-06-15T16:00:00.123Z",)") {
    return "{" + stamp + R"("type":"event_msg","payload":{"type":"token_count","rate_limits":{"primary":)" + primary +
           R"(,"secondary":)" + secondary + extra + "}}}";
}

// The five-hour window stays fixed, so two such events differ just in their weekly reset, which is
// what the resume verdict compares.
std::string weekEvent(TimePoint reset) {
    return event(windowJSON("300", "1", seconds(t0 + 1h)), windowJSON("10080", "7", seconds(reset)));
}

const std::string meta = R"({"type":"session_meta","payload":{"creator_account_id":")" + uuidA + R"("}})";

// Every line ends in a newline, the last one too, as in a rollout that was written out completely.
Bytes lines(const std::vector<std::string>& all) {
    std::string text;
    for (const std::string& line : all) text += line + "\n";
    return bytesOf(text);
}

Rollout rollout(std::string name, TimePoint modified) { return Rollout{"/h/.codex/sessions/" + std::move(name), modified}; }

// The index must be a single digit from 1 to 9, or the date and the first UUID group get the wrong
// length. A higher index means a later start in the name, independent of the modification time
// given to rollout().
std::string name(int index) {
    return "rollout-2025-06-0" + std::to_string(index) + "T10-00-00-0000000" + std::to_string(index) +
           "-0000-0000-0000-000000000000.jsonl";
}

} // namespace

TEST(CodexUsageReader, rolloutNamesGiveTheSessionAndItsLocalStart) {
    // The time in a file name is local and carries no zone, so the test pins one. Madrid is an
    // hour ahead of UTC in January, hence 03:04:05 in the name becomes 02:04:05 UTC.
    torvel::testing::ProcessTimeZone zone("Europe/Madrid");
    const std::string path = "/h/.codex/sessions/rollout-2025-01-02T03-04-05-ABCDEF01-2345-6789-ABCD-EF0123456789.jsonl";
    EXPECT_EQ(sessionId(path), "abcdef01-2345-6789-abcd-ef0123456789");
    EXPECT_EQ(createdAt(path), torvel::testing::utcMoment(2025, 1, 2, 2, 4, 5));
    // Cutting six characters removes ".jsonl"; without the extension the name is not a rollout.
    EXPECT_EQ(sessionId(path.substr(0, path.size() - 6)), std::nullopt);
    // The tail of this name is 36 characters long, the length of a UUID, so it has to be refused
    // for its shape.
    EXPECT_EQ(sessionId("/h/rollout-2025-01-02T03-04-05-not-a-uuid-at-all-but-long-enough-xx.jsonl"), std::nullopt);
    // February 31 must be refused rather than rolled over into March, and the cut-off name on the
    // next line must not be read past its end.
    EXPECT_EQ(createdAt("/h/rollout-2025-02-31T03-04-05-x.jsonl"), std::nullopt);
    EXPECT_EQ(createdAt("/h/rollout-2025-01-0"), std::nullopt);
}

TEST(CodexUsageReader, windowsRoundAndRefuseMilliseconds) {
    // Halves round away from zero: 12.5 gives 13 and -0.5 gives -1. A quoted number is refused,
    // not converted.
    const std::pair<std::string, std::optional<std::int64_t>> used[] = {
        {"12.5", 13}, {"12.4", 12}, {"-0.5", -1}, {"\"12\"", std::nullopt}};
    for (const auto& [text, expected] : used) {
        const JSON value = JSON::parse(windowJSON("300", text, seconds(t0)));
        const std::optional<MinutesAndWindow> result = window(&value);
        EXPECT_EQ(result ? std::optional<std::int64_t>(result->window.usedPercentage) : std::nullopt, expected) << text;
    }
    // A reset this large is taken for milliseconds, and the whole window is refused instead of
    // being placed far in the future.
    const JSON millis = JSON::parse(windowJSON("300", "1", "1000000000000"));
    EXPECT_EQ(window(&millis), std::nullopt);
    // Length and reset are rounded as well: 299.6 minutes becomes 300, so the window still counts
    // as the five-hour one, and the half second moves the reset to t0 + 1s.
    const JSON fine = JSON::parse(windowJSON("299.6", "1", "1750003200.5"));
    EXPECT_EQ(window(&fine), (MinutesAndWindow{300, RateWindow{1, t0 + 1s, 300}}));
    EXPECT_EQ(window(nullptr), std::nullopt);
}

TEST(CodexUsageReader, parseTailTakesTheNewestUsableEvent) {
    const std::string five = windowJSON("300", "42", seconds(t0 + 1h));
    const std::string week = windowJSON("10080", "7", seconds(t0 + 100h));
    const std::string hour = windowJSON("60", "9", seconds(t0 + 1h));
    // The second event is newer but belongs to another limit_id, so the first supplies the result.
    // The plan shows which one was used, because the windows are identical.
    std::optional<TailLimits> limits = parseTail(
        lines({event(five, week, R"(,"plan_type":"plus")"), event(five, week, R"(,"limit_id":"other")")}), t0);
    ASSERT_TRUE(limits);
    EXPECT_EQ(limits->planRaw, "plus");
    EXPECT_EQ(limits->windows.fiveHour->usedPercentage, 42);
    EXPECT_EQ(limits->windows.sevenDay->windowMinutes, 10080);
    EXPECT_EQ(limits->fetchedAt, torvel::testing::utcMoment(2025, 6, 15, 16, 0) + 123ms);

    // An hour-long window alone is skipped; two five-hour windows keep the primary one.
    limits = parseTail(lines({event(five, week, "", ""), event(hour, hour)}), t0);
    // The usable event has no timestamp, so the time passed in is returned. Had the skipped
    // hour-long event supplied it, the result would be 123 ms later.
    EXPECT_EQ(limits->fetchedAt, t0);
    limits = parseTail(lines({event(five, windowJSON("300", "99", seconds(t0 + 1h)), "", R"("timestamp":"2025-06-15T16:00:00Z",)")}), t0);
    EXPECT_EQ(limits->windows.fiveHour->usedPercentage, 42);
    // The second 300-minute window is dropped; it does not move into the weekly slot.
    EXPECT_FALSE(limits->windows.sevenDay);
    EXPECT_EQ(limits->fetchedAt, torvel::testing::utcMoment(2025, 6, 15, 16, 0));
    EXPECT_EQ(parseTail(Bytes{}, t0), std::nullopt);
    // A line that is not JSON is passed over without an error, and with no five-hour or weekly
    // window left there is no result at all.
    EXPECT_EQ(parseTail(lines({"not json", event(hour, hour)}), t0), std::nullopt);
}

TEST(CodexUsageReader, theCreatorIsTheFirstLinesSessionMeta) {
    // The id is returned in lower case, so ids that differ only in case compare equal later on.
    EXPECT_EQ(parseSessionMetaAccount(lines({R"({"type":"session_meta","payload":{"creator_account_id":"11111111-2222-3333-4444-55555555555A"}})"})),
              "11111111-2222-3333-4444-55555555555a");
    EXPECT_EQ(parseSessionMetaAccount(lines({R"({"type":"event_msg","payload":{"creator_account_id":")" + uuidA + "\"}}"})),
              std::nullopt);
    // Only the very first line counts. A valid header on the second line is ignored, and an id
    // that is not a UUID gives no account either.
    EXPECT_EQ(parseSessionMetaAccount(lines({"", meta})), std::nullopt);
    EXPECT_EQ(parseSessionMetaAccount(Bytes{}), std::nullopt);
    EXPECT_EQ(parseSessionMetaAccount(lines({R"({"type":"session_meta","payload":{"creator_account_id":"nope"}})"})),
              std::nullopt);
}

// A second session header marks a resume, possibly under another account. The weekly resets on
// either side of it then decide: the same account's reset stays put or moves on by a whole week,
// give or take a small drift. Thirty seconds off passes, half a week does not, and neither does a
// step back of one week. A verdict needs an event before the header and a file seen from its
// start, otherwise the account counts as unknown.
TEST(CodexUsageReader, resumeVerdicts) {
    const TimePoint reset = t0 + 100h;
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        ResumeVerdict verdict;
    };
    const Case cases[] = {
        {"no second header", {meta, weekEvent(reset)}, ResumeVerdict::notResumed},
        {"second header after the last event", {meta, weekEvent(reset), meta}, ResumeVerdict::notResumed},
        {"a week later and 30 s", {meta, weekEvent(reset), meta, weekEvent(reset + 7 * 24h + 30s)}, ResumeVerdict::sameAccount},
        {"the same week less 30 s", {meta, weekEvent(reset), meta, weekEvent(reset - 30s)}, ResumeVerdict::sameAccount},
        {"half a week later", {meta, weekEvent(reset), meta, weekEvent(reset + 84h)}, ResumeVerdict::otherOrUnknown},
        {"a week earlier", {meta, weekEvent(reset), meta, weekEvent(reset - 7 * 24h)}, ResumeVerdict::otherOrUnknown},
        {"the tail starts inside the file", {weekEvent(reset), meta, weekEvent(reset)}, ResumeVerdict::otherOrUnknown},
        {"no event before the header", {meta, meta, weekEvent(reset)}, ResumeVerdict::otherOrUnknown},
        {"no limits at all", {meta, meta}, ResumeVerdict::notResumed},
    };
    for (const Case& c : cases) EXPECT_EQ(resumeVerdict(lines(c.lines)), c.verdict) << c.name;
    // This asks just whether a resume came before the last reading. Row 2 is true although its
    // verdict is sameAccount.
    EXPECT_TRUE(resumedBeforeLastReading(lines(cases[2].lines)));
    EXPECT_FALSE(resumedBeforeLastReading(lines(cases[0].lines)));
}

TEST(CodexUsageReader, inWindowKeepsExactlyOneWeek) {
    // The limit is inclusive: a file exactly seven days old stays and one second more drops it. A
    // modification time ahead of t0 is kept too.
    const std::vector<Rollout> rollouts{rollout(name(1), t0 - 7 * 24h), rollout(name(2), t0 - 7 * 24h - 1s),
                                        rollout(name(3), t0 + 1h)};
    EXPECT_EQ(inWindow(rollouts, t0), (std::vector<Rollout>{rollouts[0], rollouts[2]}));
}

TEST(CodexUsageReader, coveringReadingsReadTheNewestThenLookForUncoveredAccounts) {
    // From the newest: A, A, B, B, C; cap 2.
    std::vector<Rollout> rollouts;
    const std::map<std::string, std::string> creators{{name(1), "a"}, {name(2), "a"}, {name(3), "b"}, {name(4), "b"}, {name(5), "c"}};
    for (int index = 1; index <= 5; ++index) rollouts.push_back(rollout(name(index), t0 - std::chrono::minutes(index)));
    // Eight days old, so it falls outside the window and must not show up among the paths read.
    rollouts.push_back(rollout(name(6), t0 - 8 * 24h));
    auto creatorOf = [&](const std::string& path) -> std::optional<std::string> {
        const auto found = creators.find(path.substr(path.rfind('/') + 1));
        return found == creators.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    std::vector<std::string> readPaths;
    std::set<std::string> resumed;
    // Records the order of the reads, which is what the test compares. The resumed flag is looked
    // up by the name just pushed, so a later step can change it through the set captured by
    // reference.
    auto read = [&](const Rollout& r) -> std::optional<Reading> {
        readPaths.push_back(r.path.substr(r.path.rfind('/') + 1));
        Reading reading;
        reading.sessionId = *sessionId(r.path);
        reading.creatorAccountId = creatorOf(r.path);
        reading.resumed = resumed.contains(readPaths.back());
        return reading;
    };
    // The cap takes files 1 and 2, both of account a. File 3 is read because b is uncovered, file
    // 4 is skipped because b is covered by then, and file 5 is read for c.
    std::vector<Reading> result = coveringReadings(rollouts, t0, 2, read, creatorOf, 200);
    EXPECT_EQ(readPaths, (std::vector<std::string>{name(1), name(2), name(3), name(5)}));
    ASSERT_EQ(result.size(), 4u);
    // Results are ordered by session id, not by the order in which the files were read.
    EXPECT_TRUE(std::is_sorted(result.begin(), result.end(),
                               [](const Reading& a, const Reading& b) { return a.sessionId < b.sessionId; }));

    readPaths.clear();
    // A resumed reading does not prove its creator's account, so file 3 no longer covers b and
    // file 4 has to be read as well.
    resumed = {name(3)};
    result = coveringReadings(rollouts, t0, 2, read, creatorOf, 200);
    EXPECT_EQ(readPaths, (std::vector<std::string>{name(1), name(2), name(3), name(4), name(5)}));

    readPaths.clear();
    resumed.clear();
    // With a last argument of 0 no file beyond the cap is considered, so b and c stay uncovered.
    coveringReadings(rollouts, t0, 2, read, creatorOf, 0);
    EXPECT_EQ(readPaths, (std::vector<std::string>{name(1), name(2)}));
}

TEST(CodexUsageReader, currentAccountIsTheCreatorOfTheLatestStart) {
    // The second file was modified last but started a day earlier, so it loses. The first and
    // third started at the same second, and the tie goes to the third although the first was
    // modified later.
    const std::vector<Rollout> rollouts{
        rollout("rollout-2025-06-02T10-00-00-00000000-0000-0000-0000-000000000001.jsonl", t0 - 1h),
        rollout("rollout-2025-06-01T10-00-00-00000000-0000-0000-0000-000000000002.jsonl", t0),
        rollout("rollout-2025-06-02T10-00-00-00000000-0000-0000-0000-000000000003.jsonl", t0 - 2h),
    };
    // Takes the character just before ".jsonl", the final digit of the session id, as the account.
    auto creatorOf = [](const std::string& path) -> std::optional<std::string> { return path.substr(path.size() - 7, 1); };
    EXPECT_EQ(currentAccount(rollouts, t0, creatorOf), "codex-account:3");
    EXPECT_EQ(currentAccount(rollouts, t0, [](const std::string&) { return std::optional<std::string>(); }), std::nullopt);
}

TEST(CodexUsageReader, signalsOfAHome) {
    // The two readings disagree on purpose: newest was fetched later, but its session started an
    // hour before the other. Limits should follow the fetch time and the account the start time.
    Reading older;
    older.sessionId = "s-1";
    older.windows = RateWindows{RateWindow{10, t0 + 1h, 300}, std::nullopt};
    older.fetchedAt = t0 - 1h;
    older.creatorAccountId = "bbb";
    older.createdAt = t0 - 2h;
    Reading newest = older;
    newest.sessionId = "s-2";
    newest.fetchedAt = t0;
    newest.creatorAccountId = "aaa";
    newest.createdAt = t0 - 3h;
    newest.planRaw = "plus";

    AccountUsageReader::DirSignals result = signals("/h/.codex", {older, newest}, 2, std::nullopt, std::nullopt);
    EXPECT_EQ(result.provider, MeterProvider::codex);
    EXPECT_EQ(result.cacheState, AccountUsageReader::ReadState::present);
    EXPECT_EQ(result.limitsSource, LimitsSource::codexRollout);
    EXPECT_EQ(result.fetchedAt, t0);
    // The creator of the latest start, not of the latest reading.
    EXPECT_EQ(result.codexAccount, "codex-account:bbb");
    ASSERT_EQ(result.readings.size(), 2u);
    EXPECT_EQ(result.readings[0].accountHint, "codex-account:bbb");
    EXPECT_EQ(result.readings[1].planRaw, "plus");
    // An account passed in takes precedence over the one derived from the readings.
    EXPECT_EQ(signals("/h/.codex", {older, newest}, 2, "codex-account:zzz", std::nullopt).codexAccount, "codex-account:zzz");

    // An asked answer at the same instant is listed, not shown; a later one is shown.
    AccountUsageReader::UsageReading asked =
        askedReading("/h/.codex", RateWindows{RateWindow{50, t0 + 1h, 300}, std::nullopt}, "pro", "codex-account:aaa", t0);
    result = signals("/h/.codex", {older, newest}, 2, std::nullopt, asked);
    EXPECT_EQ(result.limitsSource, LimitsSource::codexRollout);
    EXPECT_EQ(result.readings.size(), 3u);
    EXPECT_EQ(result.readings.back().source, LimitsSource::codexAppServer);
    asked.fetchedAt = t0 + 1s;
    result = signals("/h/.codex", {older, newest}, 2, std::nullopt, asked);
    EXPECT_EQ(result.limitsSource, LimitsSource::codexAppServer);
    EXPECT_EQ(result.windows->fiveHour->usedPercentage, 50);

    // A resumed latest reading leaves the home's account unknown; its own hint is the home.
    newest.resumed = true;
    // The resume overrides even an account passed in, so the home reports none instead of a wrong
    // one.
    result = signals("/h/.codex", {older, newest}, 2, "codex-account:aaa", std::nullopt);
    EXPECT_EQ(result.codexAccount, std::nullopt);
    EXPECT_EQ(result.readings[1].accountHint, "/h/.codex");

    // The number after the readings decides the state when there are none: 0 makes the home
    // absent, while 3 makes it present but without windows or source.
    EXPECT_EQ(signals("/h/.codex", {}, 0, std::nullopt, std::nullopt).cacheState, AccountUsageReader::ReadState::absent);
    result = signals("/h/.codex", {}, 3, std::nullopt, std::nullopt);
    EXPECT_EQ(result.cacheState, AccountUsageReader::ReadState::present);
    EXPECT_FALSE(result.windows);
    EXPECT_FALSE(result.limitsSource);
}

TEST(CodexUsageReader, parsesTheRateLimitsReply) {
    auto reply = [](const std::string& text) { return AnyCodableLike::from(JSON::parse(text)); };
    const std::string five = R"({"windowDurationMins":300,"usedPercent":41.5,"resetsAt":1750006800})";
    const std::string week = R"({"windowDurationMins":10080,"usedPercent":7,"resetsAt":1750600000})";
    // The windows come from the codex entry of the map, although the plain rateLimits belongs to
    // another limit. The plan, missing in that entry, is taken from rateLimits.
    std::optional<ReplyLimits> limits = parseRateLimitsReply(reply(
        R"({"accountId":"11111111-2222-3333-4444-55555555555A","rateLimits":{"limitId":"other","planType":"plus"},"rateLimitsByLimitId":{"codex":{"primary":)" +
        five + R"(,"secondary":)" + week + "}}}"));
    ASSERT_TRUE(limits);
    EXPECT_EQ(limits->windows.fiveHour->usedPercentage, 42);
    EXPECT_EQ(limits->windows.sevenDay->usedPercentage, 7);
    EXPECT_EQ(limits->planRaw, "plus");
    EXPECT_EQ(limits->accountId, "11111111-2222-3333-4444-55555555555a");

    // Without the map, a rateLimits object naming another limit is refused, even with a valid
    // five-hour window in it.
    EXPECT_EQ(parseRateLimitsReply(reply(R"({"rateLimits":{"limitId":"other","primary":)" + five + "}}")), std::nullopt);
    EXPECT_EQ(parseRateLimitsReply(reply(R"({"rateLimits":{"primary":{"windowDurationMins":60,"usedPercent":1,"resetsAt":1}}})")),
              std::nullopt);
    EXPECT_EQ(parseRateLimitsReply(reply("[1]")), std::nullopt);
    // Bad parts are dropped one by one: the quoted reset costs the five-hour window and the
    // malformed id costs the account, while the weekly window still makes a result.
    limits = parseRateLimitsReply(reply(R"({"accountId":"nope","rateLimits":{"primary":{"windowDurationMins":300,"usedPercent":1,"resetsAt":"1750006800"},"secondary":)" + week + "}}"));
    ASSERT_TRUE(limits);
    EXPECT_FALSE(limits->windows.fiveHour);
    EXPECT_EQ(limits->accountId, std::nullopt);
    // The schema lets a length or a reset be null: that window is dropped.
    limits = parseRateLimitsReply(reply(R"({"rateLimits":{"primary":{"windowDurationMins":null,"usedPercent":1,"resetsAt":1750006800},"secondary":{"windowDurationMins":10080,"usedPercent":1,"resetsAt":null}}})"));
    EXPECT_EQ(limits, std::nullopt);

    // The answer's bare id counts just when it equals the known account behind its prefix. If
    // either side is missing or they differ, nothing is proven.
    EXPECT_EQ(provenAnswerAccount("aaa", "codex-account:aaa"), "codex-account:aaa");
    EXPECT_EQ(provenAnswerAccount("aaa", "codex-account:bbb"), std::nullopt);
    EXPECT_EQ(provenAnswerAccount("aaa", std::nullopt), std::nullopt);
    EXPECT_EQ(provenAnswerAccount(std::nullopt, "codex-account:aaa"), std::nullopt);
}

TEST(CodexUsageReader, rolloutFilesReadALongFirstLineAndATailFromALineStart) {
    torvel::testing::TemporaryFolder home("torvel-codex-home");
    // The padding makes the first line longer than 100,000 bytes, so a head read of a small fixed
    // size would cut the JSON short.
    const std::string longMeta = R"({"type":"session_meta","payload":{"creator_account_id":")" + uuidA +
                                 R"(","base_instructions":")" + std::string(100'000, 'x') + "\"}}";
    const std::string path = home.write("sessions/2025/06/01/rollout-2025-06-01T10-00-00-" + uuidA + ".jsonl",
                                        longMeta + "\n" + std::string(300'000, 'y') + "\n" + weekEvent(t0 + 100h) + "\n");
    // Has the right extension but not a rollout name, so the listing must leave it out.
    home.write("sessions/2025/06/01/notes.jsonl", "x");
    const std::vector<Rollout> listed = CodexRolloutFiles::list(home.path());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].path, path);
    const std::optional<Bytes> head = CodexRolloutFiles::head(path);
    ASSERT_TRUE(head);
    // The head is the complete first line without its newline.
    EXPECT_EQ(head->size(), longMeta.size());
    EXPECT_EQ(parseSessionMetaAccount(*head), uuidA);
    const std::optional<Bytes> tail = CodexRolloutFiles::tail(path, tailBytes);
    ASSERT_TRUE(tail);
    // The cut falls inside the long y line. The rest of that line is discarded, so the tail begins
    // with a whole event.
    EXPECT_EQ(asStringView(*tail), weekEvent(t0 + 100h) + "\n");
    // A limit above the file size returns the whole file: 300,002 is the y line plus its newline
    // and the one after the header, and the final 1 is the event's newline.
    EXPECT_EQ(CodexRolloutFiles::tail(path, 10'000'000)->size(), longMeta.size() + 300'002 + weekEvent(t0 + 100h).size() + 1);
    EXPECT_EQ(CodexRolloutFiles::head(home.file("missing")), std::nullopt);
}
