/*
 * Checks how a background job is traced to the session that parked it, using registry entries
 * together with a process table held in memory. Registry documents are decoded to entries; an
 * entry with the job's id leads to the entry parking that job, and the process facts then confirm
 * both processes and the job's arguments. The shared fixtures describe one valid link, and most
 * cases spoil a single part of it. Times are offsets in seconds from one fixed instant, so gaps
 * between registration and process start can be read directly.
 */
#include "TorvelCore/Claude/ClaudeChildLinkRegistry.h"
#include "TorvelCore/Support/ISO8601.h"

#include "TorvelCoreTests/Claude/ClaudeChildProcessTable.h"

#include <gtest/gtest.h>

using namespace torvel;
using ClaudeChildLink::Parent;
using ClaudeChildLink::ParkedJobReading;
using ClaudeChildLink::ProcessGeneration;
using ClaudeChildLink::RegistryEntry;
using torvel::testing::ClaudeChildProcessTable;
using Arguments = std::vector<std::string>;

namespace {

// Seconds may be fractional or negative: at(10.2) is 0.2 seconds after at(10), and at(-0.5) lies
// before the base instant.
TimePoint at(double seconds) { return timePointFromSecondsSince1970(1'700'000'000 + seconds); }

// The two job ids point in opposite directions: parkedJobID names the job this session has parked,
// while jobID names the job this process itself runs as.
RegistryEntry entry(std::int32_t pid, std::string sessionID, std::optional<double> startedAt,
                    std::optional<std::string> parkedJobID = {}, std::optional<std::string> jobID = {},
                    bool spare = false) {
    return RegistryEntry{pid, std::move(sessionID),
                         startedAt ? std::optional<TimePoint>(at(*startedAt)) : std::nullopt, std::move(parkedJobID),
                         std::move(jobID), spare};
}

// The job's arguments must show both the fork flag and the parent's session id, so this is the
// default that makes the fixture link.
const Arguments forkOfParent{"claude", "--fork-session", "--resume", "parent-session"};

// The interactive session (100, started at 0) parked job "job-1", which runs as 500 (started at 10).
ClaudeChildProcessTable table(Arguments jobArguments = forkOfParent) {
    ClaudeChildProcessTable value;
    value.processes[100] = {1, at(0), Arguments{"claude"}, std::nullopt};
    value.processes[500] = {1, at(10), std::move(jobArguments), std::nullopt};
    return value;
}

std::vector<RegistryEntry> registry() {
    // Both entries register shortly after their processes start, 0.5 against 0 and 10.2 against
    // 10, which is the normal order. The shared "job-1" is what ties them together.
    return {entry(100, "parent-session", 0.5, "job-1"), entry(500, "job-session", 10.2, std::nullopt, "job-1")};
}

// The expected result takes its start times from the process table, 0 and 10, not from the
// registry, which says 0.5 and 10.2.
const Parent parent{"parent-session", ProcessGeneration{100, at(0)}, ProcessGeneration{500, at(10)}};

} // namespace

TEST(ClaudeChildLinkRegistry, decodesOneRegistryDocument) {
    // The pid and the session id are required, and a bad one rejects the whole document. The other
    // fields fall back to absent or false when they are malformed: spare must be a real boolean,
    // and a start time of zero or below counts as none. Start times are in milliseconds, so
    // 1700000000000 is 1700000000 seconds, or 22:13:20 on that day. A pid of 2.0 is accepted
    // because it is whole, while 1.5, 1 and 2147483648 are not.
    const struct {
        const char* bytes;
        std::optional<RegistryEntry> entry;
    } cases[] = {
        {R"({"pid": 2.0, "sessionId": "s"})", RegistryEntry{2, "s", std::nullopt, std::nullopt, std::nullopt, false}},
        {R"({"pid": 4242, "sessionId": "s", "startedAt": 1700000000000, "parkedJobId": "j", "jobId": "k",
             "spare": true, "later": {}})",
         RegistryEntry{4242, "s", ISO8601::parse("2023-11-14T22:13:20Z"), "j", "k", true}},
        {R"({"pid": 4242, "sessionId": "s", "startedAt": 0, "spare": 1, "parkedJobId": " j", "jobId": 7})",
         RegistryEntry{4242, "s", std::nullopt, std::nullopt, std::nullopt, false}},
        {R"({"pid": 4242, "sessionId": "s", "startedAt": -5, "spare": "true"})",
         RegistryEntry{4242, "s", std::nullopt, std::nullopt, std::nullopt, false}},
        {R"({"pid": 4242, "sessionId": "s", "startedAt": "1700000000000"})",
         RegistryEntry{4242, "s", std::nullopt, std::nullopt, std::nullopt, false}},
        {R"({"pid": 1, "sessionId": "s"})", std::nullopt},
        {R"({"pid": 1.5, "sessionId": "s"})", std::nullopt},
        {R"({"pid": 2147483648, "sessionId": "s"})", std::nullopt},
        {R"({"pid": "4242", "sessionId": "s"})", std::nullopt},
        {R"({"pid": true, "sessionId": "s"})", std::nullopt},
        {R"({"pid": 4242, "sessionId": "s\n"})", std::nullopt},
        {R"({"pid": 4242})", std::nullopt},
        {R"([{"pid": 4242, "sessionId": "s"}])", std::nullopt},
        {"{", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(RegistryEntry::decode(c.bytes), c.entry) << c.bytes;
}

TEST(ClaudeChildLinkRegistry, argvResumesNeedsAForkOfTheParentsConversation) {
    // Two things are needed in any order: the fork flag, and a resume option whose value names the
    // parent. The value may be the bare id or a transcript path, where the last component without
    // .jsonl is compared, even after a trailing slash. The comparison is exact, so
    // "parent-session-2" does not match, and an id that follows no resume option does not count.
    const struct {
        Arguments arguments;
        bool resumes;
    } cases[] = {
        {forkOfParent, true},
        {{"claude", "--resume", "parent-session"}, false},
        {{"claude", "-r", "parent-session", "--fork-session"}, true},
        {{"claude", "--fork-session", "--resume=/home/me/.claude/projects/x/parent-session.jsonl"}, true},
        {{"claude", "--fork-session", "--resume=/x/parent-session.jsonl/"}, true},
        {{"claude", "--fork-session", "--resume=/x/other.jsonl"}, false},
        {{"claude", "--fork-session", "--resume=parent-session"}, true},
        {{"claude", "--fork-session", "--resume", "-r", "parent-session"}, true},
        {{"claude", "--fork-session", "--resume"}, false},
        {{"claude", "--fork-session", "parent-session"}, false},
        {{"claude", "--fork-session", "--resume", "parent-session-2"}, false},
    };
    for (const auto& c : cases) {
        std::string shown;
        // The arguments are joined only to label a failing case.
        for (const std::string& element : c.arguments) shown += element + " ";
        EXPECT_EQ(ClaudeChildLink::argvResumes(c.arguments, "parent-session"), c.resumes) << shown;
    }
}

TEST(ClaudeChildLinkRegistry, parkedJobParentNeedsOneParkingEntryAndTwoConsistentProcesses) {
    // The defaults describe the valid job, pid 500 registered at 10.2, so each call below names
    // just what it changes.
    const auto find = [](const std::vector<RegistryEntry>& entries, const ClaudeChildProcessTable& processes,
                         std::optional<std::int32_t> jobPid = 500, std::optional<double> registeredAt = 10.2) {
        return ClaudeChildLink::parkedJobParent("job-1", jobPid,
                                                registeredAt ? std::optional<TimePoint>(at(*registeredAt)) : std::nullopt,
                                                entries, processes.facts());
    };
    EXPECT_EQ(find(registry(), table()), parent);
    // Without a registration time there is nothing to compare with the process start, and the link
    // still holds.
    EXPECT_EQ(find(registry(), table(), 500, std::nullopt), parent);

    std::vector<RegistryEntry> twoParking = registry();
    // With two sessions claiming the same job the parent is ambiguous, so no parent is returned
    // rather than the first one found.
    twoParking.push_back(entry(150, "other-session", 0, "job-1"));
    EXPECT_EQ(find(twoParking, table()), std::nullopt);

    std::vector<RegistryEntry> early = registry();
    // Process 100 starts at 0. A registration half a second earlier is tolerated as clock
    // imprecision, but one two seconds earlier means the entry belonged to a previous holder of
    // that pid.
    early[0].startedAt = at(-0.5);
    EXPECT_EQ(find(early, table()), parent);
    early[0].startedAt = at(-2);
    EXPECT_EQ(find(early, table()), std::nullopt);

    // Registration at 8 is two seconds before process 500 started at 10.
    EXPECT_EQ(find(registry(), table(), 500, 8), std::nullopt);  // the job's pid was reused
    EXPECT_EQ(find(registry(), table(), std::nullopt), std::nullopt);
    // Pid 100 is the parking session itself, so parent and child would be the same process.
    EXPECT_EQ(find(registry(), table(), 100), std::nullopt);
    // Resuming without a fork continues the same conversation, so it does not make a child of it.
    EXPECT_EQ(find(registry(), table(Arguments{"claude", "--resume", "parent-session"})), std::nullopt);
    EXPECT_EQ(find(registry(),
                   table(Arguments{"claude", "--fork-session", "--resume=/x/parent-session.jsonl"})),
              parent);
    // A parking entry can outlive its process; the registry alone is not enough, and the parent
    // must still be in the process table.
    ClaudeChildProcessTable parentGone = table();
    parentGone.processes.erase(100);
    EXPECT_EQ(find(registry(), parentGone), std::nullopt);
    // No entry parks "job-2", so the live and well-formed process 500 does not help.
    EXPECT_EQ(ClaudeChildLink::parkedJobParent("job-2", 500, std::nullopt, registry(), table().facts()), std::nullopt);
}

TEST(ClaudeChildLinkRegistry, parkedJobReadingTellsUnregisteredFromNotParked) {
    const auto read = [](const std::vector<RegistryEntry>& entries, const ClaudeChildProcessTable& processes,
                         const std::string& session = "job-session") {
        return ClaudeChildLink::parkedJobReading(500, session, entries, processes.facts());
    };
    EXPECT_EQ(read(registry(), table()), ParkedJobReading::parked("job-1", parent));

    // The reading is unregistered when no entry gives this pid and session a job id, and notParked
    // when the job id is known but no valid parent follows from it. In the case registered long
    // before, the entry says 5 while process 500 started at 10, so the entry is too old for that
    // process.
    const struct {
        const char* name;
        std::vector<RegistryEntry> entries;
        ClaudeChildProcessTable processes;
        std::string session;
        ParkedJobReading reading;
    } cases[] = {
        {"no job id", {entry(100, "parent-session", 0.5, "job-1"), entry(500, "job-session", 10.2)}, table(),
         "job-session", ParkedJobReading::unregistered()},
        {"another session of that pid", registry(), table(), "other", ParkedJobReading::unregistered()},
        {"nobody parks it", {entry(500, "job-session", 10.2, std::nullopt, "job-1")}, table(), "job-session",
         ParkedJobReading::notParked()},
        {"two sessions park it",
         {entry(100, "parent-session", 0.5, "job-1"), entry(150, "s2", 0, "job-1"),
          entry(500, "job-session", 10.2, std::nullopt, "job-1")},
         table(), "job-session", ParkedJobReading::notParked()},
        {"registered long before the job started",
         {entry(100, "parent-session", 0.5, "job-1"), entry(500, "job-session", 5, std::nullopt, "job-1")}, table(),
         "job-session", ParkedJobReading::notParked()},
        {"no fork", registry(), table(Arguments{"claude", "--resume", "parent-session"}), "job-session",
         ParkedJobReading::notParked()},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.entries, c.processes, c.session), c.reading) << c.name;
}

TEST(ClaudeChildLinkRegistry, lookupsStayWithinTwoLiveCallsAndOneArgumentRead) {
    // The counters are shared with the facts made from this table, so they can be read here
    // afterwards although the table is const.
    const ClaudeChildProcessTable processes = table();
    ClaudeChildLink::parkedJobReading(500, "job-session", registry(), processes.facts());
    // These are exact counts for a successful lookup, so an added check that asks the process
    // table again fails here even if its result is right.
    EXPECT_EQ(*processes.liveReads, 2);
    EXPECT_EQ(*processes.argumentReads, 1);
}

TEST(ClaudeChildLinkRegistry, unclaimedSpareMatchesPidAndOptionallySession) {
    // Pid 700 appears twice, once as a spare and once as a busy session, so the pid alone cannot
    // tell the entries apart.
    const std::vector<RegistryEntry> entries{entry(700, "spare-a", 1, std::nullopt, std::nullopt, true),
                                             entry(700, "busy", 1), entry(800, "busy-2", 1)};
    // Without a session, one spare entry for the pid is enough. With a session, the same entry
    // must carry both the session and the spare mark, which is why "busy" fails below.
    EXPECT_TRUE(ClaudeChildLink::isUnclaimedSpare(700, std::nullopt, entries));
    EXPECT_TRUE(ClaudeChildLink::isUnclaimedSpare(700, std::string("spare-a"), entries));
    EXPECT_FALSE(ClaudeChildLink::isUnclaimedSpare(700, std::string("busy"), entries));
    EXPECT_FALSE(ClaudeChildLink::isUnclaimedSpare(800, std::nullopt, entries));
    EXPECT_FALSE(ClaudeChildLink::isUnclaimedSpare(900, std::nullopt, entries));
}
