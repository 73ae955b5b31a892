#include "TorvelCore/Discovery/FileStoreDiscovery.h"

#include "TorvelCore/Claude/ClaudeProjectFolder.h"
#include "TorvelCore/Claude/ClaudeTranscriptRows.h"
#include "TorvelCore/Cursor/CursorAgentTranscripts.h"
#include "TorvelCore/Discovery/AgentProcessNeedles.h"
#include "TorvelCore/Discovery/DiscoveryRules.h"
#include "TorvelCore/Gemini/GeminiSessionStore.h"
#include "TorvelCore/Transcripts/PreviewTranscripts.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"

#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

namespace torvel::FileStoreDiscovery {

namespace {

bool isFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::string fileStem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

DiscoveredSession record(std::string sessionId, std::string cwd, std::int32_t pid, const DatedFile& file,
                         Conversation conversation, const std::string& source) {
    DiscoveredSession session;
    session.sessionId = std::move(sessionId);
    session.cwd = std::move(cwd);
    session.model = std::move(conversation.first);
    session.pid = pid;
    session.modifiedAt = file.modified;
    session.recentMessages = std::move(conversation.second);
    session.source = source;
    return session;
}

// A process of the agent with its usable folder and the session file it writes.
struct ProcessFile {
    std::int32_t pid;
    std::string cwd;
    DatedFile file;
};

using LocateFile =
    std::function<std::optional<DatedFile>(const std::string& cwd, std::optional<TimePoint> started)>;

// Every finder's walk over its agent's processes: each pid with a usable folder, and the file
// `locate` names for it when that was written within the horizon of the process's start.
std::vector<ProcessFile> recentFilesOfProcesses(const std::vector<std::int32_t>& pids, const DiscoveryHost& host,
                                                const LocateFile& locate,
                                                const std::function<double(std::optional<TimePoint>)>& horizon) {
    const TimePoint now = host.clock();
    std::vector<ProcessFile> found;
    for (const std::int32_t pid : pids) {
        const std::optional<std::string> cwd = DiscoveryRules::usableWorkingDirectory(host.workingDirectory(pid));
        if (!cwd) continue;
        const std::optional<TimePoint> started = host.startTime(pid);
        std::optional<DatedFile> file = locate(*cwd, started);
        if (!file || !DiscoveryRules::isWithinHorizon(file->modified, now, horizon(started))) continue;
        found.push_back({pid, *cwd, std::move(*file)});
    }
    return found;
}

} // namespace

std::vector<DiscoveredSession> findFlatStoreSessions(const std::vector<std::int32_t>& pids, const std::string& basePath,
                                                     const std::string& source, const ProjectFolderNames& projectFolders,
                                                     const TranscriptReader& transcriptReader, const DiscoveryHost& host) {
    if (pids.empty() || !isFolder(basePath)) return {};
    const LocateFile locate = [&](const std::string& cwd, std::optional<TimePoint> started) {
        return SessionFileSearch::findMostRecentJSONLFile(basePath, projectFolders(cwd), started);
    };
    // These agents' files carry the start-time check already, so the horizon stays whole.
    const auto whole = [](std::optional<TimePoint>) { return DiscoveryRules::horizonSeconds; };
    std::set<std::string> seenSessionIds;
    std::vector<DiscoveredSession> found;
    for (ProcessFile& process : recentFilesOfProcesses(pids, host, locate, whole)) {
        std::string sessionId = fileStem(process.file.path);
        if (sessionId.empty() || !seenSessionIds.insert(sessionId).second) continue;
        found.push_back(record(std::move(sessionId), std::move(process.cwd), process.pid, process.file,
                               transcriptReader(process.file.path), source));
    }
    return found;
}

std::vector<DiscoveredSession> findActiveQoderSessions(const Pids& candidatePids, const DiscoveryHost& host) {
    return findFlatStoreSessions(AgentProcessNeedles::qoder().matchingPids(candidatePids),
                                 host.home.path + "/.qoder/projects", "qoder", ClaudeProjectFolder::names,
                                 ClaudeTranscriptRows::readRecentFromTranscript, host);
}

std::vector<DiscoveredSession> findActiveCodeBuddySessions(const Pids& candidatePids, const DiscoveryHost& host) {
    return findFlatStoreSessions(AgentProcessNeedles::codeBuddy().matchingPids(candidatePids),
                                 host.home.path + "/.codebuddy/projects", "codebuddy",
                                 ClaudeProjectFolder::namesWithoutLeadingDash,
                                 PreviewTranscripts::readRecentFromCodeBuddyTranscript, host);
}

std::vector<DiscoveredSession> findActiveFactorySessions(const Pids& candidatePids, const DiscoveryHost& host) {
    return findFlatStoreSessions(AgentProcessNeedles::factory().matchingPids(candidatePids),
                                 host.home.path + "/.factory/sessions", "droid", ClaudeProjectFolder::names,
                                 PreviewTranscripts::readRecentFromFactoryTranscript, host);
}

std::vector<DiscoveredSession> findActiveGeminiSessions(const Pids& candidatePids, const DiscoveryHost& host) {
    const std::vector<std::int32_t> pids = AgentProcessNeedles::gemini().matchingPids(candidatePids);
    const std::string tmpBase = host.home.path + "/.gemini/tmp";
    if (pids.empty() || !isFolder(tmpBase)) return {};
    const std::map<std::string, std::string> projects =
        GeminiSessionStore::readGeminiProjectsMap(host.home.path + "/.gemini/projects.json");
    const LocateFile locate = [&](const std::string& cwd, std::optional<TimePoint> started) -> std::optional<DatedFile> {
        const std::optional<std::string> project = GeminiSessionStore::findGeminiProjectDirectory(cwd, tmpBase, projects);
        if (!project) return std::nullopt;
        return GeminiSessionStore::findMostRecentGeminiSession(tmpBase + "/" + *project + "/chats", started);
    };
    std::set<std::string> seenSessionIds;
    std::vector<DiscoveredSession> found;
    for (ProcessFile& process : recentFilesOfProcesses(pids, host, locate, DiscoveryRules::horizonFor)) {
        GeminiTranscript chat = GeminiSessionStore::readRecentFromGeminiTranscript(process.file.path);
        if (chat.sessionId.empty() || !seenSessionIds.insert(chat.sessionId).second) continue;
        found.push_back(record(chat.sessionId, std::move(process.cwd), process.pid, process.file,
                               {std::move(chat.model), std::move(chat.messages)}, "gemini"));
    }
    return found;
}

std::vector<DiscoveredSession> findActiveCursorSessions(const Pids& candidatePids, const DiscoveryHost& host) {
    const std::vector<std::int32_t> pids = AgentProcessNeedles::cursor().matchingPids(candidatePids);
    const std::string projectsFolder = host.home.path + "/.cursor/projects";
    if (pids.empty() || !isFolder(projectsFolder)) return {};
    const LocateFile locate = [&](const std::string& cwd, std::optional<TimePoint> started) -> std::optional<DatedFile> {
        const std::optional<std::string> project = CursorAgentTranscripts::projectFolderName(cwd);
        if (!project) return std::nullopt;
        return CursorAgentTranscripts::findMostRecentCursorTranscript(projectsFolder + "/" + *project + "/agent-transcripts",
                                                                      started);
    };
    std::set<std::string> seenSessionIds;
    std::vector<DiscoveredSession> found;
    for (ProcessFile& process : recentFilesOfProcesses(pids, host, locate, DiscoveryRules::horizonFor)) {
        std::string sessionId = fileStem(process.file.path);
        if (sessionId.empty() || !seenSessionIds.insert(sessionId).second) continue;
        RecentTranscript recent = CursorAgentTranscripts::readRecentFromCursorTranscript(process.file.path);
        DiscoveredSession session = record(std::move(sessionId), std::move(process.cwd), process.pid, process.file,
                                           {std::move(recent.model), std::move(recent.messages)}, "cursor");
        session.transcriptPath = process.file.path;
        found.push_back(std::move(session));
    }
    return found;
}

} // namespace torvel::FileStoreDiscovery
