/*
 * Checks how a configuration folder and an account id become the target of a Claude usage ask, and
 * which account file belongs to that target. A small table in memory supplies file texts and write
 * times to the resolver, so nothing touches the disk. The default folder is the involved case: two
 * files may hold its account, and the one in use decides both whether to ask and in which form.
 */
#include "TorvelCore/AccountUsage/Asks/ClaudeAskTarget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace torvel {
namespace {

const std::string home = "/home/u";
const TimePoint t0 = TimePoint{} + std::chrono::seconds(1'750'000'000);

// Account files by path, each with its last write.
struct Files {
    // Text and write time sit under one path, so a path missing here is missing for both
    // callbacks.
    std::map<std::string, std::pair<std::string, TimePoint>> files;

    void put(const std::string& path, const std::string& text, TimePoint written = t0) { files[path] = {text, written}; }
    // The returned callback keeps a pointer to this object and looks the path up on each call, so
    // the table must outlive it.
    ClaudeAskTarget::ReadFile reader() const {
        return [this](const std::string& path) -> std::optional<Bytes> {
            const auto found = files.find(path);
            if (found == files.end()) return std::nullopt;
            return Bytes(found->second.first.begin(), found->second.first.end());
        };
    }
    ClaudeConfigPaths::LastWrite lastWrite() const {
        return [this](const std::string& path) -> std::optional<TimePoint> {
            const auto found = files.find(path);
            if (found == files.end()) return std::nullopt;
            return found->second.second;
        };
    }
    std::optional<ClaudeAskTarget> resolve(const std::string& dir, const std::string& account = "acc-1") const {
        return ClaudeAskTarget::resolve(dir, account, home, reader(), lastWrite());
    }
};

std::string signedIn(const std::string& uuid) {
    return R"({"oauthAccount":{"emailAddress":"dev@corp.com","accountUuid":")" + uuid + R"("}})";
}

// The file table is empty here, so a folder other than the default needs no account file to be
// asked.
TEST(ClaudeAskTarget, anyFolderButTheDefaultIsAskedExplicitly) {
    const Files none;
    EXPECT_EQ(none.resolve("/home/u/.claude-b"), ClaudeAskTarget::explicitFolder("/home/u/.claude-b"));
    EXPECT_EQ(none.resolve("/home/u/.claude/"), ClaudeAskTarget::explicitFolder("/home/u/.claude/"))
        << "a trailing slash is another spelling, passed on as it stands";
    EXPECT_EQ(none.resolve("/home/u/.claude-b", ""), std::nullopt) << "no account, no ask";
}

TEST(ClaudeAskTarget, theDefaultFolderIsAskedThroughTheAccountFileInUse) {
    const std::string homeFile = home + "/.claude.json";
    const std::string innerFile = home + "/.claude/.claude.json";
    const auto unset = ClaudeAskTarget::unset();
    // Each form leads back to the file that chose it: unset has its identity file in the home, the
    // explicit default folder has its own inside the folder.
    const auto inner = ClaudeAskTarget::explicitFolder(home + "/.claude");
    const struct {
        const char* name;
        std::optional<std::string> homeText, innerText;
        // The home file is written at t0, so 5 makes the inner file newer, -5 older and 0 a tie,
        // which the home file wins.
        int innerLater;   // seconds the inner file was written after the home one
        std::optional<ClaudeAskTarget> expected;
    } cases[] = {
        {"home file names the account", signedIn("acc-1"), std::nullopt, 0, unset},
        {"home file names another", signedIn("acc-2"), std::nullopt, 0, std::nullopt},
        {"home file signed out", R"({"oauthAccount":null})", std::nullopt, 0, std::nullopt},
        {"home file not an object", "[1]", std::nullopt, 0, std::nullopt},
        {"no file", std::nullopt, std::nullopt, 0, std::nullopt},
        {"only the inner file", std::nullopt, signedIn("acc-1"), 0, inner},
        {"the inner file written later", signedIn("acc-2"), signedIn("acc-1"), 5, inner},
        {"the home file written later", signedIn("acc-1"), signedIn("acc-2"), -5, unset},
        {"written at once: the home file", signedIn("acc-1"), signedIn("acc-2"), 0, unset},
        {"the inner file in use names another", signedIn("acc-1"), signedIn("acc-2"), 5, std::nullopt},
    };
    for (const auto& c : cases) {
        Files files;
        if (c.homeText) files.put(homeFile, *c.homeText);
        if (c.innerText) files.put(innerFile, *c.innerText, t0 + std::chrono::seconds(c.innerLater));
        EXPECT_EQ(files.resolve(home + "/.claude"), c.expected) << c.name;
    }

    // The folder uses e plus a combining accent while the home uses the single composed character;
    // compared byte by byte, the default folder would pass for an explicit one.
    Files decomposed;
    decomposed.put("/home/\u00e9/.claude.json", signedIn("acc-1"));
    EXPECT_EQ(ClaudeAskTarget::resolve("/home/e\u0301/.claude", "acc-1", "/home/\u00e9", decomposed.reader(),
                                       decomposed.lastWrite()),
              unset)
        << "the default folder spelled decomposed is still the default";
}

TEST(ClaudeAskTarget, theJudgeReadsTheFileTheAskWrites) {
    EXPECT_EQ(ClaudeAskTarget::unset().identityFile(home), "/home/u/.claude.json");
    EXPECT_EQ(ClaudeAskTarget::explicitFolder("/home/u/.claude").identityFile(home), "/home/u/.claude/.claude.json");
    // The identity path comes out composed even though the folder was given decomposed.
    EXPECT_EQ(ClaudeAskTarget::explicitFolder("/home/e\u0301/.claude-b").identityFile(home),
              "/home/\u00e9/.claude-b/.claude.json");
}

} // namespace
} // namespace torvel
