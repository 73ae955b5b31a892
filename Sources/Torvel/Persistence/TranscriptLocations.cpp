#include "Torvel/Persistence/TranscriptLocations.h"

#include "Torvel/Persistence/PathComponents.h"
#include "TorvelCore/Support/PathString.h"

#include <sys/stat.h>

namespace torvel::TranscriptLocations {

namespace {

std::optional<std::string> projectFolderName(const std::string& cwd, bool dropsLeadingDash) {
    std::string name = claudeProjectDirEncoded(cwd);
    if (dropsLeadingDash && name.starts_with('-')) name.erase(0, 1);
    if (!isSafePathComponent(name)) return std::nullopt;
    return name;
}

// {home}/{store}/{encoded cwd}, the folder that holds the session's transcript.
std::optional<std::string> projectFolder(std::string_view store, const std::string& sessionId,
                                         const std::optional<std::string>& cwd, bool dropsLeadingDash,
                                         const std::string& home) {
    if (!cwd || !isSafePathComponent(sessionId)) return std::nullopt;
    const std::optional<std::string> name = projectFolderName(*cwd, dropsLeadingDash);
    if (!name) return std::nullopt;
    return PathString::appendingPathComponent(PathString::appendingPathComponent(home, store), *name);
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string sessionFile(const std::string& folder, const std::string& sessionId) {
    return PathString::appendingPathComponent(folder, sessionId + ".jsonl");
}

} // namespace

std::optional<std::string> qoderTranscriptPath(const std::string& sessionId, const std::optional<std::string>& cwd,
                                               const std::string& home) {
    const std::optional<std::string> folder = projectFolder(".qoder/projects", sessionId, cwd, false, home);
    if (!folder) return std::nullopt;
    for (const std::string& path :
         {sessionFile(*folder, sessionId), sessionFile(PathString::appendingPathComponent(*folder, "transcript"), sessionId)}) {
        if (exists(path)) return path;
    }
    return std::nullopt;
}

std::optional<std::string> codeBuddyTranscriptPath(const std::string& sessionId, const std::optional<std::string>& cwd,
                                                   const std::string& home) {
    const std::optional<std::string> folder = projectFolder(".codebuddy/projects", sessionId, cwd, true, home);
    if (!folder) return std::nullopt;
    std::string path = sessionFile(*folder, sessionId);
    if (!exists(path)) return std::nullopt;
    return path;
}

std::optional<std::string> factoryTranscriptPath(const std::string& sessionId, const std::optional<std::string>& cwd,
                                                 const std::string& home) {
    const std::optional<std::string> folder = projectFolder(".factory/sessions", sessionId, cwd, false, home);
    if (!folder) return std::nullopt;
    return sessionFile(*folder, sessionId);
}

std::optional<std::string> cursorProjectFolderName(const std::string& cwd) { return projectFolderName(cwd, true); }

} // namespace torvel::TranscriptLocations
