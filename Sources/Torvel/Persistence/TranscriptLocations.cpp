/*
 * Finds the JSONL transcript of one agent session by building candidate paths and asking the file
 * system which of them exists. The three lookups share one route: projectFolders turns a store and
 * the working folder into candidate folders, sessionFile adds the session's file name, and exists
 * tests the result. They differ in the store they search, in whether the folder name keeps its
 * leading dash, and in what they give when nothing is found. Nothing is cached, so each call looks
 * at the disk again.
 */
#include "Torvel/Persistence/TranscriptLocations.h"

#include "TorvelCore/Claude/ClaudeProjectFolder.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/SafePathComponent.h"

#include <sys/stat.h>

#include <vector>

namespace torvel::TranscriptLocations {

namespace {

// {home}/{store}/{name} for each name of the working folder, the folders that may hold the
// session's transcript, in the order to look.
std::vector<std::string> projectFolders(std::string_view store, const std::string& sessionId,
                                        const std::optional<std::string>& cwd, bool dropsLeadingDash,
                                        const std::string& home) {
    // The session id becomes a file name, so one that is not a plain path component gives no
    // folders, and the callers then give no path. Without a working folder there is no name to
    // derive.
    if (!cwd || !isSafePathComponent(sessionId)) return {};
    const std::string storeFolder = PathString::appendingPathComponent(home, store);
    std::vector<std::string> folders;
    for (const std::string& name : dropsLeadingDash ? ClaudeProjectFolder::namesWithoutLeadingDash(*cwd)
                                                    : ClaudeProjectFolder::names(*cwd)) {
        folders.push_back(PathString::appendingPathComponent(storeFolder, name));
    }
    return folders;
}

bool exists(const std::string& path) {
    // stat follows symbolic links and also succeeds for a folder. Any failure, such as a parent
    // folder that may not be searched, counts as absent.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string sessionFile(const std::string& folder, const std::string& sessionId) {
    return PathString::appendingPathComponent(folder, sessionId + ".jsonl");
}

} // namespace

std::optional<std::string> qoderTranscriptPath(const std::string& sessionId, const std::optional<std::string>& cwd,
                                               const std::string& home) {
    for (const std::string& folder : projectFolders(".qoder/projects", sessionId, cwd, false, home)) {
        // Both places under one folder name are tried before the next name, so a file in
        // "transcript" under an earlier name wins over a direct file under a later one.
        for (const std::string& path : {sessionFile(folder, sessionId),
                                        sessionFile(PathString::appendingPathComponent(folder, "transcript"), sessionId)}) {
            if (exists(path)) return path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> codeBuddyTranscriptPath(const std::string& sessionId, const std::optional<std::string>& cwd,
                                                   const std::string& home) {
    for (const std::string& folder : projectFolders(".codebuddy/projects", sessionId, cwd, true, home)) {
        if (std::string path = sessionFile(folder, sessionId); exists(path)) return path;
    }
    return std::nullopt;
}

std::optional<std::string> factoryTranscriptPath(const std::string& sessionId, const std::optional<std::string>& cwd,
                                                 const std::string& home) {
    const std::vector<std::string> folders = projectFolders(".factory/sessions", sessionId, cwd, false, home);
    // front() below needs at least one folder; calling it on an empty vector is undefined.
    if (folders.empty()) return std::nullopt;
    for (const std::string& folder : folders) {
        if (std::string path = sessionFile(folder, sessionId); exists(path)) return path;
    }
    return sessionFile(folders.front(), sessionId);
}

} // namespace torvel::TranscriptLocations
