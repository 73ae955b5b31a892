/*
 * Carries out one usage reading in the background, as a full scan or a lighter limits refresh.
 * Both collect signals from the live Claude folders and the Codex homes, then pass them through
 * the same fold, which reconciles them with the previous reading and builds the meters. The full
 * scan also counts transcript tokens, once for each real projects folder, and hands back its file
 * caches for the next scan. The refresh reuses the token totals it is given.
 */
#include "Torvel/Usage/UsageReadingTask.h"

#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <sys/stat.h>

namespace torvel {

namespace {

std::optional<Bytes> readWhole(const std::string& path) { return FileContents::read(path); }

std::vector<std::string> listFolder(const std::string& path) {
    return SessionFileSearch::entryNames(path).value_or(std::vector<std::string>{});
}

// Folders whose projects lead to the same place must yield the same string, as it is the key for
// ownership. If resolving fails, the plain path stands in, so the folder then counts as separate.
std::string resolvedProjects(const std::string& dir) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(dir + "/projects", error);
    return error ? dir + "/projects" : resolved.string();
}

// Layers already supplied win over reading the machine's. Callers do this once per reading, so
// every folder is judged by the same layers.
std::optional<ClaudeTrafficGate::MachineLayers> traffic(const UsageReadingTask::Inputs& inputs) {
    if (inputs.traffic) return inputs.traffic;
    if (inputs.trafficMachine) return inputs.trafficMachine();
    return std::nullopt;
}

std::vector<AccountUsageReader::DirSignals> readDirs(const std::vector<std::string>& dirs,
                                                     const UsageReadingTask::Inputs& inputs,
                                                     const std::optional<ClaudeTrafficGate::MachineLayers>& layers) {
    std::vector<AccountUsageReader::DirSignals> signals;
    for (const std::string& dir : dirs) {
        signals.push_back(
            AccountUsageReader::readDir(dir, inputs.homeDir, readWhole, UsageReadingTask::transcriptLastWrite, layers));
    }
    return signals;
}

// Reconcile, attribute and fold: the steps both readings share once their signals are read.
UsageReadingTask::Result fold(UsageReadingTask::Inputs& inputs, std::vector<AccountUsageReader::DirSignals> fresh,
                              const UsageReadingTask::Tokens& tokens) {
    const TimePoint now = WallClock::now();
    UsageReadingTask::Result result;
    // Reconciling comes first, because the activity, names and meters below are all built from the
    // reconciled signals and not from the fresh ones.
    result.signals = AccountUsageReader::reconcile(fresh, inputs.previous, now);
    const auto orphans = UsageBridgeCache::orphanCaches(inputs.homeDir, listFolder, readWhole);
    const auto transcripts = AccountUsageReader::transcriptIndex(tokens);
    const auto activity = AccountUsageReader::sessionActivity(inputs.sessionActivity, result.signals, orphans,
                                                              transcripts, WallClock::now(),
                                                              UsageReadingTask::transcriptLastWrite);
    // Without a name store the known emails pass through unchanged. An unset namesEnabled counts
    // as yes.
    const std::map<std::string, std::string> emails =
        inputs.nameStore ? inputs.nameStore->remember(result.signals, inputs.accountEmails, WallClock::now(),
                                                      inputs.namesEnabled ? inputs.namesEnabled : [] { return true; })
                         : inputs.accountEmails;
    result.fold = AccountUsageReader::fold(result.signals, tokens, orphans, inputs.sessionAccounts,
                                           inputs.sessionAccountsLatest, activity, emails, WallClock::now());
    return result;
}

} // namespace

std::optional<TimePoint> UsageReadingTask::transcriptLastWrite(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return saturatingTimePoint(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
}

bool UsageReadingTask::usageProjectsIsSymlink(const std::string& dir) {
    // symlink_status looks at the link itself; plain status would follow it and never report a
    // link. A missing folder counts as not a link.
    std::error_code error;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(dir + "/projects", error)) && !error;
}

std::vector<std::string> UsageReadingTask::usageScanOwners(
    const std::vector<std::string>& dirs, const std::function<std::string(const std::string&)>& resolvedProjects,
    const std::function<bool(const std::string&)>& projectsIsSymlink) {
    std::map<std::string, std::string> owners;
    std::vector<std::string> resolved;
    for (const std::string& dir : dirs) {
        resolved.push_back(resolvedProjects(dir));
        const auto [owner, added] = owners.try_emplace(resolved.back(), dir);
        // The first folder holds the place unless its projects is a link and a later one's is
        // real. If A links to B's projects, the input A, B first gives A, then B takes over and
        // only B is returned. If both are links, A stays.
        if (!added && projectsIsSymlink(owner->second) && !projectsIsSymlink(dir)) owner->second = dir;
    }
    std::vector<std::string> result;
    // A second pass keeps the input order, which the map, sorted by resolved path, has lost. A
    // folder listed twice can appear twice here.
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        if (owners.at(resolved[i]) == dirs[i]) result.push_back(dirs[i]);
    }
    return result;
}

UsageReadingTask::Result UsageReadingTask::fullScan(Inputs inputs) {
    const std::vector<std::string> dirs = inputs.liveDirs();
    const auto layers = traffic(inputs);
    const std::vector<std::string> ownerList = usageScanOwners(dirs, resolvedProjects, usageProjectsIsSymlink);
    const std::set<std::string> owners(ownerList.begin(), ownerList.end());
    std::vector<AccountUsageReader::DirSignals> signals = readDirs(dirs, inputs, layers);
    Caches caches;
    Tokens tokens;
    for (const std::string& dir : dirs) {
        // Folders that share another's transcripts are skipped, or their tokens would be counted
        // twice; a repeated entry is skipped as well.
        if (!owners.contains(dir) || tokens.contains(dir)) continue;
        ClaudeUsageScanner::FileCache cache;
        // The scanner works on the cache kept from the last scan. Only caches of folders scanned
        // now are passed on, so those of vanished folders drop out.
        if (auto kept = inputs.caches.find(dir); kept != inputs.caches.end()) cache = std::move(kept->second);
        tokens.insert_or_assign(dir, ClaudeUsageScanner::scan(dir, WallClock::now(), cache));
        caches.insert_or_assign(dir, std::move(cache));
    }
    std::vector<AccountUsageReader::DirSignals> codex = inputs.codexSignals(WallClock::now());
    signals.insert(signals.end(), codex.begin(), codex.end());
    // The fold still reads the tokens, so they may be moved into the result only afterwards.
    Result result = fold(inputs, std::move(signals), tokens);
    result.caches = std::move(caches);
    result.tokens = std::move(tokens);
    return result;
}

UsageReadingTask::Result UsageReadingTask::limitsRefresh(Inputs inputs) {
    const std::vector<std::string> dirs = inputs.liveDirs();
    std::vector<AccountUsageReader::DirSignals> signals = readDirs(dirs, inputs, traffic(inputs));
    if (inputs.rereadCodex) {
        std::vector<AccountUsageReader::DirSignals> codex = inputs.codexSignals(WallClock::now());
        signals.insert(signals.end(), codex.begin(), codex.end());
    } else {
        // Without a re-read the last Codex signals are carried over; leaving them out would drop
        // the Codex homes from this reading.
        for (const AccountUsageReader::DirSignals& previous : inputs.previous) {
            if (previous.provider == MeterProvider::codex) signals.push_back(previous);
        }
    }
    const Tokens tokens = inputs.tokens;
    // The result's caches and tokens stay empty here, so the caller must keep those of its last
    // scan.
    return fold(inputs, std::move(signals), tokens);
}

} // namespace torvel
