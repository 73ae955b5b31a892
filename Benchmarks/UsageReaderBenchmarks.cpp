// The usage readers on a busy machine. Targets: scanning 200 transcripts of 64 MiB in all, first
// scan under 300 ms, after 4 KiB appended to each under 5 ms, with nothing new under 2 ms;
// reconcile, session activity and fold over 8 folders, 3 Codex homes and 200 sessions (bridge
// caches at 64 entries) under 3 ms.
#include "TorvelCore/AccountUsage/Codex/CodexUsageReader.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeUsageScanner.h"
#include "TorvelCore/Support/ISO8601.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace torvel;
using namespace std::chrono_literals;

constexpr int transcriptCount = 200;
// Shared out evenly, this is 335,544 bytes for each of the 200 transcripts.
constexpr std::size_t totalBytes = 64u << 20;

// A record with token usage, padded with 900 characters of text. The index becomes the message id,
// so lines given different indexes count as different messages.
std::string assistantLine(int index, TimePoint at) {
    return R"({"parentUuid":"p","type":"assistant","timestamp":")" + ISO8601::format(at) +
           R"(","message":{"id":"msg_)" + std::to_string(index) +
           R"(","role":"assistant","content":[{"type":"text","text":")" + std::string(900, 'a') +
           R"("}],"usage":{"input_tokens":12,"output_tokens":340,"cache_creation_input_tokens":20,"cache_read_input_tokens":5000}}})";
}

// A record without usage, padded to be longer than the assistant's, so a scan has to get past more
// text than it takes figures from.
std::string userLine(TimePoint at) {
    return R"({"type":"user","timestamp":")" + ISO8601::format(at) +
           R"(","message":{"role":"user","content":[{"type":"tool_result","content":")" + std::string(1400, 'u') + R"("}]}})";
}

// A configuration folder whose transcripts hold 64 MiB of recent lines, made once per run.
class TranscriptHome {
public:
    TranscriptHome() {
        char pattern[] = "/tmp/torvel-bench-usage-XXXXXX";
        folder = ::mkdtemp(pattern) ? pattern : "";
        const TimePoint now = WallClock::now();
        for (int file = 0; file < transcriptCount; ++file) {
            // Ten project folders with 20 transcripts each: files 3, 13, 23 and so on land in p3.
            const std::string project = folder + "/projects/p" + std::to_string(file % 10);
            std::filesystem::create_directories(project);
            paths.push_back(project + "/session-" + std::to_string(file) + ".jsonl");
            std::ofstream out(paths.back(), std::ios::binary);
            std::size_t written = 0;
            // Writes whole lines until the share is reached, so a file can run over by less than
            // one line.
            for (int line = 0; written < totalBytes / transcriptCount; ++line) {
                // The lines start four hours back and step forward one second each. A file needs
                // only some 250 lines, so all of them stay within a few minutes of that start.
                const TimePoint at = now - std::chrono::seconds(4 * 3600 - line);
                const std::string text = (line % 2 ? userLine(at) : assistantLine(file * 100'000 + line, at)) + "\n";
                out << text;
                written += text.size();
            }
        }
    }
    ~TranscriptHome() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Grows every transcript by whole lines until at least 4 KiB is added. It is const because
    // only the files on disk change, not the object.
    void appendToEach(int round) const {
        const TimePoint now = WallClock::now();
        for (std::size_t file = 0; file < paths.size(); ++file) {
            // Append mode leaves the earlier bytes as they were. The stream closes at the end of
            // each pass, so the text is written out before the next scan.
            std::ofstream out(paths[file], std::ios::binary | std::ios::app);
            std::size_t written = 0;
            for (int line = 0; written < 4096; ++line) {
                const std::string text =
                    (line % 2 ? userLine(now) : assistantLine(10'000'000 + round * 1000 + static_cast<int>(file) * 10 + line, now)) + "\n";
                out << text;
                written += text.size();
            }
        }
    }

    std::string folder;
    std::vector<std::string> paths;
};

// Built on the first call and shared by the three scan benchmarks, which call it ahead of their
// timed loops so that writing 64 MiB is not measured. Lines appended by one benchmark stay for
// those that run after it; the folder is removed at exit.
const TranscriptHome& transcriptHome() {
    static const TranscriptHome home;
    return home;
}

void BM_ScanFirst(benchmark::State& state) {
    const TranscriptHome& home = transcriptHome();
    for (auto _ : state) {
        // A new cache for every iteration, otherwise only the first scan would be a first scan.
        ClaudeUsageScanner::FileCache cache;
        benchmark::DoNotOptimize(ClaudeUsageScanner::scan(home.folder, WallClock::now(), cache));
    }
}
BENCHMARK(BM_ScanFirst)->Unit(benchmark::kMillisecond);

void BM_ScanAppended(benchmark::State& state) {
    const TranscriptHome& home = transcriptHome();
    ClaudeUsageScanner::FileCache cache;
    // Fills the cache with the transcripts as they stand, so the loop pays only for what is
    // appended later.
    ClaudeUsageScanner::scan(home.folder, WallClock::now(), cache);
    int round = 0;
    for (auto _ : state) {
        // Writing the new lines is kept off the clock.
        state.PauseTiming();
        home.appendToEach(round++);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ClaudeUsageScanner::scan(home.folder, WallClock::now(), cache));
    }
}
// The count is fixed because each iteration makes the files larger for good: 20 rounds add at
// least 4 KiB to 200 files each time, about 16 MB in all.
BENCHMARK(BM_ScanAppended)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ScanNothingNew(benchmark::State& state) {
    const TranscriptHome& home = transcriptHome();
    ClaudeUsageScanner::FileCache cache;
    // Untimed first scan; nothing is written after it, so the timed ones find every file
    // unchanged.
    ClaudeUsageScanner::scan(home.folder, WallClock::now(), cache);
    for (auto _ : state) benchmark::DoNotOptimize(ClaudeUsageScanner::scan(home.folder, WallClock::now(), cache));
}
BENCHMARK(BM_ScanNothingNew)->Unit(benchmark::kMillisecond);

// ---- The fold ----

struct FoldInputs {
    std::vector<AccountUsageReader::DirSignals> fresh;
    std::vector<AccountUsageReader::DirSignals> previous;
    std::map<std::string, ClaudeUsageScanner::Snapshot> tokens;
    std::map<std::string, std::string> sessionAccounts;
    std::map<std::string, std::string> sessionAccountsLatest;
    std::map<std::string, TimePoint> known;
    std::map<std::string, std::string> transcripts;
    TimePoint now = WallClock::now();
};

// The second window gets half the use, rounded down, and lies week + 1 days ahead: used 31 and
// week 2 give 15 and 72 hours.
RateWindows windows(int used, TimePoint now, int week) {
    return RateWindows{RateWindow{used, now + 2h, 300}, RateWindow{used / 2, now + std::chrono::hours(24 * (week + 1)), 10080}};
}

FoldInputs foldInputs() {
    FoldInputs inputs;
    const TimePoint now = inputs.now;
    for (int folder = 0; folder < 8; ++folder) {
        AccountUsageReader::DirSignals signals;
        // The first folder has no number and the second is 2, so the eight run from .claude to
        // .claude8.
        signals.dir = "/home/u/.claude" + (folder ? std::to_string(folder + 1) : std::string());
        // Eight folders over four accounts, so folders 1 and 5 both belong to account-1 and the
        // fold has something to merge. Their second windows also share a time, since that too
        // depends on folder % 4.
        const std::string account = "account-" + std::to_string(folder % 4);
        signals.identity = AccountIdentity{account + "@example.com", account, "default_claude_pro", std::nullopt};
        signals.identityState = AccountUsageReader::ReadState::present;
        signals.windows = windows(30 + folder, now, folder % 4);
        signals.fetchedAt = now - 1min;
        signals.cacheState = AccountUsageReader::ReadState::present;
        signals.limitsSource = LimitsSource::skerrowBridge;
        // A second source for the same folder, one minute older and one point lower than the
        // folder's own figures.
        AccountUsageReader::UsageReading herdr;
        herdr.dir = signals.dir;
        herdr.windows = windows(29 + folder, now, folder % 4);
        herdr.fetchedAt = now - 2min;
        herdr.source = LimitsSource::herdr;
        signals.readings.push_back(herdr);
        for (int entry = 0; entry < 64; ++entry) {
            // Each folder takes the next 64 sessions and wraps at 200: folder 3 covers 192 to 199
            // and then 0 to 55. The 512 entries therefore name each session two or three times,
            // from different folders.
            const int session = (folder * 64 + entry) % 200;
            AccountUsageReader::UsageReading reading;
            reading.dir = signals.dir;
            reading.windows = windows(20 + entry % 30, now, folder % 4);
            // Entry 0 is dated now and the last 63 minutes back, so the readings run from newest
            // to oldest.
            reading.fetchedAt = now - std::chrono::minutes(entry);
            reading.source = LimitsSource::skerrowBridge;
            reading.sessionId = "session-" + std::to_string(session);
            reading.accountHint = account;
            signals.readings.push_back(reading);
        }
        ClaudeUsageScanner::Snapshot snapshot;
        snapshot.last5h = ClaudeUsageTotals{1000, 2000, 30, 40000, 12};
        snapshot.today = snapshot.last5h;
        // Steps of 8 give each folder 25 transcripts and each session exactly one folder: folder 2
        // holds sessions 2, 10, 18 and on to 194.
        for (int session = folder; session < 200; session += 8) {
            snapshot.transcripts["session-" + std::to_string(session)] = signals.dir + "/projects/p/session-" + std::to_string(session) + ".jsonl";
        }
        // Has to come before the move below, which may leave signals.dir empty.
        inputs.tokens[signals.dir] = snapshot;
        inputs.fresh.push_back(std::move(signals));
    }
    for (int home = 0; home < 3; ++home) {
        std::vector<CodexUsageReader::Reading> readings;
        for (int rollout = 0; rollout < 32; ++rollout) {
            CodexUsageReader::Reading reading;
            // Zero-padded so that the id keeps the 8-4-4-4-12 shape: home 1, rollout 7 ends in
            // 0001-000000000007.
            reading.sessionId = "00000000-0000-0000-000" + std::to_string(home) + "-0000000000" + (rollout < 10 ? "0" : "") + std::to_string(rollout);
            reading.windows = windows(10 + rollout, now, home);
            reading.fetchedAt = now - std::chrono::minutes(rollout);
            // Rollouts alternate between the home's own account and the next one, so home 0 holds
            // codex-0 and codex-1, and home 1 shares codex-1 with it.
            reading.creatorAccountId = "codex-" + std::to_string(home + rollout % 2);
            // Age since creation is in hours and age since the reading in minutes, so no reading
            // is older than its session.
            reading.createdAt = now - std::chrono::hours(rollout);
            reading.planRaw = "plus";
            readings.push_back(reading);
        }
        const std::string dir = "/home/u/.codex" + (home ? std::to_string(home + 1) : std::string());
        inputs.fresh.push_back(CodexUsageReader::signals(dir, readings, 40, "codex-account:codex-" + std::to_string(home), std::nullopt));
    }
    for (int session = 0; session < 200; ++session) {
        const std::string id = "session-" + std::to_string(session);
        inputs.sessionAccounts[id] = "account-" + std::to_string(session % 4);
        // Every tenth session has moved on to the next account: session 10 is listed under
        // account-2 but was last seen under account-3.
        if (session % 10 == 0) inputs.sessionAccountsLatest[id] = "account-" + std::to_string((session + 1) % 4);
        // Only the 100 even sessions are known, last active between 0 and 58 minutes ago.
        if (session % 2 == 0) inputs.known[id] = now - std::chrono::minutes(session % 60);
        inputs.transcripts[id] = "/home/u/.claude/projects/p/" + id + ".jsonl";
    }
    // Copied last, so the previous round holds all 11 folders and homes and equals the fresh one.
    inputs.previous = inputs.fresh;
    return inputs;
}

void BM_ReconcileActivityFold(benchmark::State& state) {
    const FoldInputs inputs = foldInputs();
    // Answers one hour ago for every path without touching the disk, as these transcripts exist
    // only as names.
    const auto lastWrite = [&](const std::string&) -> std::optional<TimePoint> { return inputs.now - 1h; };
    for (auto _ : state) {
        // The reconciled signals feed both later steps, and the activity drawn from them goes into
        // the fold, so the three run in this order and are timed as one.
        const std::vector<AccountUsageReader::DirSignals> signals =
            AccountUsageReader::reconcile(inputs.fresh, inputs.previous, inputs.now);
        const auto activity = AccountUsageReader::sessionActivity(inputs.known, signals, {}, inputs.transcripts, inputs.now, lastWrite);
        benchmark::DoNotOptimize(AccountUsageReader::fold(signals, inputs.tokens, {}, inputs.sessionAccounts,
                                                          inputs.sessionAccountsLatest, activity, {}, inputs.now));
    }
}
BENCHMARK(BM_ReconcileActivityFold)->Unit(benchmark::kMillisecond);

} // namespace
