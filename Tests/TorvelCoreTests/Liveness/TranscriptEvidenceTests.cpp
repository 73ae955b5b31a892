/*
 * Checks the search for the newest real interaction in a transcript file, and the memo that spares
 * repeating that search. The first test writes temporary files and has them searched from the end,
 * with and without a time horizon. The second gives the memo a counting callback in place of a
 * real search; its steps share one memo and one running count, so their order matters.
 */
#include "TorvelCore/Liveness/ReturningInteractionMemo.h"
#include "TorvelCore/Liveness/TranscriptFacts.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace torvel;
using TranscriptInteraction::Found;
using TranscriptInteraction::Newest;
using TranscriptInteraction::OlderThan;
using TranscriptInteraction::Unknown;

namespace {

const std::string promptLine =
    R"({"type":"user","message":{"role":"user","content":"fix the build"},"timestamp":"2025-01-20T10:00:00.000Z"})";
// The same instant as the timestamp in promptLine, 2025-01-20T10:00:00Z; the two must change
// together.
const TimePoint promptTime = timePointFromSecondsSince1970(1'737'367'200);
// A record that is no real interaction: only its time counts, against the horizon.
std::string progressLine(const std::string& timestamp) {
    return R"({"type":"progress","data":{"step":1},"timestamp":")" + timestamp + R"("})";
}

// Adds whole lines until the asked size is reached, so whatever is written before them lies at
// least that many bytes from the end. Their time is one day after the prompt and one day before
// the horizon used below.
std::string filler(std::size_t bytes) {
    std::string lines;
    const std::string line = progressLine("2025-01-21T10:00:00.000Z") + "\n";
    while (lines.size() < bytes) lines += line;
    return lines;
}

// The stream is a temporary, closed at the end of the statement, so the reader finds the full text
// on disk. Opening it again replaces the previous case's content.
void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// A prompt behind 1 MiB of filler is found and one behind just over 4 MiB is not, so the search
// widens up to a limit and then answers Unknown. With the horizon, the last filler line is met
// first and is already too old, so the answer carries the filler's time and not the prompt's.
TEST(TranscriptEvidence, searchesAGrowingWindowFromTheEndOfARegularFileOnly) {
    const torvel::testing::TemporaryFolder folder("torvel-evidence");
    const std::string path = folder.path() + "/t.jsonl";
    const std::optional<TimePoint> noHorizon;
    const std::optional<TimePoint> horizon = timePointFromSecondsSince1970(1'737'540'000);  // 2025-01-22

    struct Case {
        const char* name;
        std::string text;
        std::optional<TimePoint> horizon;
        Newest expected;
    } cases[] = {
        {"a small file read whole, first line kept", promptLine, noHorizon, Found{promptTime}},
        {"an empty file", "", noHorizon, Unknown{}},
        {"the prompt a megabyte before the end", promptLine + "\n" + filler(1024 * 1024), noHorizon, Found{promptTime}},
        {"the prompt beyond the last 4 MiB", promptLine + "\n" + filler(4 * 1024 * 1024 + 10), noHorizon, Unknown{}},
        {"a line older than the horizon before any prompt", promptLine + "\n" + filler(1000), horizon,
         OlderThan{timePointFromSecondsSince1970(1'737'453'600)}},
    };
    for (const Case& test : cases) {
        write(path, test.text);
        EXPECT_EQ(TranscriptEvidence::readNewestRealInteraction(path, test.horizon), test.expected) << test.name;
    }

    EXPECT_EQ(TranscriptEvidence::readNewestRealInteraction(folder.path() + "/missing.jsonl", noHorizon), Newest(Unknown{}));
    const std::string pipe = folder.path() + "/pipe.jsonl";
    // Opening a named pipe for reading normally waits for a writer, so a reader that took it for a
    // regular file could hang here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(TranscriptEvidence::readNewestRealInteraction(pipe, noHorizon), Newest(Unknown{}))
        << "a named pipe nobody writes to neither blocks nor counts";
    EXPECT_EQ(TranscriptEvidence::readNewestRealInteraction(folder.path(), noHorizon), Newest(Unknown{}));
}

// A change of size, time, window or path costs one new search. Missing attributes are remembered
// as well: the first nullopt searches, and the second is answered from the memo.
TEST(ReturningInteractionMemo, searchesAgainOnlyWhenTheFileOrTheWindowChanged) {
    ReturningInteractionMemo memo;
    int searches = 0;
    const auto search = [&] {
        ++searches;
        return Newest(Found{promptTime});
    };
    const TranscriptFacts facts{promptTime, 100};
    struct Step {
        const char* name;
        std::string path;
        std::optional<TranscriptFacts> facts;
        int windowHours;
        int searchesAfter;
    } steps[] = {
        {"first look", "/a", facts, 168, 1},
        {"unchanged", "/a", facts, 168, 1},
        {"grown", "/a", TranscriptFacts{promptTime, 200}, 168, 2},
        {"touched", "/a", TranscriptFacts{promptTime + std::chrono::seconds(1), 200}, 168, 3},
        {"another window", "/a", TranscriptFacts{promptTime + std::chrono::seconds(1), 200}, 24, 4},
        {"unreadable attributes", "/a", std::nullopt, 24, 5},
        {"still unreadable", "/a", std::nullopt, 24, 5},
        {"another file", "/b", facts, 24, 6},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(memo.answer(step.path, step.facts, step.windowHours, search), Newest(Found{promptTime})) << step.name;
        EXPECT_EQ(searches, step.searchesAfter) << step.name;
    }
    // Drops /a, which is not in the given set, and creates no entry for /c, which was not asked
    // about before.
    memo.prune({"/b", "/c"});
    EXPECT_EQ(memo.entries.size(), 1u);
    EXPECT_TRUE(memo.entries.contains("/b"));
}
