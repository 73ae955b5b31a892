/*
 * Checks how a session is judged headless, from its entry point or from its originator. The tests
 * cover the verdict on a whole session, the two word checks beneath it, and the reading of an
 * entry point out of transcript text.
 */
#include "TorvelCore/Session/HeadlessRun.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(HeadlessRunTest, knowsSdkEntryPointsAndCodexExecRuns) {
    struct Case {
        const char* source;
        std::optional<std::string> entrypoint;
        std::optional<std::string> originator;
        bool headless;
    };
    // An entry point counts whatever the source, as the "gemini" row with "sdk-py" shows, whereas
    // "codex_exec" counts only when the source is "codex".
    const Case cases[] = {
        {"claude", " sdk-ts\n", std::nullopt, true},
        {"claude", "sdk-py", std::nullopt, true},
        {"claude", "sdk-cli", std::nullopt, true},
        {"claude", "cli", std::nullopt, false},
        {"claude", "SDK-TS", std::nullopt, false},
        {"gemini", "sdk-py", std::nullopt, true},
        {"codex", std::nullopt, " codex_exec ", true},
        {"codex", std::nullopt, "codex_cli_rs", false},
        {"gemini", std::nullopt, "codex_exec", false},
        {"claude", std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SessionSnapshot session(std::nullopt, TorvelClock([] { return timePointFromSecondsSince1970(0); }));
        session.source = c.source;
        session.entrypoint = c.entrypoint;
        session.codexOriginator = c.originator;
        EXPECT_EQ(HeadlessRun::isHeadless(session), c.headless)
            << c.source << " " << c.entrypoint.value_or("-") << " " << c.originator.value_or("-");
    }
}

// Each word goes through both checks, so a word valid for one must be refused by the other.
// Trimming covers Unicode blanks such as U+00A0 and U+2028, but case and punctuation must match.
TEST(HeadlessRunTest, testsEntryPointsAndOriginatorsTrimmedAndExactly) {
    const struct {
        std::optional<std::string> word;
        bool entrypoint;
        bool originator;
    } cases[] = {
        {std::nullopt, false, false},
        {"sdk-ts\n", true, false},
        {"\u00A0sdk-cli\u2028", true, false},
        {"sdk-js", false, false},
        {"Sdk-py", false, false},
        {"", false, false},
        {"codex_exec\r\n", false, true},
        {"codex-exec", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HeadlessRun::isHeadlessEntrypoint(c.word), c.entrypoint) << c.word.value_or("-");
        EXPECT_EQ(HeadlessRun::isHeadlessCodexOriginator(c.word), c.originator) << c.word.value_or("-");
    }
}

// The text is read line by line as JSON, and unusable lines are passed over. In the second case
// the blank value and the empty line are skipped, " cli " is returned trimmed, and the later
// "sdk-py" is not reached.
TEST(HeadlessRunTest, readsTheFirstUsableEntryPointOfATranscript) {
    const struct {
        const char* name;
        std::string text;
        std::optional<std::string> entrypoint;
    } cases[] = {
        {"broken line first", "{\"entrypoint\": \"sdk-ts\"\n{\"type\":\"user\",\"entrypoint\":\"sdk-cli\"}\n", "sdk-cli"},
        {"blank value skipped", "{\"entrypoint\":\"   \"}\n\n{\"entrypoint\":\" cli \"}\n{\"entrypoint\":\"sdk-py\"}", "cli"},
        {"not text, not an object", "{\"entrypoint\":3}\n[\"entrypoint\"]\n{\"entrypoint\":\"sdk-py\"}", "sdk-py"},
        {"key only inside a value", "{\"message\":\"the \\\"entrypoint\\\" key\"}", std::nullopt},
        {"no key", "{\"type\":\"user\"}\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(HeadlessRun::entrypoint(c.text), c.entrypoint) << c.name;
}

} // namespace
} // namespace torvel
