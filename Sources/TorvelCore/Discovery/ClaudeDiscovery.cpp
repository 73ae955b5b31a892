/*
 * Turns running Claude Code processes into session records. Each process's working folder gives
 * the project folder names it may write to, and folders that several processes share are struck
 * out. The newest fitting transcript in what remains gives the session id by its file name, and
 * its contents give the model, messages and entrypoint. All folders must be gathered before the
 * first transcript is chosen, because sharing shows only across the whole set.
 */
#include "TorvelCore/Discovery/ClaudeDiscovery.h"

#include "TorvelCore/Claude/ClaudeProjectFolder.h"
#include "TorvelCore/Claude/ClaudeTranscriptRows.h"
#include "TorvelCore/Discovery/DiscoveryRules.h"
#include "TorvelCore/Session/HeadlessRun.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"
#include "TorvelCore/Transcripts/TranscriptScanMemo.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>

namespace torvel::ClaudeDiscovery {

std::map<std::int32_t, std::vector<std::string>>
unambiguousDiscoveryPids(const std::map<std::int32_t, std::vector<std::string>>& projectFolders) {
    // With pid 10 on folders A and B and pid 11 on B and C, B counts 2, so 10 keeps A and 11 keeps
    // C. Each list must name a folder once, or a single process would seem to share it with
    // itself.
    std::map<std::string, int> counts;
    for (const auto& [pid, folders] : projectFolders) {
        for (const std::string& folder : folders) ++counts[folder];
    }
    std::map<std::int32_t, std::vector<std::string>> unshared;
    for (const auto& [pid, folders] : projectFolders) {
        std::vector<std::string> own;
        for (const std::string& folder : folders) {
            if (counts[folder] == 1) own.push_back(folder);
        }
        if (!own.empty()) unshared.emplace(pid, std::move(own));
    }
    return unshared;
}

std::optional<std::string> readTailText(const RegularFileReader& handle, std::uint64_t fileSize, std::uint64_t readSize) {
    // `readSize` must not exceed `fileSize`, or the unsigned subtraction wraps; the caller in this
    // file takes the smaller of the two.
    const std::optional<Bytes> bytes = handle.read(fileSize - readSize, static_cast<std::size_t>(readSize));
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    // A file of 100,000 bytes read for its last 65,536 starts at offset 34,464, which may lie
    // inside a line or even a character. Dropping up to the first line feed must come before the
    // UTF-8 test, or half a character would spoil the whole tail. A read of the whole file keeps
    // its first line.
    if (readSize < fileSize) {
        const std::size_t lineFeed = text.find('\n');
        if (lineFeed != std::string::npos) text.erase(0, lineFeed + 1);
    }
    if (!Text::isValidUTF8(text)) return std::nullopt;
    return text;
}

std::optional<std::string> readEntrypointFromTranscript(const std::string& path) {
    const RegularFileReader file(path);
    if (!file || file.size() == 0) return std::nullopt;
    const std::optional<std::string> tail = readTailText(file, file.size(), std::min(file.size(), entrypointTailBytes));
    if (!tail) return std::nullopt;
    return HeadlessRun::entrypoint(*tail);
}

std::vector<DiscoveredSession> findActiveClaudeSessions(const std::vector<std::int32_t>& claudePids,
                                                        const std::string& projectsFolder, const DiscoveryHost& host) {
    if (claudePids.empty()) return {};
    std::map<std::int32_t, std::string> workingDirectories;
    std::map<std::int32_t, std::vector<std::string>> projectFolders;
    for (const std::int32_t pid : claudePids) {
        // A process without a usable working folder gets no record and does not count towards
        // shared folders.
        const std::optional<std::string> cwd = DiscoveryRules::usableWorkingDirectory(host.workingDirectory(pid));
        if (!cwd) continue;
        workingDirectories[pid] = *cwd;
        projectFolders[pid] = ClaudeProjectFolder::names(*cwd);
    }
    const std::map<std::int32_t, std::vector<std::string>> unshared = unambiguousDiscoveryPids(projectFolders);
    const TimePoint now = host.clock();
    std::set<std::string> seenSessionIds;
    std::vector<DiscoveredSession> found;
    // Goes through the given pids and not the map, whose order is by number, to keep the caller's
    // order.
    for (const std::int32_t pid : claudePids) {
        const auto folders = unshared.find(pid);
        if (folders == unshared.end()) continue;
        const std::optional<TimePoint> started = host.startTime(pid);
        const std::optional<DatedFile> transcript = SessionFileSearch::findMostRecentJSONLFile(projectsFolder, folders->second, started);
        if (!transcript) continue;
        if (!DiscoveryRules::isWithinHorizon(transcript->modified, now, DiscoveryRules::horizonFor(started))) continue;
        const std::string name = std::filesystem::path(transcript->path).filename().string();
        // Cuts the six characters of the ending: "abc.jsonl" gives the id "abc".
        std::string sessionId = name.substr(0, name.size() - std::string_view(".jsonl").size());
        // Equal file names can lie in different folders; the first pid in order keeps the id and
        // later ones are passed over.
        if (!seenSessionIds.insert(sessionId).second) continue;

        TranscriptScanMemo& memo = TranscriptScanMemo::shared();
        auto [model, messages] = memo.recent(transcript->path, ClaudeTranscriptRows::readRecentFromTranscript);
        DiscoveredSession session;
        session.sessionId = std::move(sessionId);
        session.cwd = workingDirectories[pid];
        session.model = std::move(model);
        session.pid = pid;
        session.modifiedAt = transcript->modified;
        session.recentMessages = std::move(messages);
        session.source = "claude";
        session.transcriptPath = transcript->path;
        session.entrypoint = memo.entrypoint(transcript->path, readEntrypointFromTranscript);
        found.push_back(std::move(session));
    }
    return found;
}

} // namespace torvel::ClaudeDiscovery
