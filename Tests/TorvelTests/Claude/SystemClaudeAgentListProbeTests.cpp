/*
 * Runs small shell scripts in place of the `claude` program and checks what the probe makes of
 * their output, exit status and duration. Each fake has its own folder with a script, a profile
 * and a log. The script writes the log before its body runs, so a filled log means a child has
 * started and an empty one means none did. Probes are separate objects, yet one running read
 * blocks the others, so the reads here follow one another except where a test overlaps them on
 * purpose.
 */
#include "Torvel/Claude/SystemClaudeAgentListProbe.h"

#include "Support/ProcessEnd.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

using namespace torvel;
using torvel::testing::TemporaryFolder;
using Failure = ClaudeAgentListProbeResult::Failure;

namespace {

constexpr const char* list = R"([{"sessionId":"s-1","cwd":"/srv/w","status":"waiting","pid":4242}])";

// A fake `claude` running the given shell body; it logs its arguments, CLAUDE_CONFIG_DIR and folder.
struct FakeClaude {
    TemporaryFolder folder{"torvel-fake-claude"};
    std::string program;
    std::string profile;

    explicit FakeClaude(const std::string& body) {
        std::ostringstream script;
        // The log line has three parts divided by bars: arguments, configuration folder and
        // working folder. A single > truncates, so the log holds the latest run. The path sits in
        // single quotes and so must not contain one.
        script << "#!/bin/sh\necho \"$*|$CLAUDE_CONFIG_DIR|$(pwd)\" > '" << folder.file("log") << "'\n" << body << "\n";
        program = folder.write("bin/claude", script.str(), 0755);
        // Owner-only access matters: the probe refuses a profile that others may write to.
        profile = folder.path() + "/profile";
        ::mkdir(profile.c_str(), 0700);
    }

    SystemClaudeAgentListProbe probe(double timeout = 5.0, std::int64_t cap = 1048576) const {
        SystemClaudeAgentListProbe probe;
        // The lambda holds its own copy of the path, but the script itself must still exist when
        // the probe runs.
        probe.executable = [path = program] { return std::optional<std::string>(path); };
        probe.timeout = timeout;
        probe.maxOutputBytes = cap;
        // The PATH lets the scripts find tools such as head and sleep. The configuration folder is
        // a decoy, there to prove that the probe replaces it.
        probe.environment = {{"PATH", "/usr/bin:/bin"}, {"CLAUDE_CONFIG_DIR", "/elsewhere"}};
        return probe;
    }

    std::string log() const {
        // If the log was never written the stream fails to open and the result is an empty string,
        // which tests read as "nothing ran".
        std::ifstream in(folder.file("log"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// A shell body that prints the JSON, then runs `after`.
std::string printing(std::string_view json, std::string_view after = {}) {
    std::ostringstream body;
    // The %s format prints the JSON unchanged, even with percent signs in it. The JSON must hold
    // no single quote, and `after` must bring its own separator, as in "; exit 1".
    body << "printf '%s' '" << json << "'" << after;
    return body.str();
}

std::optional<Failure> failureOf(const ClaudeAgentListProbeResult& result) { return result.failureKind(); }

} // namespace

TEST(SystemClaudeAgentListProbe, runsAgentsJsonUnderTheProfileAndDecodesTheList) {
    // The child is expected to run as `agents --json` with the root folder as its working folder,
    // whatever folder the test was started from.
    FakeClaude fake(printing(list));
    const ClaudeAgentListProbeResult result = fake.probe().read(fake.profile, nullptr);
    ASSERT_NE(result.snapshot(), nullptr);
    ASSERT_EQ(result.snapshot()->records.size(), 1u);
    EXPECT_EQ(result.snapshot()->records[0].sessionID, "s-1");
    // The app's own CLAUDE_CONFIG_DIR never reaches the child: the profile replaces it.
    EXPECT_EQ(fake.log(), "agents --json|" + fake.profile + "|/\n");
}

TEST(SystemClaudeAgentListProbe, answersEachFailureAsItsValue) {
    struct Case {
        const char* name;
        std::string body;
        double timeout;
        // The cap covers both streams together. Two lots of 614400 bytes each fit under 1048576,
        // but their sum of 1228800 does not. With a cap of 10, 5 + 5 bytes pass and 6 + 5 are too
        // many.
        std::int64_t cap;
        std::optional<Failure> failure;
    };
    // A non-zero exit outweighs output that would decode well, and valid JSON that is not a list
    // counts as malformed, just like plain text.
    const std::vector<Case> cases = {
        {"valid list, exit 1", printing(list, "; exit 1"), 5, 1048576, Failure::exit},
        {"not a list", "printf '{}'", 5, 1048576, Failure::malformed},
        {"not JSON", "printf 'hello'", 5, 1048576, Failure::malformed},
        {"both streams over the cap", "head -c 614400 /dev/zero; head -c 614400 /dev/zero >&2", 5, 1048576,
         Failure::oversized},
        {"exactly the cap", "printf '[]   '; printf '12345' >&2", 5, 10, std::nullopt},
        {"one byte over the cap", "printf '[]    '; printf '12345' >&2", 5, 10, Failure::oversized},
        {"past the time limit", "sleep 5", 0.2, 1048576, Failure::timeout},
        {"time limit 0 counts as 0.01", "sleep 5", 0, 1048576, Failure::timeout},
        {"ignores TERM", "trap '' TERM; sleep 5", 0.1, 1048576, Failure::timeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClaude fake(c.body);
        // A stopped child, TERM-ignoring or not, is killed and reaped before the read returns.
        const ClaudeAgentListProbeResult result = fake.probe(c.timeout, c.cap).read(fake.profile, nullptr);
        EXPECT_EQ(failureOf(result), c.failure);
        // No failure must also mean a usable snapshot: "[]" with trailing spaces decodes to an
        // empty list.
        if (!c.failure) {
            EXPECT_TRUE(result.snapshot() && result.snapshot()->records.empty());
        }
    }
}

TEST(SystemClaudeAgentListProbe, refusesWhatItMustNotRunOrCannotStart) {
    FakeClaude fake("printf '[]'");
    SystemClaudeAgentListProbe none = fake.probe();
    // Finding no program at all is `unavailable`; a path that was found but cannot be started is
    // `launch`.
    none.executable = [] { return std::optional<std::string>(); };
    EXPECT_EQ(failureOf(none.read(fake.profile, nullptr)), Failure::unavailable);

    SystemClaudeAgentListProbe missing = fake.probe();
    missing.executable = [path = fake.folder.file("nothing-here")] { return std::optional<std::string>(path); };
    EXPECT_EQ(failureOf(missing.read(fake.profile, nullptr)), Failure::launch);

    // A folder that is missing, or that others may write to, is never handed to Claude Code.
    EXPECT_EQ(failureOf(fake.probe().read(fake.folder.file("absent"), nullptr)), Failure::unavailable);
    ::chmod(fake.profile.c_str(), 0777);
    EXPECT_EQ(failureOf(fake.probe().read(fake.profile, nullptr)), Failure::unavailable);
    ::chmod(fake.profile.c_str(), 0700);
    EXPECT_EQ(fake.log(), "");   // nothing ran
    EXPECT_FALSE(SystemClaudeAgentListProbe::profileMayBeProbed("relative/profile"));
}

TEST(SystemClaudeAgentListProbe, aCancelledFlightStopsTheChildAndStartsNone) {
    FakeClaude fake("sleep 5");
    auto flag = std::make_shared<std::atomic<bool>>(true);
    // The flag is already set, so the read must give up before starting a child, as the empty log
    // confirms.
    EXPECT_EQ(failureOf(fake.probe().read(fake.profile, flag)), Failure::cancelled);
    EXPECT_EQ(fake.log(), "");

    // Cleared before the second read, or that read would end as the first did and never reach a
    // running child.
    flag->store(false);
    std::thread canceller([flag] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        flag->store(true);
    });
    // The script sleeps for 5 seconds and the time limit is 5 seconds too. The cancel after about
    // 100 ms comes well before both, so the answer is `cancelled` and not `timeout`.
    EXPECT_EQ(failureOf(fake.probe().read(fake.profile, flag)), Failure::cancelled);
    canceller.join();
}

TEST(SystemClaudeAgentListProbe, aSecondReadWhileOneRunsIsBusyAndStartsNothing) {
    // The first child runs until the test lets it go, so the second read meets it running.
    const TemporaryFolder gate{"torvel-probe-gate"};
    FakeClaude slow("while [ ! -e '" + gate.file("open") + "' ]; do sleep 0.02; done; " + printing(list));
    FakeClaude other("printf '[]'");
    std::optional<ClaudeAgentListProbeResult> first;
    // A limit of 60 seconds outlasts the wait below, which is at most about 1000 pauses of 10 ms.
    // `first` is written on this thread and read after the join, so it needs no lock.
    std::thread reader([&] { first = slow.probe(60).read(slow.profile, nullptr); });
    // Wait until the first child has started (its log exists), then read with another instance.
    for (int tries = 0; tries < 1000 && slow.log().empty(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A different probe object with a different program is still turned away, so the one-at-a-time
    // rule holds across instances.
    EXPECT_EQ(failureOf(other.probe().read(other.profile, nullptr)), Failure::busy);
    // Opened after the busy check; earlier, the first child could finish and the second read would
    // succeed.
    gate.write("open", "");
    reader.join();
    EXPECT_EQ(other.log(), "");
    ASSERT_TRUE(first.has_value());
    EXPECT_NE(first->snapshot(), nullptr);
}

TEST(SystemClaudeAgentListProbe, looksForTheProgramOnAbsolutePathEntriesThenFixedPlaces) {
    // The relative entry and the empty one between the two colons are skipped. The rest keep their
    // order, followed by one place under the home folder and two fixed ones.
    EXPECT_EQ(SystemClaudeAgentListProbe::executableCandidates("rel/bin:/opt/a::/usr/b", "/home/u"),
              (std::vector<std::string>{"/opt/a/claude", "/usr/b/claude", "/home/u/.local/bin/claude",
                                        "/opt/homebrew/bin/claude", "/usr/local/bin/claude"}));
    EXPECT_EQ(SystemClaudeAgentListProbe::executableCandidates("", "/home/u").size(), 3u);
}

TEST(ClaudeAgentListProbeResult, failureWordsRoundTrip) {
    for (Failure failure : allClaudeAgentListProbeFailures) {
        EXPECT_EQ(fromRaw<Failure>(rawValue(failure)), failure);
    }
    // A word outside the set gives nullopt and is not mapped to some default failure.
    EXPECT_EQ(fromRaw<Failure>("nope"), std::nullopt);
}
