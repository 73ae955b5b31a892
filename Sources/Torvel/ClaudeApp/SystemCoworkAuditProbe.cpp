/*
 * Finds the local Cowork sessions whose audit log was written to within the freshness window. The
 * scan walks account folders, then workspace folders, and looks for sessions in each workspace
 * folder and its "agent" subfolder. Entries become session ids, an audit log is located for each
 * id, and the log's modification time decides whether a handle is returned. Nothing is cached, so
 * each call reads the disk afresh, and a folder that cannot be listed adds no sessions.
 */
#include "Torvel/ClaudeApp/SystemCoworkAuditProbe.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/XDGBaseDirectory.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace torvel {

namespace {

// The entry names of a folder in listing order; none when it cannot be listed.
std::optional<std::vector<std::string>> entries(const std::string& folder) {
    // The error code overload keeps a missing or unreadable folder from throwing. A listing that
    // fails partway still returns the names read so far.
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return std::nullopt;
    std::vector<std::string> names;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        names.push_back(it->path().filename().string());
    }
    return names;
}

// The file's modification time when its attributes can be read.
std::optional<TimePoint> modificationTime(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return saturatingTimePoint(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}

// Uses lstat, so a symbolic link counts as present even when its target is gone.
bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace

std::string SystemCoworkAuditProbe::sessionsRoot() {
    return PathString::appendingPathComponent(PathString::appendingPathComponent(XDGBaseDirectory::configHome(), "Claude"),
                                              "local-agent-mode-sessions");
}

// Walks the text once, counting the current group's digits in run and finished groups in piece.
// "0a1b2c3d-1111-2222-3333-444455556666" gives "0a1b2c3d"; an upper-case digit or a group of the
// wrong length gives none.
std::optional<std::string> SystemCoworkAuditProbe::shortFolderName(std::string_view uuid) {
    static constexpr std::size_t lengths[] = {8, 4, 4, 4, 12};
    std::size_t piece = 0;
    std::size_t run = 0;
    for (char c : uuid) {
        if (c == '-') {
            // The last group may not end in a dash; the check on piece also comes first so that
            // lengths is indexed only from 0 to 3 here.
            if (piece >= 4 || run != lengths[piece]) return std::nullopt;
            ++piece;
            run = 0;
            continue;
        }
        const bool lowerHex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (!lowerHex) return std::nullopt;
        ++run;
    }
    // Four dashes must have been passed, which also refuses an empty string and a bare eight-digit
    // prefix.
    if (piece != 4 || run != lengths[4]) return std::nullopt;
    return std::string(uuid.substr(0, 8));
}

void SystemCoworkAuditProbe::appendSessions(const std::string& in, TimePoint now,
                                            std::vector<CoworkAuditSessionHandle>& to) {
    const std::optional<std::vector<std::string>> names = entries(in);
    if (!names) return;
    // A session folder and its sidecar name one session.
    std::set<std::string> ids;
    for (const std::string& name : *names) {
        if (!name.starts_with("local_")) continue;
        // "local_abc" and "local_abc.json" both become "abc", while "local_.json" leaves an empty
        // id and is skipped.
        std::string id = name.substr(6);
        if (id.ends_with(".json")) id.resize(id.size() - 5);
        if (!id.empty()) ids.insert(std::move(id));
    }
    for (const std::string& id : ids) {
        const std::string sessionFolder = PathString::appendingPathComponent(in, "local_" + id);
        std::string audit = PathString::appendingPathComponent(sessionFolder, "audit.jsonl");
        std::optional<TimePoint> modified = modificationTime(audit);
        if (!modified) {
            // The session folder is there but has no audit log yet.
            if (exists(sessionFolder)) continue;
            // Only the sidecar is left under the full id, so the log is looked for in the sibling
            // folder with the short name.
            const std::optional<std::string> shortName = shortFolderName(id);
            if (!shortName) continue;
            audit = PathString::appendingPathComponent(PathString::appendingPathComponent(in, *shortName), "audit.jsonl");
            modified = modificationTime(audit);
            if (!modified) continue;
        }
        // A time in the future counts as live.
        if (secondsBetween(*modified, now) >= freshnessWindow) continue;
        // The sidecar path always uses the full id, even when the log came from the short folder,
        // and is not checked for existence.
        to.push_back({id, audit, *modified, PathString::appendingPathComponent(in, "local_" + id + ".json")});
    }
}

std::vector<CoworkAuditSessionHandle> SystemCoworkAuditProbe::liveAuditSessions(TimePoint now) const {
    std::vector<CoworkAuditSessionHandle> found;
    const std::optional<std::vector<std::string>> accounts = entries(root);
    if (!accounts) return found;
    for (const std::string& account : *accounts) {
        const std::string accountFolder = PathString::appendingPathComponent(root, account);
        const std::optional<std::vector<std::string>> workspaces = entries(accountFolder);
        // A plain file among the account folders cannot be listed and is passed over here.
        if (!workspaces) continue;
        for (const std::string& workspace : *workspaces) {
            const std::string folder = PathString::appendingPathComponent(accountFolder, workspace);
            appendSessions(folder, now, found);
            appendSessions(PathString::appendingPathComponent(folder, "agent"), now, found);
        }
    }
    return found;
}

} // namespace torvel
