/*
 * Plays one refresh of the account meters on a made-up home, from files on disk to the final fold.
 * It lays out Claude folders, a transcript and a Codex rollout, then runs the real bridge so that
 * its cache exists before anything is read. The folders found are read and scanned, the Codex
 * readings join them as one more set of signals, and reconcile, sessionActivity and fold turn it
 * all into meters. One time value, taken at the start, dates the test data and is passed to the
 * scanning and folding steps.
 */
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeCache.h"
#include "TorvelCore/AccountUsage/Codex/CodexRolloutFiles.h"
#include "TorvelCore/AccountUsage/Codex/CodexUsageReader.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/AccountUsage/Readers/EnvironmentName.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"
#include "TorvelBridgeTests/BridgeProcess.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace torvel;
using namespace std::chrono_literals;

namespace {

// Serves as the Codex account id in the session's first line and also as the id in the rollout's
// file name.
const std::string creator = "11111111-2222-3333-4444-555555555555";

std::string seconds(TimePoint t) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count());
}

// A folder that cannot be listed counts as empty.
std::vector<std::string> entries(const std::string& folder) {
    return SessionFileSearch::entryNames(folder).value_or(std::vector<std::string>{});
}

} // namespace

// The whole road of a refresh over a fresh home: the bridge's status line writes the cache, the
// folders and the Codex home are read, scanned and folded into one meter per account.
TEST(UsageFoldEndToEnd, aHomeFoldsIntoOneMeterPerAccount) {
    torvel::testing::TemporaryFolder home("torvel-usage-home");
    const TimePoint now = WallClock::now();
    const std::string claude = home.file(".claude");
    // The folders with a projects subfolder are the ones expected from discovery, while .config
    // and work are there to be passed over. .claude-b is created before .claude-a, yet the
    // expected order is by name.
    for (const char* folder : {".claude/projects/p", ".claude-b/projects", ".claude-a/projects", ".config", "work"}) {
        std::filesystem::create_directories(home.file(folder));
    }
    home.write(".claude.json", R"({"oauthAccount":{"emailAddress":"me@example.com","accountUuid":"uuid-1"}})");
    const std::string transcriptLine = R"({"type":"assistant","timestamp":")" + ISO8601::format(now - 1h) +
                                       R"(","message":{"id":"m1","usage":{"input_tokens":1200,"output_tokens":3400,"cache_read_input_tokens":1000000}}})";
    // The same line twice, with the same message id, must count as one message: 1200 input tokens,
    // not 2400. The file name s1 equals the session id that the bridge receives below.
    home.write(".claude/projects/p/s1.jsonl", transcriptLine + "\n" + transcriptLine + "\n");
    // The first line carries Codex's base instructions: far longer than a small head read.
    const std::string meta = R"({"type":"session_meta","payload":{"creator_account_id":")" + creator +
                             R"(","base_instructions":")" + std::string(100'000, 'i') + R"("}})";
    // The windows are identified by length: 300 minutes are the five hours and 10080 minutes the
    // seven days, which the meter later shows as 42 and 7.
    const std::string tokenCount =
        R"({"timestamp":")" + ISO8601::format(now - 1min) +
        R"(","type":"event_msg","payload":{"type":"token_count","rate_limits":{"primary":{"window_minutes":300,"used_percent":42,"resets_at":)" +
        seconds(now + 2h) + R"(},"secondary":{"window_minutes":10080,"used_percent":7,"resets_at":)" + seconds(now + 72h) +
        R"(},"plan_type":"plus"}}})";
    home.write(".codex/sessions/2025/06/01/rollout-2025-06-01T10-00-00-" + creator + ".jsonl", meta + "\n" + tokenCount + "\n");

    // Claude Code hands its status line to the bridge.
    torvel::testing::BridgeProcess bridge;
    bridge.executable = TORVEL_BRIDGE_BINARY;
    bridge.arguments = {"--statusline"};
    bridge.input = R"({"session_id":"s1","rate_limits":{"five_hour":{"used_percentage":42,"resets_at":)" + seconds(now + 2h) +
                   R"(},"seven_day":{"used_percentage":7,"resets_at":)" + seconds(now + 72h) + "}}}";
    bridge.environment = {{"HOME", home.path()}, {"XDG_CONFIG_HOME", home.file(".config")}, {"PATH", "/usr/bin:/bin"}};
    bridge.workingDirectory = home.path();
    // Stops the test here if the bridge fails, since the Claude limits checked at the end come
    // from the cache it writes.
    ASSERT_EQ(bridge.run().exitStatus, 0);
    ASSERT_TRUE(FileContents::read(UsageBridgeCache::path(claude, home.path())));

    const std::vector<std::string> folders =
        ClaudeConfigPaths::discoverLiveDirs(claude, home.path(), entries(home.path()), ClaudeConfigPaths::defaultDirectoryExists);
    std::vector<std::string> names;
    for (const std::string& folder : folders) names.push_back(EnvironmentName::name(folder));
    // The default folder gets a display name, while the others go by their folder names.
    EXPECT_EQ(names, (std::vector<std::string>{"Claude 1", ".claude-a", ".claude-b"}));

    const AccountUsageReader::ReadFile readFile = [](const std::string& path) { return FileContents::read(path); };
    const ClaudeConfigPaths::LastWrite lastWrite = SessionFileSearch::modificationDate;
    std::vector<AccountUsageReader::DirSignals> fresh;
    std::map<std::string, ClaudeUsageScanner::Snapshot> tokens;
    for (const std::string& folder : folders) {
        // No machine-wide settings layers are passed, so the result does not depend on the
        // computer that runs the test.
        fresh.push_back(AccountUsageReader::readDir(folder, home.path(), readFile, lastWrite, ClaudeTrafficGate::MachineLayers::none()));
        tokens[folder] = ClaudeUsageScanner::scan(folder, now);
    }
    const std::string codexHome = home.file(".codex");
    const std::vector<CodexUsageReader::Rollout> rollouts = CodexRolloutFiles::list(codexHome);
    // The account is in the rollout's first line, so the head is enough. A file that cannot be
    // read, or whose head names no account, has no known creator.
    const CodexUsageReader::CreatorOf creatorOf = [](const std::string& path) -> std::optional<std::string> {
        const std::optional<Bytes> head = CodexRolloutFiles::head(path);
        return head ? CodexUsageReader::parseSessionMetaAccount(*head) : std::nullopt;
    };
    // Limits stand at the end of a rollout and the creator at its start, hence the separate tail
    // and head readers.
    const std::vector<CodexUsageReader::Reading> codexReadings =
        CodexUsageReader::coveringReadings(rollouts, now, 32, CodexRolloutFiles::tail, creatorOf, 200);
    // Codex enters the list as one more entry beside the Claude folders, so the steps from here on
    // treat both providers alike.
    fresh.push_back(CodexUsageReader::signals(codexHome, codexReadings,
                                              static_cast<std::int64_t>(CodexUsageReader::inWindow(rollouts, now).size()),
                                              CodexUsageReader::currentAccount(rollouts, now, creatorOf), std::nullopt));

    // The empty second argument means that there are no earlier signals to carry over, as on a
    // first refresh.
    const std::vector<AccountUsageReader::DirSignals> signals = AccountUsageReader::reconcile(fresh, {}, now);
    const auto listDir = [](const std::string& path) { return entries(path); };
    const auto orphans = UsageBridgeCache::orphanCaches(home.path(), listDir, readFile);
    // Needs the reconciled signals, the orphan caches and the transcript index, and its result
    // goes into the fold, so these steps cannot trade places.
    const auto activity = AccountUsageReader::sessionActivity({}, signals, orphans, AccountUsageReader::transcriptIndex(tokens),
                                                              now, lastWrite);
    const AccountUsageReader::Fold fold = AccountUsageReader::fold(signals, tokens, orphans, {}, {}, activity, {}, now);

    const EnglishPanelStrings english;
    // Four sets of signals went in, three Claude folders and Codex, but .claude-a and .claude-b
    // have neither login nor usage and bring no meter. The assertion has to stop the test because
    // the next lines index both meters.
    ASSERT_EQ(fold.meters.size(), 2u);
    const AccountMeter& codex = fold.meters[0];
    EXPECT_EQ(AccountUsageReader::label(codex, english), "Codex 1");
    // The prefix keeps Codex accounts apart from Claude ones, whose key is the bare uuid.
    EXPECT_EQ(codex.accountKey, "codex-account:" + creator);
    EXPECT_EQ(codex.provider, MeterProvider::codex);
    EXPECT_EQ(codex.tierLabel, "Plus");
    ASSERT_TRUE(codex.windows);
    EXPECT_EQ(codex.windows->fiveHour->usedPercentage, 42);
    EXPECT_EQ(codex.windows->sevenDay->usedPercentage, 7);
    EXPECT_EQ(codex.environmentDirs, std::vector<std::string>{codexHome});

    const AccountMeter& mine = fold.meters[1];
    // The label is the part of the login's address before the @.
    EXPECT_EQ(AccountUsageReader::label(mine, english), "me");
    EXPECT_EQ(mine.accountKey, "uuid-1");
    EXPECT_EQ(mine.limitsSource, LimitsSource::skerrowBridge);
    ASSERT_TRUE(mine.windows);
    EXPECT_EQ(mine.windows->fiveHour->usedPercentage, 42);
    EXPECT_EQ(mine.windows->sevenDay->usedPercentage, 7);
    EXPECT_EQ(mine.fiveHourTokens.messageCount, 1);
    // 1200 becomes 1.2K and a round million 1M without a decimal. The transcript gives no cache
    // creation count, which reads as 0.
    EXPECT_EQ(english.meterTokenLine(english.meterLabel5h(), ClaudeUsageScanner::formatTokens(mine.fiveHourTokens.inputTokens),
                                     ClaudeUsageScanner::formatTokens(mine.fiveHourTokens.outputTokens),
                                     ClaudeUsageScanner::formatTokens(mine.fiveHourTokens.cacheCreationTokens),
                                     ClaudeUsageScanner::formatTokens(mine.fiveHourTokens.cacheReadTokens)),
              "5h: in 1.2K \u00B7 out 3.4K \u00B7 cache write 0 \u00B7 cache read 1M");
    EXPECT_EQ(fold.sessionWeeks.at("s1").account, "uuid-1");
}
