/*
 * Gathers the usage signals of each Codex home in one pass. It settles the list of homes, lists
 * each home's rollouts, picks the readings that cover the present windows, and then lays over them
 * any answer Codex gave when asked. Rollout heads and tails are fetched through the memos, which
 * outlive the pass, so a later refresh can reuse them.
 */
#include "Torvel/Usage/Codex/CodexHomeReader.h"

#include "TorvelCore/AccountUsage/Codex/CodexRolloutFiles.h"
#include "TorvelCore/Process/ProcessEnvironment.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"

#include <sys/stat.h>

namespace torvel {

CodexHomeReader::Files CodexHomeReader::Files::system() {
    return Files{
        [](const std::string& folder) {
            // A folder that cannot be listed reads as empty.
            return SessionFileSearch::entryNames(folder).value_or(std::vector<std::string>{});
        },
        [](const std::string& path) {
            // Follows symbolic links, so a link to a folder counts as one.
            struct stat info {};
            return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        },
        CodexRolloutFiles::list,
        CodexRolloutFiles::head,
        CodexRolloutFiles::tail,
    };
}

CodexHomeReader::CodexHomeReader(CodexHomes::Environment appEnvironment, std::string homeDir, CodexLiveHomes live, Files files,
                                 CodexAskedReadingMemo& asked)
    : appEnvironment(std::move(appEnvironment)),
      homeDir(std::move(homeDir)),
      live(std::move(live)),
      files(std::move(files)),
      asked(asked) {}

CodexHomeReader& CodexHomeReader::shared() {
    // Never freed, so a refresh still running on a background thread at exit keeps a valid reader.
    static CodexHomeReader* const reader =
        new CodexHomeReader(ProcessEnvironment::current(), TorvelHome::current().path, CodexLiveHomes::system(),
                            Files::system(), CodexAskedReadingMemo::shared());
    return *reader;
}

std::vector<std::string> CodexHomeReader::homes(TimePoint now) {
    // Noted before the memo is asked, so homes in use now are included. One last seen six days ago
    // is still returned, one seen eight days ago is not.
    liveHomesMemo.note(live.named(), now);
    const std::vector<std::string> liveHomes = liveHomesMemo.homes(now, liveHomeWindow);
    const std::vector<std::string> discovered =
        CodexHomes::discover(homeDir, files.listFolder(homeDir), files.directoryExists);
    return CodexHomes::ordered(appEnvironment, homeDir, liveHomes, discovered);
}

std::optional<std::string> CodexHomeReader::creatorOf(const std::string& rollout) {
    return creators.id(rollout, [this](const std::string& path) -> std::optional<std::string> {
        const std::optional<Bytes> head = files.readHead(path);
        return head ? CodexUsageReader::parseSessionMetaAccount(*head) : std::nullopt;
    });
}

std::vector<AccountUsageReader::DirSignals> CodexHomeReader::signals(TimePoint now) {
    const CodexUsageReader::CreatorOf creator = [this](const std::string& path) { return creatorOf(path); };
    // Captures locals by reference, so it must not outlive this call.
    const CodexUsageReader::ReadRollout read = [&](const CodexUsageReader::Rollout& rollout) {
        return readings.reading(rollout, [&](const CodexUsageReader::Rollout& of) {
            return CodexUsageReader::reading(of, files.readTail, creator);
        });
    };
    std::vector<AccountUsageReader::DirSignals> all;
    for (const std::string& home : homes(now)) {
        const std::vector<CodexUsageReader::Rollout> rollouts = files.rollouts(home);
        const std::vector<CodexUsageReader::Reading> covering =
            CodexUsageReader::coveringReadings(rollouts, now, coverageCap, read, creator, extraTries);
        // Counted over the full rollout list, not over the covering readings, which are capped.
        const auto seen = static_cast<std::int64_t>(CodexUsageReader::inWindow(rollouts, now).size());
        const std::optional<std::string> account = CodexUsageReader::currentAccount(rollouts, now, creator);
        // Built first without an asked answer, because the account it yields decides whether the
        // stored answer still belongs to this home. If it does, the record is built again with the
        // answer included.
        AccountUsageReader::DirSignals signals = CodexUsageReader::signals(home, covering, seen, account, std::nullopt);
        if (std::optional<AccountUsageReader::UsageReading> answer = asked.reading(home, signals.codexAccount, now)) {
            signals = CodexUsageReader::signals(home, covering, seen, account, answer);
        }
        all.push_back(std::move(signals));
    }
    return all;
}

} // namespace torvel
