/*
 * These tests pin where a session's title comes from and which one wins when several are found.
 * The first ones feed strings to parsing and path functions, so they touch no disk; the rest write
 * small files into a temporary folder and read them back, at last through a memo keyed by path and
 * file stamp. Throughout, a source that was read but holds no title,
 * `TitleRead::read(std::nullopt)`, is kept apart from one that could not be read,
 * `TitleRead::unreadableStore()`.
 */
#include "Torvel/Persistence/ProviderTitles.h"
#include "Torvel/Persistence/SessionTitleStore.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace torvel {
namespace {

// The title goes into the JSON unescaped, so a quote or backslash in it would yield a line that no
// longer parses.
std::string customTitle(const std::string& title) { return R"({"type":"custom-title","customTitle":")" + title + R"("})"; }
std::string aiTitle(const std::string& title) { return R"({"type":"ai-title","aiTitle":")" + title + R"("})"; }
// `bytes` counts the x's alone; the JSON around them makes the line longer, so `filler(window)` by
// itself already overfills one window.
std::string filler(std::size_t bytes) { return R"({"type":"user","text":")" + std::string(bytes, 'x') + R"("})"; }

TitleRead read(std::string title, SessionTitleSource source) {
    return TitleRead::read(ResolvedSessionTitle{std::move(title), source});
}

TEST(SessionTitleStore, findsTheLatestTitleOfEachKind) {
    struct Case {
        const char* name;
        std::string text;
        SessionTitleStore::ClaudeTitles titles;
    };
    const std::vector<Case> cases = {
        {"the later custom title wins", customTitle("one") + "\n" + customTitle("two") + "\n", {"two", std::nullopt}},
        {"a blank one erases nothing", customTitle("one") + "\n" + customTitle("  ") + "\n", {"one", std::nullopt}},
        {"a number is no title", R"({"type":"custom-title","customTitle":5})" "\n", {}},
        {"both kinds, trimmed", aiTitle(" gen ") + "\r\n" + customTitle("mine"), {"mine", "gen"}},
        {"other breaks part lines", customTitle("a") + "\u2028" + aiTitle("b") + "\u0085", {"a", "b"}},
        {"another type or no JSON", R"({"type":"user-title","customTitle":"x"})" "\n{-title\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SessionTitleStore::latestClaudeTitles(c.text), c.titles) << c.name;
    // This is a cheap text test ahead of parsing: a bare fragment that is not a full record
    // passes, so true does not prove that a title exists.
    EXPECT_TRUE(SessionTitleStore::mayCarryATitle(R"("ai-title")"));
    EXPECT_FALSE(SessionTitleStore::mayCarryATitle("title"));
}

TEST(SessionTitleStore, readsOnlyTheHeadAndTheTailOfALongTranscript) {
    const testing::TemporaryFolder folder("torvel-titles");
    const std::size_t window = SessionTitleStore::claudeWindowBytes;
    const std::string head = customTitle("from the start") + "\n";
    const std::string middle = aiTitle("in the middle") + "\n";
    const std::string tail = aiTitle("at the end") + "\n";
    // The middle title has more than one window of bytes on either side, so neither the head nor
    // the tail read reaches it. The custom title wins although the AI title comes later in the
    // file: kind outranks position.
    const std::string big = head + filler(window) + "\n" + middle + filler(window) + "\n" + tail;
    EXPECT_EQ(SessionTitleStore::readClaudeTitle(folder.write("big.jsonl", big)),
              read("from the start", SessionTitleSource::claudeCustomTitle));
    const std::string noCustom = filler(window) + "\n" + middle + filler(window) + "\n" + tail;
    EXPECT_EQ(SessionTitleStore::readClaudeTitle(folder.write("ai.jsonl", noCustom)),
              read("at the end", SessionTitleSource::claudeAiTitle));
    // With no title near either end the answer is "none", which shows that the middle is really
    // left unread; a full scan would return "in the middle".
    const std::string onlyMiddle = filler(window) + "\n" + middle + filler(window) + "\n";
    EXPECT_EQ(SessionTitleStore::readClaudeTitle(folder.write("mid.jsonl", onlyMiddle)), TitleRead::read(std::nullopt));
    EXPECT_EQ(SessionTitleStore::readClaudeTitle(folder.file("missing.jsonl")), TitleRead::unreadableStore());
    EXPECT_EQ(SessionTitleStore::readClaudeTitle(folder.path()), TitleRead::unreadableStore()) << "a folder";
}

TEST(SessionTitleStore, keepsTheLatestCodexThreadName) {
    // The date decides before line order does: t1 takes March although February comes last, and
    // t3's dated name beats the undated one after it. Without dates, as in t2, the later line
    // wins. A blank name leaves t4's earlier one standing, and a numeric name gives t5 no entry.
    const std::string index =
        R"({"id":"t1","thread_name":"old","updated_at":"2025-01-01T10:00:00Z"})" "\n"
        R"({"id":"t1","thread_name":"newest","updated_at":"2025-03-01T10:00:00Z"})" "\n"
        R"({"id":"t1","thread_name":"middle","updated_at":"2025-02-01T10:00:00Z"})" "\n"
        R"({"id":"t2","thread_name":"first"})" "\n"
        R"({"id":"t2","thread_name":"second"})" "\n"
        R"({"id":"t3","thread_name":"dated","updated_at":"2025-01-01T10:00:00+02:00"})" "\n"
        R"({"id":"t3","thread_name":"undated"})" "\n"
        R"({"id":"t4","thread_name":"kept"})" "\n"
        R"({"id":"t4","thread_name":"   "})" "\n"
        R"({"id":"t5","thread_name":7})" "\n"
        R"({"id":"t6","thread_name":"fraction","updated_at":"2025-01-01T10:00:00.5Z"})" "\n"
        "not json\n";
    EXPECT_EQ(SessionTitleStore::codexThreadNames(index),
              (std::map<std::string, std::string>{
                  {"t1", "newest"}, {"t2", "second"}, {"t3", "dated"}, {"t4", "kept"}, {"t6", "fraction"}}));
}

TEST(SessionTitleStore, looksForTheTitleInTheCardsOwnTranscriptThenUnderEachFolderNameButNeverOutside) {
    using Paths = std::vector<std::string>;
    const struct {
        const char* name;
        std::string sessionId;
        std::optional<std::string> cwd;
        std::optional<std::string> transcriptPath;
        Paths paths;
    } cases[] = {
        {"a session id that climbs out", "../../etc/passwd", "/srv", std::nullopt, {}},
        {"no working folder", "s1", std::nullopt, std::nullopt, {}},
        {"a folder both rules name alike", "s1", "/srv/my app", std::nullopt, {"/c/projects/-srv-my-app/s1.jsonl"}},
        {"the current name first, then the older one", "s1", "/srv/my_app", std::nullopt,
         {"/c/projects/-srv-my-app/s1.jsonl", "/c/projects/-srv-my_app/s1.jsonl"}},
        {"the hook's transcript of the session first", "s1", "/srv/my app", "/elsewhere/s1.jsonl",
         {"/elsewhere/s1.jsonl", "/c/projects/-srv-my-app/s1.jsonl"}},
        {"the hook's transcript alone without a folder", "s1", std::nullopt, "/elsewhere/s1.jsonl",
         {"/elsewhere/s1.jsonl"}},
        {"another session's transcript is passed over", "s1", "/srv/my app", "/elsewhere/s10.jsonl",
         {"/c/projects/-srv-my-app/s1.jsonl"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SessionTitleStore::claudeTitlePaths("/c", c.sessionId, c.cwd, c.transcriptPath), c.paths) << c.name;
    }
}

TEST(ProviderTitles, readsThroughTheMemoUntilTheFileChanges) {
    const testing::TemporaryFolder folder("torvel-titles");
    SessionTitleMemo memo;
    const ProviderTitles::Request claude{"s1", "s1", "claude", "/srv", TimePoint{}};
    const std::string transcript = folder.write("s1.jsonl", filler(10) + "\n");
    EXPECT_EQ(ProviderTitles::readProviderTitle(claude, transcript, memo), TitleRead::read(std::nullopt));
    EXPECT_EQ(memo.count(), 1u) << "no title is remembered too";
    std::filesystem::permissions(transcript, std::filesystem::perms::none);
    // A privileged user can read the file despite the cleared mode bits, and then the check would
    // prove nothing, so it is skipped.
    if (::access(transcript.c_str(), R_OK) != 0) {
        EXPECT_EQ(ProviderTitles::readProviderTitle(claude, transcript, memo), TitleRead::read(std::nullopt))
            << "an unchanged stamp is answered without opening the file";
    }
    // Access has to come back before the append, or the stream could not open the file. The
    // temporary stream closes at the end of its statement, so the new line is on disk before the
    // next read.
    std::filesystem::permissions(transcript, std::filesystem::perms::owner_all);
    std::ofstream(transcript, std::ios::app) << customTitle("named") << "\n";
    EXPECT_EQ(ProviderTitles::readProviderTitle(claude, transcript, memo),
              read("named", SessionTitleSource::claudeCustomTitle));

    const ProviderTitles::Request codex{"t1", "t1", "codex", std::nullopt, TimePoint{}};
    const std::string index = folder.write("session_index.jsonl", R"({"id":"t1","thread_name":"Fix tests"})" "\n");
    EXPECT_EQ(ProviderTitles::readProviderTitle(codex, index, memo), read("Fix tests", SessionTitleSource::codexThreadName));
    // Once the file is gone, the name found a moment ago must not be served from the memo.
    std::filesystem::remove(index);
    EXPECT_EQ(ProviderTitles::readProviderTitle(codex, index, memo), TitleRead::unreadableStore());
}

TEST(SessionTitleMemo, evictsTheLeastRecentlyUsedAndForgetsAnUnreadableFile) {
    SessionTitleMemo memo;
    const SessionTitleMemo::FileStamp stamp{1, 2, 3, 4, 5, 6, 7};
    // Fills the memo to its limit of 64 with p0 to p63. The lookup of p0 counts as a use, which
    // leaves p1 the oldest, so p64 pushes out p1.
    for (int index = 0; index < 64; ++index) memo.remember(TitleRead::read(std::nullopt), "p" + std::to_string(index), stamp);
    EXPECT_TRUE(memo.claudeTitle("p0", stamp).has_value());   // now the newest
    memo.remember(TitleRead::read(std::nullopt), "p64", stamp);
    EXPECT_EQ(memo.count(), 64u);
    EXPECT_TRUE(memo.claudeTitle("p0", stamp).has_value());
    EXPECT_FALSE(memo.claudeTitle("p1", stamp).has_value());
    EXPECT_FALSE(memo.claudeTitle("p2", SessionTitleMemo::FileStamp{}).has_value()) << "another stamp";

    // An unreadable result is not stored, and it also drops the answer held for that path.
    memo.remember(TitleRead::unreadableStore(), "p0", stamp);
    EXPECT_FALSE(memo.claudeTitle("p0", stamp).has_value());
    // One byte over the budget cannot fit even alone, so eviction runs until the memo is empty,
    // taking the older entries along.
    memo.remember(read(std::string(SessionTitleMemo::byteBudget + 1, 'a'), SessionTitleSource::claudeAiTitle), "big", stamp);
    EXPECT_EQ(memo.count(), 0u);
}

} // namespace
} // namespace torvel
