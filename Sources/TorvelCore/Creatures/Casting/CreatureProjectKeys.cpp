/*
 * Turns the folders a session reports into one project key, so that sessions in the same
 * repository share it. The session's own folder is tried first, then its Cowork folders in order.
 * Each goes through a memo, and only a miss runs the full rule: trim, standardise, cut back a
 * worktree, then refuse what is not a usable absolute folder.
 */
#include "TorvelCore/Creatures/Casting/CreatureProjectKeys.h"

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Text/Text.h"

#include <unordered_map>

namespace torvel::CreatureProjectKeys {

namespace {

constexpr std::string_view worktreeMarker = "/.claude/worktrees/";
constexpr std::size_t cacheLimit = 256;

struct ProjectPathCache {
    // The home the entries were worked out against: a new home makes them stale.
    std::string home;
    std::unordered_map<std::string, std::optional<std::string>> entries;
};

ProjectPathCache& cache() {
    static ProjectPathCache table;
    return table;
}

} // namespace

std::optional<std::string> normalizedProjectPathUncached(std::string_view path) {
    const std::string trimmed = Text::trimmed(path);
    if (trimmed.empty()) return std::nullopt;
    std::string standardized = PathString::standardized(trimmed, TorvelHome::current().path);
    // "/src/app/.claude/worktrees/fix/lib" becomes "/src/app". A path that ends right at the
    // marker names no worktree and stays whole. With the marker at the very start nothing is left,
    // and the check for a leading slash below refuses the empty text.
    if (const auto at = standardized.find(worktreeMarker);
        at != std::string::npos && standardized.size() > at + worktreeMarker.size()) {
        standardized.resize(at);
    }
    if (!standardized.starts_with('/') || SessionSnapshot::isUnhelpfulHookCwd(standardized)) return std::nullopt;
    return standardized;
}

std::optional<std::string> normalizedProjectPath(std::optional<std::string_view> path) {
    if (!path || path->empty()) return std::nullopt;
    ProjectPathCache& memo = cache();
    if (const std::string home = TorvelHome::current().path; home != memo.home) {
        memo.entries.clear();
        memo.home = home;
    }
    const std::string raw(*path);
    // A refused path is remembered as none, and that counts as a hit too.
    if (const auto found = memo.entries.find(raw); found != memo.entries.end()) return found->second;
    auto result = normalizedProjectPathUncached(raw);
    // A full table is dropped whole: the 257th distinct text clears 256 entries and is then the
    // only one.
    if (memo.entries.size() >= cacheLimit) memo.entries.clear();
    memo.entries.emplace(raw, result);
    return result;
}

std::optional<std::string> creatureProjectKey(const SessionSnapshot& session) {
    if (auto key = normalizedProjectPath(session.cwd)) return key;
    for (const std::string& folder : session.coworkFolderPaths) {
        if (auto key = normalizedProjectPath(folder)) return key;
    }
    return std::nullopt;
}

std::optional<std::string> creaturePaneKey(const SessionSnapshot& session, bool claudeDesktopHosted) {
    if (claudeDesktopHosted) return std::nullopt;
    const auto pane = session.capturedEnvironment.find("HERDR_PANE_ID");
    if (pane == session.capturedEnvironment.end() || pane->second.empty()) return std::nullopt;
    return pane->second;
}

} // namespace torvel::CreatureProjectKeys
