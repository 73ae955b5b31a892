// The desktop chat cards' steady costs. Goals: a presence pass whose log times did not change in
// at most 100 µs; a read report of 200 unchanged conversations over their cards in at most 10 ms;
// a window report over 200 fresh chat cards in at most 1 ms.
#include "BenchmarkHome.h"
#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/ClaudeApp/ClaudeStoreReads.h"
#include "Torvel/ClaudeApp/ClaudechatCards.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"

#include <benchmark/benchmark.h>

using namespace torvel;
using benchmarks::BenchmarkHome;
using benchmarks::ensureApplication;

namespace {

constexpr int chatCount = 200;

std::string chatId(int index) {
    // The array holds the 36 characters of a UUID's text and the closing null, with nothing to
    // spare. Index 10 gives 0000000a-d9cb-469f-a165-00000000000a, so ids stay distinct for each
    // index below chatCount.
    char id[37];
    std::snprintf(id, sizeof id, "%08x-d9cb-469f-a165-%012x", static_cast<unsigned>(index), static_cast<unsigned>(index));
    return id;
}

std::vector<DecodedConversation> conversations(TimePoint now) {
    std::vector<DecodedConversation> all;
    for (int index = 0; index < chatCount; ++index) {
        DecodedConversation chat;
        chat.id = chatId(index);
        chat.title = "Chat " + std::to_string(index);
        chat.lastActivityAt = now;
        chat.lastMessageRole = MessageRole::assistant;
        all.push_back(std::move(chat));
    }
    return all;
}

// A store holding the chats' cards from one landed read.
struct ChatStore {
    ChatStore() {
        ensureApplication();
        // The clock reads the member `now` through `this` whenever it is asked, so a ChatStore
        // must stay where it was built for as long as its store lives.
        store = testing::makeStore([this] { return now; });
        report.conversations = conversations(now);
        report.askingConversations = std::map<std::string, PromptKind>{};
        // Landing the report here leaves the cards in place before a timed loop starts. Applying
        // the same report again is then the unchanged case.
        store->claudeApp().claudechat().applyClaudechatReadReport(report, now, now);
    }

    // Members are destroyed in reverse order, so the home outlives the store declared below it.
    BenchmarkHome home;
    TimePoint now = timePointFromSecondsSince1970(1'738'314'300);
    ClaudechatReadReport report;
    testing::OwnedStore store;
};

void BM_ClaudechatPresencePassWithUnchangedLogTimes(benchmark::State& state) {
    ChatStore chats;
    // The probe is a static shared by the whole process; it is put back after the loop so that
    // later benchmarks don't read this fixed time.
    const auto savedProbe = ClaudeApp::claudechatLogMtimeProbe;
    const TimePoint logTime = chats.now;
    ClaudeApp::claudechatLogMtimeProbe = [logTime] { return std::optional(logTime); };
    // The remembered time equals what the probe returns, so each pass compares equal times. A
    // different value here would make the first pass measure a change instead.
    chats.store->claudeApp().storeReads().lastClaudechatLogMtime = logTime;
    chats.store->claudeApp().storeReads().claudeStoreReadConsumers = ClaudeStoreReadConsumers::chats();
    for (auto _ : state) chats.store->claudeApp().storeReads().integrateClaudechatPresence();
    ClaudeApp::claudechatLogMtimeProbe = savedProbe;
}
BENCHMARK(BM_ClaudechatPresencePassWithUnchangedLogTimes)->Unit(benchmark::kMicrosecond);

void BM_ClaudechatReportOfUnchangedConversations(benchmark::State& state) {
    ChatStore chats;
    for (auto _ : state) chats.store->claudeApp().claudechat().applyClaudechatReadReport(chats.report, chats.now, chats.now);
}
BENCHMARK(BM_ClaudechatReportOfUnchangedConversations)->Unit(benchmark::kMillisecond);

void BM_ClaudeWindowReportOverFreshChatCards(benchmark::State& state) {
    ChatStore chats;
    std::vector<ClaudeWindowReading> readings;
    // The readings name the first three of the 200 cards, and the report is built once, outside
    // the timed loop.
    for (int index = 0; index < 3; ++index) readings.push_back({chatId(index), false, false});
    const ClaudeWindowReport report = ClaudeWindowReport::observed(readings);
    for (auto _ : state) chats.store->claudeApp().applyClaudeWindowReport(report, chats.now);
}
BENCHMARK(BM_ClaudeWindowReportOverFreshChatCards)->Unit(benchmark::kMicrosecond);

} // namespace
