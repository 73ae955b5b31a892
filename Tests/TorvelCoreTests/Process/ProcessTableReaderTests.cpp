#include "TorvelCore/Process/ProcessTableReader.h"

#include <gtest/gtest.h>

#include <map>

using namespace torvel;

namespace {

struct CountingTable {
    std::vector<std::int32_t> pids{10, 11};
    int pidAsks = 0;
    std::map<std::int32_t, int> pathAsks;
    std::map<std::int32_t, int> argumentAsks;

    ProcessTableReader reader() {
        ProcessTableReader table;
        table.allPids = [this] { ++pidAsks; return pids; };
        table.executablePath = [this](std::int32_t pid) -> std::optional<std::string> {
            ++pathAsks[pid];
            if (pid == 10) return "/usr/bin/codex";
            return std::nullopt;
        };
        table.arguments = [this](std::int32_t pid) -> std::optional<std::vector<std::string>> {
            ++argumentAsks[pid];
            if (pid == 10) return std::vector<std::string>{"codex", "resume"};
            return std::nullopt;
        };
        return table;
    }
};

} // namespace

TEST(ProcessTableReader, readingEachProcessOnceAsksTheBaseOncePerQuestionAndKeepsOneList) {
    CountingTable base;
    const ProcessTableReader once = base.reader().readingEachProcessOnce();

    EXPECT_EQ(once.allPids(), (std::vector<std::int32_t>{10, 11}));
    base.pids = {10, 11, 12};   // a process started during the scan
    EXPECT_EQ(once.allPids(), (std::vector<std::int32_t>{10, 11}));
    EXPECT_EQ(base.pidAsks, 1);

    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(once.executablePath(10), std::optional<std::string>("/usr/bin/codex"));
        EXPECT_EQ(once.executablePath(11), std::nullopt);
        EXPECT_EQ(once.arguments(10), (std::optional<std::vector<std::string>>({"codex", "resume"})));
        EXPECT_EQ(once.arguments(11), std::nullopt);
    }
    EXPECT_EQ(base.pathAsks[10], 1);
    EXPECT_EQ(base.pathAsks[11], 1);   // a none-answer is remembered as well
    EXPECT_EQ(base.argumentAsks[10], 1);
    EXPECT_EQ(base.argumentAsks[11], 1);

    // A second scan starts from nothing.
    const ProcessTableReader next = base.reader().readingEachProcessOnce();
    EXPECT_EQ(next.allPids(), (std::vector<std::int32_t>{10, 11, 12}));
    next.executablePath(10);
    EXPECT_EQ(base.pathAsks[10], 2);
}
