/*
 * Checks how session registry files and background job state files are read from a profile folder.
 * Each test writes real files into a temporary folder, hands that path to the readers and compares
 * what comes back. The job list passed alongside is decoded from inline JSON. Limits are tried on
 * both sides of the boundary, so a changed comparison shows up at once.
 */
#include "Torvel/Claude/ClaudeBackgroundJobFile.h"
#include "Torvel/Claude/ClaudeSessionRegistry.h"

#include "Support/TemporaryFolder.h"
#include "TorvelCore/Claude/ClaudeAgentListDecode.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace torvel;
using torvel::testing::TemporaryFolder;

namespace {

// A registry document padded with spaces to exactly `size` bytes.
std::string entryOfSize(int pid, const std::string& session, std::size_t size) {
    std::string text = R"({"pid":)" + std::to_string(pid) + R"(,"sessionId":")" + session + R"("})";
    // Trailing spaces keep the JSON valid, so size alone decides whether the file is read. The
    // size must not be below the JSON's own length, as resize would then cut it.
    text.resize(size, ' ');
    return text;
}

ClaudeAgentList::Snapshot list(const std::string& json) {
    // std::get throws when decoding gives anything but a Snapshot, so a mistyped literal fails the
    // test here.
    return std::get<ClaudeAgentList::Snapshot>(ClaudeAgentList::decode(json));
}

} // namespace

TEST(ClaudeSessionRegistry, readsOnlyJsonFilesUnderTheSizeLimit) {
    TemporaryFolder profile("torvel-registry");
    EXPECT_EQ(ClaudeSessionRegistry::readClaudeSessionRegistry(profile.path()), std::nullopt) << "no sessions folder, no registry";
    profile.write("sessions/a.json", entryOfSize(11, "s-a", 65535));
    // One byte more than a.json and the file is left out: the limit is exclusive.
    profile.write("sessions/b.json", entryOfSize(12, "s-b", 65536));
    profile.write("sessions/c.txt", entryOfSize(13, "s-c", 100));
    profile.write("sessions/d.json", "not json");
    ::mkfifo(profile.file("sessions/e.json").c_str(), 0600);   // never blocks the reader
    // The unparsable d.json costs its own entry and not the whole result.
    const auto entries = ClaudeSessionRegistry::readClaudeSessionRegistry(profile.path());
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().pid, 11);
    EXPECT_EQ(entries->front().sessionID, "s-a");
}

TEST(ClaudeSessionRegistry, isReadOnlyForListsWithABackgroundJob) {
    TemporaryFolder profile("torvel-registry");
    profile.write("sessions/a.json", R"({"pid":21,"sessionId":"s-a","spare":true})");
    // A registry file for pid 21 exists, but an entry without a background kind gives no reason to
    // read it.
    EXPECT_EQ(ClaudeSessionRegistry::claudeChildRegistry(list(R"([{"sessionId":"x","pid":21}])"), profile.path()),
              std::nullopt);
    const auto jobs = list(R"([{"id":"j","kind":"background","pid":21,"sessionId":"s-a"}])");
    ASSERT_TRUE(ClaudeSessionRegistry::claudeChildRegistry(jobs, profile.path()));
    EXPECT_EQ(ClaudeSessionRegistry::claudeUnclaimedSparePids(jobs, profile.path(), std::nullopt), std::set<std::int32_t>{21});
    TemporaryFolder empty("torvel-registry");
    EXPECT_TRUE(ClaudeSessionRegistry::claudeUnclaimedSparePids(jobs, empty.path(), std::nullopt).empty());
}

TEST(ClaudeBackgroundJobFile, readsAJobsStateOnlyUnderSafeNamesAndTheLimit) {
    TemporaryFolder profile("torvel-jobs");
    profile.write("jobs/job-1/state.json", R"({"tempo":"blocked"})");
    EXPECT_TRUE(ClaudeBackgroundJobFile::readClaudeBackgroundJob(profile.path(), "job-1"));
    // One character past the allowed 64, a path that climbs out of the jobs folder, a non-ASCII
    // letter and an empty name.
    for (const std::string& name : {std::string(65, 'a'), std::string("../job-1"), std::string("jöb"), std::string()}) {
        EXPECT_FALSE(ClaudeBackgroundJobFile::isJobID(name)) << name;
    }
    EXPECT_TRUE(ClaudeBackgroundJobFile::isJobID(std::string(64, 'a')));
    std::string big = R"({"tempo":"blocked"})";
    // A file of exactly sizeLimit bytes is refused; pop_back below makes it one byte shorter and
    // it is read.
    big.resize(ClaudeBackgroundJobFile::sizeLimit, ' ');
    profile.write("jobs/big/state.json", big);
    EXPECT_FALSE(ClaudeBackgroundJobFile::readClaudeBackgroundJob(profile.path(), "big"));
    big.pop_back();
    profile.write("jobs/big/state.json", big);
    EXPECT_TRUE(ClaudeBackgroundJobFile::readClaudeBackgroundJob(profile.path(), "big"));
}
