/*
 * Checks how the approvals reviewer of a Codex session is found, and when it means automatic
 * review. The sources are the hook payload, the latest turn context in a JSON Lines transcript
 * that is scanned backwards, and config.toml with its active profile. Small builders make the
 * payloads and transcript lines, and temporary folders hold the files. The environment, the
 * current TorvelHome and the verdict cache are shared by the whole process, so scoped values put
 * the first two back, and the cache test first brings the cache to a known state.
 */
#include "TorvelCore/Codex/CodexPermissionRules.h"

#include "TorvelCore/Codex/CodexConfigFile.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Support/TorvelHome.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

using torvel::Bytes;
using torvel::CodexConfigFile::stripTomlComment;
using torvel::CodexPermissionRules;
using torvel::HookEvent;
using torvel::JSON;
using torvel::TorvelHome;

namespace {

using torvel::testing::TemporaryFolder;

// Sets or clears one environment variable for the life of the value.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string before the change, because setenv and unsetenv may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) saved_ = old;
        set(value);
    }
    // A variable that was not set before is removed again, not left behind as an empty one.
    ~EnvironmentVariable() { set(saved_); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    // An empty string and no value are different here: the first sets the variable to nothing, the
    // second removes it. The 1 lets setenv replace an existing value.
    void set(const std::optional<std::string>& value) {
        if (value) ::setenv(name_, value->c_str(), 1);
        else ::unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> saved_;
};

// Replaces the process-wide current home while it lives. The old home is saved in the initializer
// list, before the body installs the new one. Nested overrides must end in reverse order, as
// locals in a scope do, or an outer one's home would be left in place.
class HomeOverride {
public:
    explicit HomeOverride(const std::string& path) : saved_(TorvelHome::current()) {
        TorvelHome::setCurrent(TorvelHome(path, path));
    }
    ~HomeOverride() { TorvelHome::setCurrent(saved_); }
    HomeOverride(const HomeOverride&) = delete;
    HomeOverride& operator=(const HomeOverride&) = delete;

private:
    TorvelHome saved_;
};

// The source is left to the caller, so a test can also send a payload that names none.
HookEvent event(JSON payload) {
    payload["hook_event_name"] = "PermissionRequest";
    if (!payload.contains("session_id")) payload["session_id"] = "s1";
    std::optional<HookEvent> parsed = HookEvent::make(payload.dump());
    if (!parsed) ADD_FAILURE() << "payload did not parse";
    return parsed ? *parsed : *HookEvent::make(R"({"hook_event_name":"x"})");
}

std::string turnContext(const JSON& payload) {
    return JSON{{"type", "turn_context"}, {"payload", payload}}.dump() + "\n";
}

std::string turnContextNaming(const std::string& reviewer) {
    return turnContext({{"cwd", "/work"}, {"approvals_reviewer", reviewer}});
}

// A turn-context line naming `reviewer` of exactly `length` bytes, line feed not counted.
std::string turnContextOfLength(const std::string& reviewer, std::size_t length) {
    // The same record with an empty pad gives the fixed cost in bytes, and the pad then fills the
    // rest, one byte for each x. The length must be at least that cost, because the unsigned
    // subtraction below would otherwise wrap round to a huge count.
    const std::string bare = JSON{{"type", "turn_context"}, {"payload", {{"approvals_reviewer", reviewer}, {"pad", ""}}}}.dump();
    const std::string line = JSON{{"type", "turn_context"},
                                  {"payload", {{"approvals_reviewer", reviewer}, {"pad", std::string(length - bare.size(), 'x')}}}}
                                 .dump();
    EXPECT_EQ(line.size(), length);
    return line + "\n";
}

std::string otherRecord(const std::string& text) {
    return JSON{{"type", "event_msg"}, {"payload", {{"message", text}}}}.dump() + "\n";
}

constexpr std::uint64_t mebibyte = 1024 * 1024;

// The parameters are ordered by how often tests change them, which is not the order of
// latestTurnReviewer: there the overall cap comes before the chunk size and the line cap. All
// three are integers, so the compiler would not object to a swap.
std::optional<std::string> reviewerIn(const std::string& path, std::uint64_t chunkBytes = mebibyte,
                                      std::int64_t lineCapBytes = static_cast<std::int64_t>(mebibyte),
                                      std::uint64_t capBytes = 64 * mebibyte) {
    return CodexPermissionRules::latestTurnReviewer(path, capBytes, chunkBytes, lineCapBytes);
}

// Says that everything exists; only what `readContents` answers is ever read through it.
class EverythingExists final : public CodexPermissionRules::FileManager {
public:
    bool fileExists(const std::string&) const override { return true; }
};

void setModified(const std::string& path, const struct timespec& when) {
    // The first entry is the access time and the second the modification time; both get the same
    // value. The last argument of 0 below means that a symbolic link is followed to its file.
    const struct timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct timespec modifiedOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mtim;
}

} // namespace

TEST(CodexPermissionRules, readsReviewerValuesWhateverTheirCaseQuotesOrSpace) {
    struct Case {
        std::string value;
        bool autoReview;
        std::optional<bool> known;
    };
    // Outer space goes first, then surrounding quotes, then case: "  'Auto_Review'  " ends as
    // auto_review. Nested quotes come off too. The known verdict has three states, with no value
    // for a reviewer that is neither an automatic one nor the user, so callers can tell "no" from
    // "cannot say".
    const std::vector<Case> cases = {
        {"auto_review", true, true},
        {"  'Auto_Review'  ", true, true},
        {"\"GUARDIAN_SUBAGENT\"\n", true, true},
        {"'\"guardian_subagent\"'", true, true},
        {"user", false, false},
        {" 'User' ", false, false},
        {"' auto_review '", false, std::nullopt},  // the space inside the quotes stays
        {"on-request", false, std::nullopt},
        {"auto-review", false, std::nullopt},
        {"", false, std::nullopt},
        {"''", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CodexPermissionRules::isAutoReviewReviewer(c.value), c.autoReview);
        EXPECT_EQ(CodexPermissionRules::knownReviewerVerdict(c.value), c.known);
    }
}

// No lookup is made for another agent, for a payload with no source, or for a Codex event that
// carries _pi_tool_call_id. The source is compared without regard to case, as the last line shows.
TEST(CodexPermissionRules, looksUpReviewersOnlyForCodexEventsWhoseGateLeavesNoDecisionAlone) {
    EXPECT_EQ(CodexPermissionRules::reviewerLookup(event({{"_source", "claude"}})), std::nullopt);
    EXPECT_EQ(CodexPermissionRules::reviewerLookup(event(JSON::object())), std::nullopt);
    EXPECT_EQ(CodexPermissionRules::reviewerLookup(event({{"_source", "codex"}, {"_pi_tool_call_id", "c1"}})),
              std::nullopt);
    EXPECT_NE(CodexPermissionRules::reviewerLookup(event({{"_source", "Codex"}})), std::nullopt);
}

TEST(CodexPermissionRules, takesTheReviewerAndTranscriptFromThePayloadAndTheConfigurationFromTheCodexHome) {
    const HomeOverride home("/home/tester");
    // The variable is cleared so that a CODEX_HOME set on the machine running the tests cannot
    // change the expected configuration path.
    const EnvironmentVariable codexHome("CODEX_HOME", std::nullopt);
    struct Case {
        std::string name;
        JSON payload;
        std::optional<std::string> reviewer;
        std::optional<std::string> transcript;
    };
    // The key approvals_reviewer is preferred to both other spellings. A value that is blank or
    // not text counts as absent, so the search moves on to another key: the number 3 under
    // approvalsReviewer gives way to user under _approvals_reviewer. Reviewer and transcript path
    // are both trimmed.
    const std::vector<Case> cases = {
        {"nothing named", {{"_source", "codex"}}, std::nullopt, std::nullopt},
        {"trimmed values",
         {{"_source", "codex"}, {"approvals_reviewer", " auto_review\n"}, {"transcript_path", "  /t/r.jsonl \n"}},
         "auto_review", "/t/r.jsonl"},
        {"blank first key gives way to the second",
         {{"_source", "codex"}, {"approvals_reviewer", "  "}, {"approvalsReviewer", "guardian_subagent"}},
         "guardian_subagent", std::nullopt},
        {"first key wins",
         {{"_source", "codex"}, {"_approvals_reviewer", "user"}, {"approvals_reviewer", "auto_review"}}, "auto_review",
         std::nullopt},
        {"underscore key", {{"_source", "codex"}, {"approvalsReviewer", 3}, {"_approvals_reviewer", "user"}}, "user",
         std::nullopt},
        {"blank transcript", {{"_source", "codex"}, {"transcript_path", " \n"}}, std::nullopt, std::nullopt},
        {"transcript not text", {{"_source", "codex"}, {"transcript_path", 12}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lookup = CodexPermissionRules::reviewerLookup(event(c.payload));
        // The lookup is dereferenced on the next line, so an empty one has to end the test here.
        ASSERT_TRUE(lookup);
        EXPECT_EQ(*lookup, (CodexPermissionRules::ReviewerLookup{c.reviewer, c.transcript,
                                                                 "/home/tester/.codex/config.toml"}));
    }
}

TEST(CodexPermissionRules, findsTheCodexHomeFromCodexHomeOrTheHomeFolder) {
    struct Case {
        std::optional<std::string> environment;
        std::string home;
    };
    // The value is trimmed, and a blank one counts as unset. The tilde stands for the home folder
    // only when it is alone or followed by a slash, so ~other/x stays as written. Relative paths
    // are not made absolute.
    const std::vector<Case> cases = {
        {std::nullopt, "/h/.codex"},
        {"", "/h/.codex"},
        {" \t ", "/h/.codex"},
        {"  ~/alt  ", "/h/alt"},
        {"~", "/h"},
        {"~/", "/h"},
        {"~other/x", "~other/x"},
        {"\t/opt/codex ", "/opt/codex"},
        {"relative/dir", "relative/dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.value_or("<unset>"));
        EXPECT_EQ(CodexPermissionRules::codexHome(c.environment, "/h"), c.home);
    }
    // The first part passed both inputs in; from here the overload without arguments has to take
    // them from the environment and the current TorvelHome.
    const HomeOverride home("/home/tester");
    const EnvironmentVariable codexHome("CODEX_HOME", " ~/work-codex ");
    EXPECT_EQ(CodexPermissionRules::codexHome(), "/home/tester/work-codex");
    EXPECT_EQ(CodexPermissionRules::reviewerLookup(event({{"_source", "codex"}}))->configPath,
              "/home/tester/work-codex/config.toml");
}

TEST(CodexPermissionRules, theLatestTurnContextDecidesWhateverTheChunkSize) {
    const TemporaryFolder folder;
    const std::string older = turnContextNaming("auto_review");
    struct Case {
        std::string name;
        std::string contents;
        std::optional<std::string> reviewer;
    };
    // Once a line is a turn context it settles the answer, even when its reviewer is missing or
    // blank or its payload is not an object; an older reviewer must not show through. A line that
    // merely contains the marker, or is not valid JSON, is passed over and the search goes on to
    // older lines.
    const std::vector<Case> cases = {
        {"one turn context", otherRecord("hello") + turnContextNaming("  user ") + otherRecord("bye"), "user"},
        {"the later of two", older + otherRecord("a") + turnContextNaming("guardian_subagent"), "guardian_subagent"},
        {"a later one without a reviewer hides the earlier", older + turnContext({{"cwd", "/w"}}), std::nullopt},
        {"a later one with a blank reviewer", older + turnContextNaming("  "), std::nullopt},
        {"a later one whose payload is no object", older + R"({"type":"turn_context","payload":"x"})" "\n",
         std::nullopt},
        {"another record holding the marker", older + otherRecord("turn_context") +
                                                   R"({"type":"response_item","payload":{"turn_context":1}})" "\n",
         "auto_review"},
        {"a line that is no JSON", older + "{\"turn_context\" broken\n", "auto_review"},
        {"last line without line feed", otherRecord("a") + turnContextNaming("auto_review") +
                                            JSON{{"type", "turn_context"}, {"payload", {{"approvals_reviewer", "user"}}}}.dump(),
         "user"},
        {"no turn context", otherRecord("a") + otherRecord("b"), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string path = folder.write("t.jsonl", c.contents);
        // Chunks of 1 and 7 bytes are shorter than the marker, so it is always split between
        // reads. A chunk size of 0 must neither loop forever nor change the answer.
        for (std::uint64_t chunk : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(7), std::uint64_t(64), mebibyte}) {
            SCOPED_TRACE(c.name + ", chunk " + std::to_string(chunk));
            EXPECT_EQ(reviewerIn(path, chunk), c.reviewer);
        }
    }
}

TEST(CodexPermissionRules, aTurnContextLongerThanTheLineCapIsSkippedAndTheOneBeforeItCounts) {
    const TemporaryFolder folder;
    // The cap is inclusive and leaves out the line feed: a line of 200 bytes is read, one of 201
    // is skipped. The chunk sizes 199, 200 and 201 below put read boundaries right around it.
    constexpr std::int64_t lineCap = 200;
    const std::string older = turnContextNaming("auto_review");
    const std::string atCap = older + turnContextOfLength("user", lineCap) + otherRecord("after");
    const std::string overCap = older + turnContextOfLength("user", lineCap + 1) + otherRecord("after");
    const std::string longOtherLine = older + otherRecord(std::string(3 * lineCap, 'y'));
    // The run of 1000 z has no line feed after it, so the backward scan meets an overlong line
    // before it has seen the end of any line.
    const std::string longLineAtTheEnd = older + otherRecord("a") + std::string(5 * lineCap, 'z');
    for (std::uint64_t chunk : {std::uint64_t(1), std::uint64_t(13), std::uint64_t(64), std::uint64_t(199),
                                std::uint64_t(200), std::uint64_t(201), mebibyte}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        EXPECT_EQ(reviewerIn(folder.write("at.jsonl", atCap), chunk, lineCap), "user");
        EXPECT_EQ(reviewerIn(folder.write("over.jsonl", overCap), chunk, lineCap), "auto_review");
        EXPECT_EQ(reviewerIn(folder.write("other.jsonl", longOtherLine), chunk, lineCap), "auto_review");
        EXPECT_EQ(reviewerIn(folder.write("end.jsonl", longLineAtTheEnd), chunk, lineCap), "auto_review");
    }
}

TEST(CodexPermissionRules, readsNoFurtherBackThanTheCapAndHoldsAtMostAChunkAndALine) {
    const TemporaryFolder folder;
    const std::string record = turnContextNaming("auto_review");
    std::string tail;
    for (int i = 0; i < 40; ++i) tail += otherRecord("filler " + std::to_string(i));
    const std::string path = folder.write("t.jsonl", otherRecord("first") + record + tail);
    // The record's line counts once the line feed before it lies within reach, so the scan
    // knows the line is whole.
    const std::uint64_t reach = record.size() + tail.size() + 1;
    EXPECT_EQ(reviewerIn(path, 16, 1024, reach), "auto_review");
    EXPECT_EQ(reviewerIn(path, 16, 1024, reach - 1), std::nullopt);
    EXPECT_EQ(reviewerIn(path, mebibyte, 1024, reach - 1), std::nullopt);
    // Here the record starts the file, so no earlier line feed is needed and the extra byte falls
    // away.
    EXPECT_EQ(reviewerIn(folder.write("start.jsonl", record + tail), 16, 1024, record.size() + tail.size()),
              "auto_review");

    std::int64_t largest = 0;
    // The line of over 5000 bytes lies between the record and the end, so the scan has to cross
    // it. With chunks of 32 bytes and a line cap of 100, the reported length may not pass 132,
    // which shows that the long line is dropped piece by piece and not gathered whole.
    const std::string longLines = folder.write("long.jsonl", record + otherRecord(std::string(5000, 'q')) + tail);
    const auto found = CodexPermissionRules::latestTurnReviewer(longLines, 64 * mebibyte, 32, 100,
                                                                [&](std::int64_t length) { largest = std::max(largest, length); });
    EXPECT_EQ(found, "auto_review");
    // Without this check the bound below would also pass if the callback had never been called.
    EXPECT_GT(largest, 0);
    EXPECT_LE(largest, 32 + 100);
}

TEST(CodexPermissionRules, aTranscriptThatIsNoReadableRegularFileYieldsNothingAtOnce) {
    const TemporaryFolder folder;
    const std::string fifo = folder.file("fifo");
    // Nobody writes to this pipe, so an ordinary blocking open for reading would wait forever. The
    // time limit shows that the call returns at once.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string record = folder.write("t.jsonl", turnContextNaming("auto_review"));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(reviewerIn(fifo), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(reviewerIn(folder.file("missing.jsonl")), std::nullopt);
    EXPECT_EQ(reviewerIn(folder.write("empty.jsonl", "")), std::nullopt);
    EXPECT_EQ(reviewerIn(folder.file("")), std::nullopt);  // the folder itself
    // A cap of 0 bytes allows nothing to be read; the next line reads the same file with the
    // default cap, so the cap alone makes the difference.
    EXPECT_EQ(reviewerIn(record, mebibyte, 1024, 0), std::nullopt);
    EXPECT_EQ(reviewerIn(record), "auto_review");
}

TEST(CodexPermissionRules, findsTheLastTurnContextPayloadWithinTheGivenRange) {
    const std::string first = turnContextNaming("user");
    const std::string second = turnContextNaming("auto_review");
    const Bytes bytes = torvel::bytesOf(first + second);
    const auto payload = CodexPermissionRules::latestTurnContextPayload(bytes, 0, bytes.size(), 1024);
    ASSERT_TRUE(payload);
    EXPECT_EQ((*payload)["approvals_reviewer"], "auto_review");
    // The range ends where the first line does, so the later turn context lies outside it and the
    // earlier one is the last in reach.
    EXPECT_EQ((*CodexPermissionRules::latestTurnContextPayload(bytes, 0, first.size(), 1024))["approvals_reviewer"],
              "user");
    // A range that cuts the marker finds nothing there.
    EXPECT_EQ(CodexPermissionRules::latestTurnContextPayload(bytes, 0, 12, 1024), std::nullopt);
    // A turn context with no payload gives an empty object, not an empty optional. That keeps
    // "found, but names no reviewer" apart from "none found", and only the second may send the
    // search to older lines.
    const Bytes noPayload = torvel::bytesOf(R"({"type":"turn_context"})");
    EXPECT_EQ(CodexPermissionRules::latestTurnContextPayload(noPayload, 0, noPayload.size(), 1024), JSON::object());
    // With a negative line cap no line can be short enough, so nothing is found.
    EXPECT_EQ(CodexPermissionRules::latestTurnContextPayload(bytes, 0, bytes.size(), -1), std::nullopt);
}

TEST(CodexPermissionRules, readsTheReviewerOfTheConfigurationAndItsActiveProfile) {
    struct Case {
        std::string name;
        std::string configuration;
        bool enabled;
    };
    // A reviewer in the active profile beats the top-level one, whichever way it decides, and the
    // top level counts again when that profile names none. In the array-of-tables case the
    // double-bracket header must not return the reader to the top level: the reviewer and profile
    // lines after it would then count there and turn automatic review on. U+2028 ends a line, just
    // as a line feed does.
    const std::vector<Case> cases = {
        {"top level", "approvals_reviewer = \"auto_review\"\n", true},
        {"top level, single quotes, CRLF", "model = 'x'\r\napprovals_reviewer='guardian_subagent'\r\n", true},
        {"top level user", "approvals_reviewer = \"user\"", false},
        {"nothing set", "model = \"gpt\"\n[profiles.work]\nmodel = \"x\"\n", false},
        {"empty", "", false},
        {"last one wins", "approvals_reviewer = \"auto_review\"\napprovals_reviewer = \"user\"\n", false},
        {"active profile overrides",
         "profile = \"work\"\napprovals_reviewer = \"auto_review\"\n[profiles.work]\napprovals_reviewer = \"user\"\n",
         false},
        {"active profile turns it on",
         "profile = \"work\"\n[profiles.work]\napprovals_reviewer = \"auto_review\"\n", true},
        {"active profile without reviewer falls back",
         "profile = \"work\"\napprovals_reviewer = \"auto_review\"\n[profiles.work]\nmodel = \"x\"\n", true},
        {"another profile's reviewer is ignored",
         "profile = \"home\"\n[profiles.work]\napprovals_reviewer = \"auto_review\"\n", false},
        {"no active profile ignores profiles", "[profiles.work]\napprovals_reviewer = \"auto_review\"\n", false},
        {"quoted profile name",
         "profile = \"my.work\"\n[profiles.\"my.work\"]\napprovals_reviewer = \"auto_review\"\n", true},
        {"other tables are ignored",
         "[mcp_servers.docs]\napprovals_reviewer = \"auto_review\"\n", false},
        {"a key after another table is not top level",
         "approvals_reviewer = \"user\"\n[features]\napprovals_reviewer = \"auto_review\"\n", false},
        {"comment after the value", "approvals_reviewer = \"auto_review\" # the reviewer\n", true},
        {"commented out", "# approvals_reviewer = \"auto_review\"\n", false},
        {"hash inside quotes stays", "approvals_reviewer = \"auto_review#1\"\n", false},
        {"profile name with a hash",
         "profile = \"a#b\" # comment\n[profiles.\"a#b\"] # comment\napprovals_reviewer = 'auto_review'\n", true},
        {"array of tables keeps the table before it",
         "[profiles.work]\n[[profiles.work.items]]\napprovals_reviewer = \"auto_review\"\nprofile = \"x\"\n"
         "[x]\n",
         false},
        {"line without equals sign", "approvals_reviewer\n", false},
        {"unicode line separator", "model = \"x\"\u2028approvals_reviewer = \"auto_review\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodexPermissionRules::configEnablesAutoReview(c.configuration), c.enabled);
    }
}

TEST(CodexPermissionRules, readsTomlLinesTheWayTheConfigurationReaderNeeds) {
    // Inside double quotes a backslash escapes the next character, so \" does not close the
    // string, while a doubled backslash leaves the quote after it free to close. Inside single
    // quotes a backslash is plain text: 'a\' is already closed, and the hash after it starts a
    // comment. In a string left open the hash stays.
    const std::vector<std::pair<std::string, std::string>> comments = {
        {"key = 1 # note", "key = 1 "},
        {"# only", ""},
        {"key = \"a#b\" # c", "key = \"a#b\" "},
        {"key = 'a#b' # c", "key = 'a#b' "},
        {"key = \"a\\\"#b\" # c", "key = \"a\\\"#b\" "},
        {"key = 'a\\'#b' # c", "key = 'a\\'"},
        {"key = \"open # still quoted", "key = \"open # still quoted"},
        {"key = \"x\\\\\" # c", "key = \"x\\\\\" "},
    };
    for (const auto& [line, stripped] : comments) {
        SCOPED_TRACE(line);
        EXPECT_EQ(stripTomlComment(line), stripped);
    }

    // Empty brackets give an empty name, which differs from no value, the answer for a line that
    // is not a plain table header.
    const std::vector<std::pair<std::string, std::optional<std::string>>> tables = {
        {"[features]", "features"},
        {"  [ profiles.work ]  ", "profiles.work"},
        {"[]", ""},
        {"[[array]]", std::nullopt},
        {"[open", std::nullopt},
        {"key = [1]", std::nullopt},
    };
    for (const auto& [line, name] : tables) {
        SCOPED_TRACE(line);
        EXPECT_EQ(CodexPermissionRules::tomlTableName(line), name);
    }

    // One matching pair of quotes is removed, and escapes inside are left as written, so a\tb
    // keeps its backslash. Mixed quotes stay, and so does a single quote mark, which cannot both
    // open and close.
    const std::vector<std::pair<std::string, std::string>> scalars = {
        {" \"auto_review\" ", "auto_review"},
        {"'user'", "user"},
        {"\"a\\tb\"", "a\\tb"},
        {"\"mixed'", "\"mixed'"},
        {"\"", "\""},
        {"\"\"", ""},
        {" bare ", "bare"},
    };
    for (const auto& [text, value] : scalars) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CodexPermissionRules::tomlScalarString(text), value);
    }
}

TEST(CodexPermissionRules, aMissingOrUnreadableConfigurationNeverTurnsAutoReviewOn) {
    const TemporaryFolder folder;
    EXPECT_FALSE(CodexPermissionRules::autoReviewEnabled(folder.file("missing.toml")));
    // The reader would answer with an enabling text, yet the result is false, so a file that does
    // not exist settles the matter whatever the reader can supply.
    EXPECT_FALSE(CodexPermissionRules::autoReviewEnabled(
        folder.file("missing.toml"), CodexPermissionRules::FileManager::standard(),
        [](const std::string&) { return std::optional<std::string>("approvals_reviewer = \"auto_review\""); }));

    const std::string fifo = folder.file("fifo.toml");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(CodexPermissionRules::autoReviewEnabled(fifo));

    // Not UTF-8: refused, and not cached, so a repaired file is read at once.
    const std::string broken = folder.write("broken.toml", "approvals_reviewer = \"auto_review\" # \xff\n");
    // The repaired text below has the same length, one byte swapped for another, and gets this
    // date back. Size and date then match the refused file exactly, so a cached refusal would
    // still be returned and the last check would fail.
    const struct timespec stamp = modifiedOf(broken);
    EXPECT_FALSE(CodexPermissionRules::autoReviewEnabled(broken));
    EXPECT_EQ(CodexPermissionRules::cachedAutoReviewVerdict(broken), std::nullopt);
    folder.write("broken.toml", "approvals_reviewer = \"auto_review\" # \x7f\n");
    setModified(broken, stamp);
    EXPECT_TRUE(CodexPermissionRules::autoReviewEnabled(broken));

    // The enabling line comes first and would be found if only the start were read; a file this
    // large is refused as a whole.
    const std::string large =
        folder.write("large.toml", "approvals_reviewer = \"auto_review\"\n#" + std::string(2 * mebibyte, 'x') + "\n");
    EXPECT_FALSE(CodexPermissionRules::autoReviewEnabled(large));
}

TEST(CodexPermissionRules, keepsAVerdictWhileTheFilesSizeAndDateStayTheSame) {
    const TemporaryFolder folder;
    const std::string config = folder.write("config.toml", "approvals_reviewer = \"auto_review\"\n");
    const std::string link = folder.file("link.toml");
    // The file is reached both by its own path and through the link. The first read goes through
    // the link, yet the verdict is then found under the path of the file itself, so both names
    // share one entry.
    std::filesystem::create_symlink(config, link);
    const struct timespec stamp = modifiedOf(config);

    std::vector<std::string> readPaths;
    // Records each path it is asked for, so the test can count reads and see which name was used.
    const auto readThrough = [&](const std::string& path) -> std::optional<std::string> {
        readPaths.push_back(path);
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_TRUE(CodexPermissionRules::autoReviewEnabled(link, CodexPermissionRules::FileManager::standard(), readThrough));
    EXPECT_EQ(readPaths, std::vector<std::string>{link});  // the path as given, not resolved
    const auto cached = CodexPermissionRules::cachedAutoReviewVerdict(config);
    ASSERT_TRUE(cached);
    EXPECT_TRUE(cached->enabled);
    EXPECT_EQ(cached->stamp.size, std::optional<std::int64_t>(std::filesystem::file_size(config)));

    // Same size, date put back: the cached verdict stands without a read.
    folder.write("config.toml", "approvals_reviewer = \"xxxx_review\"\n");
    setModified(config, stamp);
    EXPECT_TRUE(CodexPermissionRules::autoReviewEnabled(config, CodexPermissionRules::FileManager::standard(), readThrough));
    EXPECT_EQ(readPaths.size(), 1u);

    struct timespec later = stamp;
    // Only the date changes here. That is enough for a new read, and the new verdict, made through
    // the link, replaces the one kept for the file.
    later.tv_sec += 10;
    setModified(config, later);
    EXPECT_FALSE(CodexPermissionRules::autoReviewEnabled(link));
    EXPECT_FALSE(CodexPermissionRules::cachedAutoReviewVerdict(config)->enabled);

    // Now the date stays at the later value and only the size differs, since guardian_subagent is
    // longer than xxxx_review. Either difference alone must make the cached verdict stale.
    folder.write("config.toml", "approvals_reviewer = \"guardian_subagent\"\n");
    setModified(config, later);
    EXPECT_TRUE(CodexPermissionRules::autoReviewEnabled(config));
}

TEST(CodexPermissionRules, anotherFileManagerIsAlwaysReadAndNeverCached) {
    const TemporaryFolder folder;
    const std::string path = folder.file("virtual.toml");
    const EverythingExists everythingExists;
    std::string contents = "approvals_reviewer = \"auto_review\"";
    // Captures the text by reference, so the assignment below changes what the next call reads.
    // The path is never created on disk, and an answer that did not follow the change would have
    // come from a cache.
    const auto readContents = [&](const std::string&) { return std::optional<std::string>(contents); };
    EXPECT_TRUE(CodexPermissionRules::autoReviewEnabled(path, everythingExists, readContents));
    contents = "approvals_reviewer = \"user\"";
    EXPECT_FALSE(CodexPermissionRules::autoReviewEnabled(path, everythingExists, readContents));
    EXPECT_EQ(CodexPermissionRules::cachedAutoReviewVerdict(path), std::nullopt);
    // A reader that returns nothing counts as no automatic review, even though the file manager
    // says the file exists.
    EXPECT_FALSE(CodexPermissionRules::autoReviewEnabled(path, everythingExists,
                                                         [](const std::string&) { return std::nullopt; }));
}

TEST(CodexPermissionRules, aFullVerdictCacheIsEmptiedBeforeANewPathGoesIn) {
    using Verdict = CodexPermissionRules::AutoReviewVerdict;
    const std::string prefix = "/nonexistent/torvel-cache-test/";
    // The two differ in stamp as well as in verdict, so comparing whole values also shows which
    // stamp was kept. Storing and looking up work on paths that do not exist, so neither needs a
    // file.
    const Verdict on{{std::nullopt, 1}, true};
    const Verdict off{{std::nullopt, 2}, false};

    // Other tests of this process may have left entries: fill until the cache empties once, after
    // which it holds exactly the path that emptied it.
    CodexPermissionRules::storeAutoReviewVerdict(prefix + "sentinel", on);
    std::size_t fill = 0;
    while (CodexPermissionRules::cachedAutoReviewVerdict(prefix + "sentinel")) {
        // With the sentinel stored, at most one capacity's worth of new paths is needed to force
        // the emptying. Reaching this limit means the cache never emptied, and the check stops
        // what would be an endless loop.
        ASSERT_LT(fill, CodexPermissionRules::autoReviewCacheCapacity);
        CodexPermissionRules::storeAutoReviewVerdict(prefix + "fill" + std::to_string(fill++), on);
    }
    // The counter was raised after the last store, so the path that caused the emptying carries
    // the number one below it. It is the single entry left, which is why the loop below starts at
    // 1 and adds one path fewer than the capacity.
    const std::string firstPath = prefix + "fill" + std::to_string(fill - 1);
    std::vector<std::string> paths = {firstPath};
    for (std::size_t i = 1; i < CodexPermissionRules::autoReviewCacheCapacity; ++i) {
        paths.push_back(prefix + "p" + std::to_string(i));
        CodexPermissionRules::storeAutoReviewVerdict(paths.back(), on);
    }
    for (const std::string& path : paths) EXPECT_EQ(CodexPermissionRules::cachedAutoReviewVerdict(path), on) << path;

    // A cached path is replaced in place, even in a full cache.
    CodexPermissionRules::storeAutoReviewVerdict(paths[5], off);
    EXPECT_EQ(CodexPermissionRules::cachedAutoReviewVerdict(paths[5]), off);
    EXPECT_EQ(CodexPermissionRules::cachedAutoReviewVerdict(paths[0]), on);

    // One new path beyond a full cache removes all the earlier entries together, not just the
    // oldest, and is then the only one of these still held.
    CodexPermissionRules::storeAutoReviewVerdict(prefix + "65th", off);
    EXPECT_EQ(CodexPermissionRules::cachedAutoReviewVerdict(prefix + "65th"), off);
    for (const std::string& path : paths) EXPECT_EQ(CodexPermissionRules::cachedAutoReviewVerdict(path), std::nullopt);
}

TEST(CodexPermissionRules, leavesTheDecisionToCodexWithAnEmptyObject) {
    // The comparison is on exact text, so a space between the braces or a line feed after them
    // would fail it.
    EXPECT_EQ(CodexPermissionRules::noDecisionAnswer, "{}");
    EXPECT_EQ(CodexPermissionRules::turnContextMarker.size(), 14u);
}
