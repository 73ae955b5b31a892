#pragma once

#include "Torvel/Usage/Codex/CodexAskedReadingMemo.h"
#include "Torvel/Usage/Codex/CodexCreatorMemo.h"
#include "Torvel/Usage/Codex/CodexHomesMemo.h"
#include "Torvel/Usage/Codex/CodexLiveHomes.h"
#include "Torvel/Usage/Codex/CodexReadingMemo.h"
#include "TorvelCore/AccountUsage/Codex/CodexHomes.h"
#include "TorvelCore/AccountUsage/Codex/CodexUsageReader.h"

#include <functional>
#include <string>
#include <vector>

namespace torvel {

// The signals of every Codex home on the machine, read off the main thread by the usage refresh:
// its rollouts' heads and tails through memos, and the readings Codex gave when asked. Two
// refreshes may read at once; each memo guards itself.
class CodexHomeReader {
public:
    static constexpr double liveHomeWindow = 604'800;
    static constexpr std::size_t coverageCap = 32;
    static constexpr std::size_t extraTries = 200;

    struct Files {
        std::function<std::vector<std::string>(const std::string& folder)> listFolder;
        CodexHomes::DirectoryExists directoryExists;
        CodexUsageReader::ListRollouts rollouts;
        CodexUsageReader::ReadHead readHead;
        CodexUsageReader::ReadTail readTail;

        static Files system();
    };

    CodexHomeReader(CodexHomes::Environment appEnvironment, std::string homeDir, CodexLiveHomes live, Files files,
                    CodexAskedReadingMemo& asked);

    // The app's environment and home, this user's Codex processes and the disk; one for the process.
    static CodexHomeReader& shared();

    // One signals record per home, in home order.
    std::vector<AccountUsageReader::DirSignals> signals(TimePoint now);
    // The default home, the app's, those of Codex processes seen in the last 7 days, and the
    // ".codexN" folders with sessions.
    std::vector<std::string> homes(TimePoint now);

private:
    std::optional<std::string> creatorOf(const std::string& rollout);

    const CodexHomes::Environment appEnvironment;
    const std::string homeDir;
    const CodexLiveHomes live;
    const Files files;
    CodexAskedReadingMemo& asked;
    CodexHomesMemo liveHomesMemo;
    CodexCreatorMemo creators;
    CodexReadingMemo readings;
};

} // namespace torvel
