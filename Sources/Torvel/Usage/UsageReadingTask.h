#pragma once

#include "Torvel/Usage/AccountNameStore.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeUsageScanner.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// One background usage reading: every Claude folder's usage and identity, the Codex homes, the
// transcripts' tokens for a full scan, reconciled with the last reading and folded into meters.
// Gets copies of all it needs and never touches the store; any thread.
struct UsageReadingTask {
    using Caches = std::map<std::string, ClaudeUsageScanner::FileCache>;
    using Tokens = std::map<std::string, ClaudeUsageScanner::Snapshot>;

    struct Inputs {
        std::vector<AccountUsageReader::DirSignals> previous;
        bool rereadCodex = true;
        Caches caches;   // full scan only
        Tokens tokens;   // limits refresh only: the last scan's totals
        std::map<std::string, std::string> sessionAccounts;
        std::map<std::string, std::string> sessionAccountsLatest;
        std::map<std::string, std::string> accountEmails;
        std::map<std::string, TimePoint> sessionActivity;
        std::optional<ClaudeTrafficGate::MachineLayers> traffic;
        AccountNameStore* nameStore = nullptr;
        std::string homeDir;
        // The folders to read and the Codex homes' signals; the machine's by default.
        std::function<std::vector<std::string>()> liveDirs;
        std::function<std::vector<AccountUsageReader::DirSignals>(TimePoint now)> codexSignals;
        std::function<ClaudeTrafficGate::MachineLayers()> trafficMachine;
        std::function<bool()> namesEnabled;
    };

    struct Result {
        AccountUsageReader::Fold fold;
        std::vector<AccountUsageReader::DirSignals> signals;
        Caches caches;
        Tokens tokens;
    };

    // Transcripts scanned for the owners of their "projects" folders only.
    static Result fullScan(Inputs inputs);
    // Rate limits and identities again, the last scan's tokens reused; Codex re-read when asked.
    static Result limitsRefresh(Inputs inputs);

    // Each resolved "projects" folder is owned by the first folder whose "projects" is a real
    // folder, else by the first of all; the owners in input order.
    static std::vector<std::string> usageScanOwners(const std::vector<std::string>& dirs,
                                                    const std::function<std::string(const std::string&)>& resolvedProjects,
                                                    const std::function<bool(const std::string&)>& projectsIsSymlink);
    static bool usageProjectsIsSymlink(const std::string& dir);
    // When the transcript was last written; none when it cannot be read.
    static std::optional<TimePoint> transcriptLastWrite(const std::string& path);
};

} // namespace torvel
