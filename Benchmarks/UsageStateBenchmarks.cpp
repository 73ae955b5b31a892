// The store's usage work on the paths every refresh and every card redraw take. Targets, with 200
// cards: the fold's sessions and their four maps under 300 µs; the account tags of every card
// under 1 ms (the cards' addresses gathered once per revision); every Codex home's signals over
// 2,000 rollouts with warm memos under 20 ms.
#include "Torvel/Usage/Codex/CodexHomeReader.h"
#include "Torvel/Usage/SessionAccounts.h"
#include "Torvel/Usage/UsageState.h"
#include "TorvelTests/Usage/FakeUsageStateHost.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace torvel;

const TimePoint benchmarkNow = timePointFromSecondsSince1970(1'800'000'000);

// 200 Claude cards under ten accounts, one in ten carried by an agent-list card of its own.
void fillCards(testing::FakeUsageStateHost& host) {
    for (int i = 0; i < 200; ++i) {
        const std::string id = "s" + std::to_string(i);
        SessionSnapshot& card = host.claudeCard(id, "");
        const std::string account = "u-" + std::to_string(i % 10);
        card.accountFirst = card.accountLatest =
            SessionAccountObservation{account, "", benchmarkNow, "dev" + std::to_string(i % 10) + "@corp.com"};
        if (i % 10 == 0) {
            ClaudeAgentList::Identity identity;
            identity.profile = "default";
            identity.sessionID = "claude-" + id;
            card.claudeAgentListIdentity = identity;
        }
    }
}

void usageFoldSessionsAndTheirMapsOverTwoHundredCards(benchmark::State& state) {
    testing::FakeUsageStateHost host;
    fillCards(host);
    const UsageState usage(host, UsageSelectionStore{UserDefaults::atFilePath("/nonexistent-torvel-bench/defaults.json")});
    for (auto _ : state) {
        // Folded once per pass and shared by the four maps, so the reported time is the fold plus
        // all of them.
        const UsageState::Sessions sessions = usage.usageFoldSessions();
        benchmark::DoNotOptimize(sessionAccountMap(sessions));
        benchmark::DoNotOptimize(sessionAccountLatestMap(sessions));
        benchmark::DoNotOptimize(UsageState::accountEmailMap(sessions));
        benchmark::DoNotOptimize(UsageState::sessionActivityMap(sessions));
    }
}
BENCHMARK(usageFoldSessionsAndTheirMapsOverTwoHundredCards);

void accountTagWordsOfTwoHundredCards(benchmark::State& state) {
    testing::FakeUsageStateHost host;
    fillCards(host);
    const UsageState usage(host, UsageSelectionStore{UserDefaults::atFilePath("/nonexistent-torvel-bench/defaults.json")});
    for (auto _ : state) {
        // One pass asks for every card, so the reported time is for all 200 together.
        for (const auto& [id, card] : host.cardMap) benchmark::DoNotOptimize(usage.accountTagWords(id));
    }
}
BENCHMARK(accountTagWordsOfTwoHundredCards);

void codexSignalsOverTwoThousandRolloutsWithWarmMemos(benchmark::State& state) {
    std::vector<CodexUsageReader::Rollout> rollouts;
    for (int i = 0; i < 2'000; ++i) {
        // The prefix takes 24 characters and the padded number 12, so 36 and the terminator fit in
        // 40.
        char session[40];
        std::snprintf(session, sizeof session, "019b0000-0000-7000-8000-%012d", i);
        // The names differ only in the session number; the times step back a minute each, newest
        // first, the last 1,999 minutes before now.
        rollouts.push_back({"/h/.codex/sessions/rollout-2027-01-15T08-00-00-" + std::string(session) + ".jsonl",
                            addingSeconds(benchmarkNow, -i * 60.0)});
    }
    // An hour after the benchmark's now, so the limit window has not yet reset when the signals
    // are read.
    const long long reset = static_cast<long long>(secondsSince1970(benchmarkNow)) + 3'600;
    const std::string tail =
        R"({"timestamp":"2027-01-15T08:00:01Z","type":"event_msg","payload":{"type":"token_count","rate_limits":{"primary":{"used_percent":42,"window_minutes":300,"resets_at":)" +
        std::to_string(reset) + "}}}}\n";
    CodexHomeReader::Files files;
    files.listFolder = [](const std::string&) { return std::vector<std::string>{}; };
    files.directoryExists = [](const std::string&) { return false; };
    // This function and readTail hold references to the locals above, which must outlive the
    // reader.
    files.rollouts = [&](const std::string&) { return rollouts; };
    files.readHead = [](const std::string&) {
        return std::optional<Bytes>(bytesOf(R"({"type":"session_meta","payload":{"creator_account_id":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"}})"));
    };
    files.readTail = [&](const std::string&, std::size_t) { return std::optional<Bytes>(bytesOf(tail)); };
    CodexAskedReadingMemo asked("/h");
    CodexHomeReader reader({}, "/h", CodexLiveHomes{[] { return std::vector<std::int32_t>{}; }, {}, "/h"}, files, asked);
    // Run once untimed to fill the memos; otherwise the first timed pass would include the cold
    // reads.
    reader.signals(benchmarkNow);
    for (auto _ : state) benchmark::DoNotOptimize(reader.signals(benchmarkNow));
}
BENCHMARK(codexSignalsOverTwoThousandRolloutsWithWarmMemos)->Unit(benchmark::kMillisecond);

} // namespace
