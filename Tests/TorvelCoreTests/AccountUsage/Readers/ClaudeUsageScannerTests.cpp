/*
 * Checks the scan that turns transcript files into token totals for the last five hours, for today
 * and for twelve hourly buckets. Each test writes JSON lines under a temporary projects folder,
 * sets the files' modification times against a fixed moment and scans with a FileCache. Scanning
 * again with the same cache tests how appended, rewritten and unchanged files are picked up. The
 * last part holds the scanner's own line parser to a reference built on the general JSON reader,
 * so both must accept and reject the same lines.
 */
#include "TorvelCore/AccountUsage/Readers/ClaudeUsageScanner.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/JSON.h"

#include "Support/ProcessTimeZone.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <utime.h>

using namespace torvel;
using namespace torvel::ClaudeUsageScanner;
using namespace std::chrono_literals;

namespace {

// 2025-06-15 14:00:00 UTC; the scanner's day is the process's local day, set to UTC here.
const TimePoint now = torvel::testing::utcMoment(2025, 6, 15, 14, 0);

std::string line(const std::string& id, TimePoint at, std::int64_t input, std::int64_t output, std::int64_t cacheRead = 0,
                 const std::string& stampSuffix = "") {
    // The suffix replaces the stamp's last character, the Z, and leaves the clock time alone.
    // "+02:00" therefore names a moment two hours before the one passed in.
    std::string stamp = ISO8601::format(at);
    if (!stampSuffix.empty()) stamp = stamp.substr(0, stamp.size() - 1) + stampSuffix;
    return R"({"type":"assistant","timestamp":")" + stamp + R"(","message":{"id":")" + id +
           R"(","usage":{"input_tokens":)" + std::to_string(input) + R"(,"output_tokens":)" + std::to_string(output) +
           R"(,"cache_creation_input_tokens":0,"cache_read_input_tokens":)" + std::to_string(cacheRead) + "}}}";
}

void setModified(const std::string& path, TimePoint at) {
    // utime takes whole seconds, so any fraction of the time is dropped. Access and modification
    // time get the same value.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
    struct utimbuf times {static_cast<time_t>(seconds), static_cast<time_t>(seconds)};
    ::utime(path.c_str(), &times);
}

// The stream closes at the end of the statement, so the text is on disk before the next scan. The
// modification time becomes the real clock's and not the test's moment.
void append(const std::string& path, std::string_view text) { std::ofstream(path, std::ios::binary | std::ios::app) << text; }

struct Home {
    // Holds the process in UTC while the test runs, because the start of today depends on the
    // local zone.
    torvel::testing::ProcessTimeZone zone{"UTC"};
    torvel::testing::TemporaryFolder folder{"torvel-scanner"};

    std::string write(const std::string& relative, const std::string& content, TimePoint modified = now) const {
        const std::string path = folder.write("projects/" + relative, content);
        // Writing stamps the file with the real time, so the wanted time has to be set afterwards.
        // The scan uses it to choose which files to read.
        setModified(path, modified);
        return path;
    }
    Snapshot scan(FileCache& cache, TimePoint at = now) const { return ClaudeUsageScanner::scan(folder.path(), at, cache); }
};

} // namespace

TEST(ClaudeUsageScanner, emptyOrMissingProjectsGiveNothing) {
    Home home;
    FileCache cache;
    const Snapshot snapshot = home.scan(cache);
    EXPECT_EQ(snapshot.last5h, ClaudeUsageTotals{});
    EXPECT_EQ(snapshot.today, ClaudeUsageTotals{});
    // The hourly list has its twelve buckets even when there is nothing to count.
    EXPECT_EQ(snapshot.hourlyOutputTokens, std::vector<std::int64_t>(12, 0));
    EXPECT_TRUE(snapshot.transcripts.empty());
    EXPECT_EQ(snapshot.scannedAt, now);
}

TEST(ClaudeUsageScanner, countsEachMessageOnceWithItsFirstLine) {
    Home home;
    const std::string first = line("m1", now - 1h, 1200, 3400, 1'000'000);
    // The id is repeated with an identical line and then with other numbers. The first line wins,
    // so the 9s never show up.
    home.write("p/s1.jsonl", first + "\n" + first + "\n" + line("m1", now - 1h, 9, 9) + "\n");
    home.write("q/s2.jsonl", first + "\n");   // another file counts the same id again
    FileCache cache;
    const Snapshot snapshot = home.scan(cache);
    // Ids are told apart per file, so both files add 1200 input, 3400 output and a million cache
    // reads: 2400, 6800 and 2,000,000 over two messages.
    EXPECT_EQ(snapshot.last5h, (ClaudeUsageTotals{2400, 6800, 0, 2'000'000, 2}));
    EXPECT_EQ(snapshot.today, snapshot.last5h);
    // Buckets run from oldest to newest, with the latest hour in 11. A record exactly one hour old
    // falls in 11 - 1 = 10.
    EXPECT_EQ(snapshot.hourlyOutputTokens[10], 6800);
    EXPECT_EQ(snapshot.transcripts.size(), 2u);
    EXPECT_EQ(formatTokens(1200), "1.2K");
    EXPECT_EQ(formatTokens(1'000'000), "1M");
}

TEST(ClaudeUsageScanner, aPartialLineCountsOnceItsLineFeedArrives) {
    Home home;
    // The second record has no line feed yet, so it may still be half written and has to wait.
    const std::string path = home.write("p/s.jsonl", line("m1", now - 10min, 1, 10) + "\n" + line("m2", now - 5min, 1, 20));
    FileCache cache;
    EXPECT_EQ(home.scan(cache).last5h.messageCount, 1);
    // The leading line feed completes m2, so this one append makes two messages countable: 10 + 20
    // + 30 = 60.
    append(path, "\n" + line("m3", now - 1min, 1, 30) + "\n");
    const Snapshot snapshot = home.scan(cache);
    EXPECT_EQ(snapshot.last5h.messageCount, 3);
    EXPECT_EQ(snapshot.last5h.outputTokens, 60);
    // Nothing new: the same totals without reading again.
    EXPECT_EQ(home.scan(cache).last5h, snapshot.last5h);
}

TEST(ClaudeUsageScanner, aBadUTF8LineCostsOnlyItself) {
    Home home;
    const std::string path =
        home.write("p/s.jsonl", line("m1", now - 10min, 1, 10) + "\n" + R"({"type":"assistant","usage":"\xFF"})" "\n" +
                                    line("m2", now - 5min, 1, 20) + "\n");
    FileCache cache;
    Snapshot snapshot = home.scan(cache);
    EXPECT_EQ(snapshot.last5h.messageCount, 2);
    // The middle line adds nothing while its neighbours count: 10 + 20.
    EXPECT_EQ(snapshot.last5h.outputTokens, 30);
    // The offset moved past all three lines, and nothing is lost or counted twice later.
    append(path, line("m3", now - 1min, 1, 40) + "\n");
    snapshot = home.scan(cache);
    EXPECT_EQ(snapshot.last5h.messageCount, 3);
    // The 40 comes on top of the earlier 30; reading the old lines again must not raise the total.
    EXPECT_EQ(snapshot.last5h.outputTokens, 70);
}

TEST(ClaudeUsageScanner, crLfTranscriptsCount) {
    Home home;
    home.write("p/s.jsonl", line("m1", now - 10min, 1, 10) + "\r\n" + line("m2", now - 5min, 1, 20) + "\r\n");
    FileCache cache;
    // Splitting at the line feed leaves a carriage return at the end of each record, which JSON
    // allows as whitespace.
    EXPECT_EQ(home.scan(cache).last5h.outputTokens, 30);
}

TEST(ClaudeUsageScanner, aShorterRewriteIsReadFromTheStartWithItsIdsForgotten) {
    Home home;
    const std::string path = home.write("p/s.jsonl", line("m1", now - 10min, 1, 10) + "\n" + line("m2", now - 5min, 1, 20) + "\n");
    FileCache cache;
    EXPECT_EQ(home.scan(cache).last5h.messageCount, 2);
    // Shorter than what was already read, which tells the scan that the file was replaced. It uses
    // m1 again, so a remembered id would make the new line look like a repeat.
    home.write("p/s.jsonl", line("m1", now - 2min, 1, 5) + "\n");
    const Snapshot snapshot = home.scan(cache);
    EXPECT_EQ(snapshot.last5h.messageCount, 1);
    // The 10 and 20 of the old contents are gone as well; just the new line's 5 is left.
    EXPECT_EQ(snapshot.last5h.outputTokens, 5);
    (void)path;
}

TEST(ClaudeUsageScanner, windowEdgesAndTheFuture) {
    Home home;
    // Each output count is a different power of two, so a sum shows exactly which records went
    // into it.
    const std::string path = home.write(
        "p/s.jsonl", line("five", now - 5h, 0, 1) + "\n" + line("twelve", now - 12h, 0, 2) + "\n" +
                         line("eleven59", now - 11h - 59min, 0, 4) + "\n" + line("future", now + 10min, 0, 8) + "\n" +
                         line("frac", now - 1min, 0, 16, 0, ".250Z") + "\n" + line("zone", now - 2min, 0, 32, 0, "+02:00") + "\n");
    FileCache cache;
    Snapshot snapshot = home.scan(cache);
    // Exactly five hours ago counts; the future does not, yet.
    EXPECT_EQ(snapshot.last5h.outputTokens, 1 + 16 + 32);
    // A minute old, so in the newest bucket; its fractional stamp parses as well.
    EXPECT_EQ(snapshot.hourlyOutputTokens[11], 16);
    // An age of 11 h 59 min is eleven whole hours, which gives bucket 11 - 11 = 0.
    EXPECT_EQ(snapshot.hourlyOutputTokens[0], 4);
    // Five whole hours old, so bucket 11 - 5 = 6.
    EXPECT_EQ(snapshot.hourlyOutputTokens[6], 1);
    std::int64_t hourly = 0;
    for (const std::int64_t value : snapshot.hourlyOutputTokens) hourly += value;
    EXPECT_EQ(hourly, 1 + 4 + 16 + 32);   // twelve hours ago falls in no bucket
    // "+02:00" is two hours earlier than the same clock time in UTC.
    EXPECT_EQ(snapshot.hourlyOutputTokens[9], 32);
    // With the clock eleven minutes on, the record ten minutes ahead is now a minute old and
    // counts, while the five-hour one has left the window: 16 + 8 + 32 = 56.
    snapshot = home.scan(cache, now + 11min);
    EXPECT_EQ(snapshot.last5h.outputTokens, 16 + 8 + 32);
    (void)path;
}

TEST(ClaudeUsageScanner, todayStartsAtLocalMidnight) {
    Home home;
    // Two in the morning puts midnight inside the five-hour window, so the two totals have to
    // differ.
    const TimePoint morning = torvel::testing::utcMoment(2025, 6, 15, 2, 0);
    home.write("p/s.jsonl", line("after", torvel::testing::utcMoment(2025, 6, 15, 0, 0, 1), 0, 1) + "\n" +
                                line("before", torvel::testing::utcMoment(2025, 6, 14, 23, 59, 59), 0, 2) + "\n",
               morning);
    FileCache cache;
    const Snapshot snapshot = home.scan(cache, morning);
    EXPECT_EQ(snapshot.today.outputTokens, 1);
    // The record one second before midnight is just over two hours old and still counts here: 1 +
    // 2.
    EXPECT_EQ(snapshot.last5h.outputTokens, 3);
}

TEST(ClaudeUsageScanner, transcriptsListEveryFileButOnlyRecentOnesAreRead) {
    Home home;
    // Last written twenty hours ago, so it is listed but its lines are never read.
    home.write("p/old.jsonl", line("m1", now - 20h, 0, 1) + "\n", now - 20h);
    // One folder deeper than the others, so it is neither listed nor read.
    home.write("p/deep/s.jsonl", line("m2", now - 1h, 0, 2) + "\n");
    home.write("a/same.jsonl", line("m3", now - 1h, 0, 4) + "\n", now - 2h);
    home.write("b/same.jsonl", line("m4", now - 1h, 0, 8) + "\n", now - 1h);
    // Two empty files with the same name and the same time, to show how a tie is broken.
    home.write("c/tie.jsonl", "", now - 1h);
    home.write("d/tie.jsonl", "", now - 1h);
    home.write("p/notes.JSONL", line("m5", now - 1h, 0, 16) + "\n");
    FileCache cache;
    const Snapshot snapshot = home.scan(cache);
    // Both files called same.jsonl are read although just one can be listed. The 16 in the file
    // with the upper-case suffix is left out.
    EXPECT_EQ(snapshot.last5h.outputTokens, 4 + 8);
    EXPECT_EQ(snapshot.transcripts.size(), 3u);
    EXPECT_EQ(snapshot.transcripts.at("old"), home.folder.path() + "/projects/p/old.jsonl");
    // Transcripts are keyed by file name without suffix, and the file written last takes the name.
    EXPECT_EQ(snapshot.transcripts.at("same"), home.folder.path() + "/projects/b/same.jsonl");
    // With equal times the path that sorts first is kept.
    EXPECT_EQ(snapshot.transcripts.at("tie"), home.folder.path() + "/projects/c/tie.jsonl");
    EXPECT_FALSE(cache.files.contains(home.folder.path() + "/projects/p/old.jsonl"));
    // The two same.jsonl files and the two empty tie.jsonl files; an empty file still gets a cache
    // entry.
    EXPECT_EQ(cache.files.size(), 4u);
}

TEST(ClaudeUsageScanner, aFifoNamedLikeATranscriptNeverStallsTheScan) {
    Home home;
    home.write("p/s.jsonl", line("m1", now - 1h, 0, 1) + "\n");
    const std::string fifo = home.folder.path() + "/projects/p/pipe.jsonl";
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a scan that opened it that way would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FileCache cache;
    const Snapshot snapshot = home.scan(cache);
    EXPECT_EQ(snapshot.last5h.outputTokens, 1);
    EXPECT_FALSE(snapshot.transcripts.contains("pipe"));
}

TEST(ClaudeUsageScanner, parseAssistantUsageReadsOnlyRepliesWithUsage) {
    const TimePoint at = torvel::testing::utcMoment(2025, 6, 15, 13, 0);
    // The totals are input, output, cache creation, cache read and message count, so one parsed
    // reply ends in 1.
    EXPECT_EQ(parseAssistantUsage(line("m", at, 1, 2, 3)), (AssistantUsage{at, "m", {1, 2, 0, 3, 1}}));
    // Each case breaks one condition: the type, where usage sits, the timestamp, the id's type,
    // the usage's type and the outer object. The first holds the word "assistant" elsewhere, so
    // finding the word is not enough.
    const std::string cases[] = {
        R"({"type":"user","timestamp":"2025-06-15T13:00:00Z","message":{"id":"m","usage":{}},"x":"assistant"})",
        R"({"type":"assistant","timestamp":"2025-06-15T13:00:00Z","usage":{}})",
        R"({"type":"assistant","timestamp":"yesterday","message":{"id":"m","usage":{}}})",
        R"({"type":"assistant","timestamp":"2025-06-15T13:00:00Z","message":{"id":7,"usage":{}}})",
        R"({"type":"assistant","timestamp":"2025-06-15T13:00:00Z","message":{"id":"m","usage":[]}})",
        R"(["assistant","usage"])",
    };
    for (const std::string& text : cases) EXPECT_EQ(parseAssistantUsage(text), std::nullopt) << text;
    // A count that is not whole becomes 0 and does not reject the record: 2.5 output tokens give
    // 0, while the 4 input tokens stay.
    EXPECT_EQ(parseAssistantUsage(R"({"type":"assistant","timestamp":"2025-06-15T13:00:00.5Z","message":{"id":"m","usage":{"output_tokens":2.5,"input_tokens":4}}})"),
              (AssistantUsage{at + 500ms, "m", {4, 0, 0, 0, 1}}));
}

TEST(ClaudeUsageScanner, formatTokensShortensLargeCounts) {
    // One decimal is kept and a ".0" is dropped. 999,950 would round to 1000.0K, so it moves up a
    // unit to 1M, and negative numbers are not shortened.
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "0"},         {999, "999"},       {1000, "1K"},          {1234, "1.2K"},  {999'949, "999.9K"},
        {999'950, "1M"},  {1'500'000, "1.5M"}, {2'000'000'000, "2B"}, {-5000, "-5000"},
    };
    for (const auto& [count, text] : cases) EXPECT_EQ(formatTokens(count), text) << count;
}

namespace {

// The rule as the JSON reader reads it, to hold the scanner's own line reader to.
std::optional<AssistantUsage> referenceUsage(std::string_view line) {
    // The quoted words must appear literally in the line before any parsing, so a record that
    // spells them with escapes is rejected here even if its JSON is fine.
    if (line.find("\"assistant\"") == std::string_view::npos || line.find("\"usage\"") == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<JSON> record = JSONReading::parse(line);
    if (!record || !record->is_object() || JSONReading::string(*record, "type") != "assistant") return std::nullopt;
    const std::optional<std::string> stamp = JSONReading::string(*record, "timestamp");
    const std::optional<TimePoint> timestamp = stamp ? parseISO8601(*stamp) : std::nullopt;
    const JSON* message = JSONReading::member(*record, "message");
    // A message of the wrong type rejects the record, just like a missing one.
    if (!timestamp || !message || !message->is_object()) return std::nullopt;
    const std::optional<std::string> id = JSONReading::string(*message, "id");
    const JSON* usage = JSONReading::member(*message, "usage");
    if (!id || !usage || !usage->is_object()) return std::nullopt;
    // A missing or unusable count reads as 0 and costs the record nothing else.
    auto count = [&](const char* key) { return JSONReading::integer(*usage, key).value_or(0); };
    return AssistantUsage{*timestamp, *id,
                          {count("input_tokens"), count("output_tokens"), count("cache_creation_input_tokens"),
                           count("cache_read_input_tokens"), 1}};
}

} // namespace

TEST(ClaudeUsageScanner, theLineReaderAgreesWithTheJSONReader) {
    // Stops right after the id's colon with two objects open. Each case supplies the id and the
    // rest, and has to close both unless the imbalance is what it tests.
    const std::string head = R"({"type":"assistant","timestamp":"2025-06-15T13:00:00Z","message":{"id":)";
    // The cases cover number syntax, string escapes and surrogates, raw UTF-8 sequences, text
    // around the record, repeated keys, broken literals and brackets, and deep nesting.
    const std::string cases[] = {
        head + R"("m","usage":{"input_tokens":1,"output_tokens":2}}})",
        head + R"("m\u00e9\ud83d\ude00\n\"x\"","usage":{"input_tokens":1e3,"output_tokens":2.0,"cache_read_input_tokens":-0}}})",
        head + R"("m","usage":{"input_tokens":1.5,"output_tokens":99999999999999999999,"cache_creation_input_tokens":"7"}}})",
        head + R"("m","usage":{"input_tokens":01}}})",
        head + R"("m","usage":{"input_tokens":1,}}})",
        head + R"("m","usage":{"input_tokens":+1}}})",
        head + R"("m","usage":{"input_tokens":1.}}})",
        head + R"("\ud83d","usage":{}}})",
        head + R"("\ude00","usage":{}}})",
        head + "\"m\xC3\",\"usage\":{}}}",
        head + "\"m\xE0\x80\xAF\",\"usage\":{}}}",
        head + "\"m\xED\xA0\x80\",\"usage\":{}}}",
        head + "\"m\xF4\x90\x80\x80\",\"usage\":{}}}",
        head + "\"m\xF0\x9F\x98\x80\",\"usage\":{}}}",
        head + "\"m\tx\",\"usage\":{}}}",
        head + R"("m","usage":{"input_tokens":1}}} x)",
        head + R"("m","usage":{"input_tokens":1}}}  )",
        "  " + head + R"("m","usage":{"input_tokens":1}}})",
        head + R"("m","usage":{"input_tokens":1},"usage":[1]}})",
        head + R"("m","usage":{"input_tokens":1},"usage":{"output_tokens":4}}})",
        head + R"("m","usage":{"input_tokens":1}},"message":{"id":"n","usage":{}}})",
        head + R"("m","usage":{"input_tokens":1}},"message":"text"})",
        head + R"("m","usage":{"input_tokens":1}},"type":"user"})",
        head + R"("m","usage":{"input_tokens":1}},"timestamp":7})",
        R"({"ty\u0070e":"assistant","timestamp":"2025-06-15T13:00:00.25+01:00","message":{"id":"m","usage":{"output_tokens":3,"x":[true,false,null,{"a":[]}]}}})",
        head + R"("m","usage":{"input_tokens":tru}}})",
        head + R"("m","usage":{"input_tokens":nulls}}})",
        head + R"("m","usage":{"input_tokens":1}})",
        head + R"("m","usage":{"input_tokens":1}}}})",
        head + R"("m" "usage":{}}})",
        head + R"("m","usage":{}}, "assistant"})",
        head + R"("m","usage":{"k":"\x"}}})",
        head + R"("m","usage":{"k":"\u12G4"}}})",
        R"(["assistant","usage"])",
        R"({"type":"assistant","usage":1,"deep":)" + std::string(600, '[') + std::string(600, ']') + "}",
        R"({"type":"assistant","usage":1,"deep":)" + std::string(100, '[') + std::string(100, ']') + "}",
    };
    // Equal results include both readers giving nothing, so agreement alone would not show that
    // anything was read.
    for (const std::string& line : cases) EXPECT_EQ(parseAssistantUsage(line), referenceUsage(line)) << line;
    // And a few it must read.
    EXPECT_TRUE(parseAssistantUsage(cases[0]));
    // Escapes, a surrogate pair and counts written as 1e3, 2.0 and -0 must all get through.
    EXPECT_TRUE(parseAssistantUsage(cases[1]));
    EXPECT_TRUE(parseAssistantUsage(cases[24]));
}
