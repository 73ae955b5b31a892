/*
 * Each case writes bytes to a file in a temporary folder, gives its path to readCodexRolloutMeta
 * and compares the result as a whole: cwd, thread kind and originator together, or nothing at all.
 * SetUp must have stored the folder before a test can build a path. The cases cover what the first
 * line may hold, how long it may be, and paths that lead to something other than a regular file.
 * Only the first line counts, so several inputs put misleading bytes after it.
 */
#include "Torvel/Codex/CodexRolloutMeta.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace torvel {
namespace {

class CodexRolloutMetaReading : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
    }

    // The unnamed stream is closed at the end of its statement, so the bytes are on file before
    // the path is returned. Opening it truncates, so a name can be used again without leftovers
    // from the case before.
    std::string write(const std::string& name, const std::string& contents) {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    torvel::testing::TemporaryFolder temporary{"torvel-rollout"};
    std::string folder;
};

CodexRolloutMeta userMeta(std::optional<std::string> cwd, std::optional<std::string> originator) {
    return {std::move(cwd), CodexThreadKind::user(), std::move(originator)};
}

TEST_F(CodexRolloutMetaReading, readsTheFactsOfTheFirstLineOnly) {
    struct Case {
        std::string name;
        std::string contents;
        std::optional<CodexRolloutMeta> meta;
    };
    // An empty optional differs from a meta with empty fields: a payload without a cwd still gives
    // a meta, while a payload that is no object gives nothing. The originator is taken from a
    // session_meta record only, yet cwd and kind are read from the event_msg record too.
    const std::vector<Case> cases = {
        {"session meta, originator trimmed, cwd as written",
         R"({"type":"session_meta","payload":{"originator":"  codex_cli_rs ","cwd":" /w/app","source":"cli"}})"
         "\n{\"type\":\"event_msg\"}\n",
         userMeta(" /w/app", "codex_cli_rs")},
        {"blank originator is none",
         R"({"type":"session_meta","payload":{"originator":"   ","cwd":""}})", userMeta("", std::nullopt)},
        {"other record type: cwd and kind but no originator",
         R"({"type":"event_msg","payload":{"originator":"codex","cwd":"/w","source":"exec"}})",
         userMeta("/w", std::nullopt)},
        {"helper thread",
         R"({"type":"session_meta","payload":{"source":{"subagent":{"thread_spawn":{"parent_thread_id":"p-1"},)"
         R"("agent_role":"explorer"}},"thread_source":"spawned"}})",
         CodexRolloutMeta{std::nullopt, CodexThreadKind::helper({"p-1", "explorer", std::nullopt}), std::nullopt}},
        {"hidden thread",
         R"({"type":"session_meta","payload":{"source":"cli","thread_source":"hidden"}})",
         CodexRolloutMeta{std::nullopt, CodexThreadKind::internal("thread_source:hidden"), std::nullopt}},
        {"no payload object", R"({"type":"session_meta","payload":"x"})", std::nullopt},
        {"not an object", "[1,2]\n", std::nullopt},
        {"broken first line, good second", "{\"type\":\n{\"type\":\"session_meta\",\"payload\":{}}\n", std::nullopt},
        {"empty first line", "\n{\"payload\":{}}\n", std::nullopt},
        {"empty file", "", std::nullopt},
        {"invalid UTF-8", "{\"payload\":{\"cwd\":\"\xff\xfe\"}}\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readCodexRolloutMeta(write("rollout.jsonl", c.contents)), c.meta);
    }
}

TEST_F(CodexRolloutMetaReading, readsLongFirstLinesWholeButStopsAtTheLimit) {
    const std::string longCwd(100'000, 'a');
    // The newline after this line is the only thing that parts it from 200,000 bytes that are no
    // JSON. The cwd must come back with all its 100,000 characters, so a short fixed buffer would
    // fail here.
    const std::string line = R"({"type":"session_meta","payload":{"cwd":")" + longCwd + R"("}})";
    EXPECT_EQ(readCodexRolloutMeta(write("long.jsonl", line + "\n" + std::string(200'000, 'x'))),
              userMeta(longCwd, std::nullopt));

    // A first line past 2,000,000 bytes is never read to its end, so it gives nothing.
    const std::string huge = R"({"payload":{"cwd":")" + std::string(2'100'000, 'b') + R"("}})";
    // The text is valid JSON with a cwd, so the size limit is the only reason for an empty result.
    EXPECT_EQ(readCodexRolloutMeta(write("huge.jsonl", huge)), std::nullopt);
}

TEST_F(CodexRolloutMetaReading, givesNothingForPathsThatAreNoRegularFile) {
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(readCodexRolloutMeta(fifo), std::nullopt);  // no writer: a blocking open would hang here
    // This catches a wait that does end, but late; the steady clock keeps changes of the system
    // time out of the measurement.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    EXPECT_EQ(readCodexRolloutMeta(folder), std::nullopt);
    EXPECT_EQ(readCodexRolloutMeta(folder + "/missing.jsonl"), std::nullopt);
    // The device opens and gives zero bytes without end, never a newline, so it has to be turned
    // down for its file type.
    EXPECT_EQ(readCodexRolloutMeta("/dev/zero"), std::nullopt);
}

} // namespace
} // namespace torvel
