/*
 * Turns folder paths and sessions into the bucket names and labels that group headers are made of.
 * Folder tests standardise a path and trim its trailing slashes before comparing, so different
 * spellings of one folder match. The home folder is read again through `TorvelHome::current()` on
 * each call that needs it, so the results follow the current home.
 */
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <vector>

namespace torvel {

namespace PanelGrouping {

namespace {

// The platform's tilde abbreviation: a leading home-folder path becomes "~".
std::string abbreviatingWithTilde(const std::string& path) {
    const std::string home = trimmingTrailingSlashes(TorvelHome::current().path);
    // An empty home would make the prefix below "/" and turn "/srv/api" into "~/srv/api".
    if (home.empty() || home == "/") return path;
    if (path == home) return "~";
    // The added slash limits the match to whole folder names: with home "/Users/me",
    // "/Users/me/api" becomes "~/api" while "/Users/meg" stays as it is.
    if (path.starts_with(home + "/")) return "~" + path.substr(home.size());
    return path;
}

} // namespace

std::string trailingHeader(std::string_view bucket) { return std::string(trailingPrefix) + std::string(bucket); }

std::string noPaneBucket(const SessionSnapshot& session) {
    // A codex session that passes neither test falls through to the terminal bucket.
    if (session.source == "codex" && (isCodexAppSession(session) || isCodexManagedWorktreeSession(session))) {
        return std::string(codexAppBucket);
    }
    if (session.source == "cowork" || session.source == "claudechat") {
        return SessionSnapshot::sourceDisplayLabel(session.source);
    }
    return std::string(terminalBucket);
}

bool isCodexAppSession(const SessionSnapshot& session) {
    return session.source == "codex" && session.isNativeAppMode();
}

bool isCodexManagedWorktreeSession(const SessionSnapshot& session) {
    if (session.source != "codex" || !session.cwd) return false;
    return isCodexManagedWorktree(*session.cwd, std::nullopt);
}

bool isCodexManagedWorktree(std::optional<std::string_view> cwd, std::optional<std::string_view> home) {
    if (!cwd || cwd->empty()) return false;
    const TorvelHome current = TorvelHome::current();
    // One rule for the grouping and the identity reader: the home is standardised either way.
    const std::string homePath = PathString::standardized(home ? *home : std::string_view(current.path), current.path);
    const std::string root = PathString::appendingPathComponent(trimmingTrailingSlashes(homePath), "Documents/Codex");
    const std::string folder = trimmingTrailingSlashes(PathString::standardized(*cwd, current.path));
    // With home "/Users/me" the root is "/Users/me/Documents/Codex". The folder
    // "/Users/me/Documents/Codex/a" matches, and "/Users/me/Documents/CodexOld" does not, because
    // the prefix test includes the slash.
    return folder == root || folder.starts_with(root + "/");
}

std::string trimmingTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

std::string canonicalFolderPath(std::string_view path) {
    return trimmingTrailingSlashes(PathString::standardized(path, TorvelHome::current().path));
}

std::string qualifiedFolderLabel(std::string_view path, std::string_view leaf) {
    const std::vector<std::string> components = Text::split(path, '/', true);
    // The search runs from the end so that the last match wins: "/a/api/b/api" with leaf "api"
    // gives "b/api".
    for (std::size_t index = components.size(); index-- > 0;) {
        if (components[index] != leaf) continue;
        if (index == 0) return std::string(leaf);
        return components[index - 1] + "/" + std::string(leaf);
    }
    // Reached when no path component equals the leaf, as when the label differs from the folder's
    // name. The folder above the path then serves as the qualifier.
    const std::string parent = PathString::lastPathComponent(PathString::deletingLastPathComponent(path));
    if (!parent.empty() && parent != "/") return parent + "/" + std::string(leaf);
    return std::string(leaf);
}

std::map<std::string, std::string> folderGroupLabels(const std::map<std::string, std::string>& leafByPath) {
    // Labels grow only as far as a clash demands. "/w/api" and "/p/api" share the leaf "api" and
    // become "w/api" and "p/api". "/x/w/api" and "/y/w/api" still clash as "w/api", so both get
    // their whole path, with the home shortened. Each input path receives exactly one label.
    std::map<std::string, std::vector<std::string>> pathsByLeaf;
    for (const auto& [path, leaf] : leafByPath) pathsByLeaf[leaf].push_back(path);
    std::map<std::string, std::string> labels;
    for (const auto& [leaf, paths] : pathsByLeaf) {
        if (paths.size() == 1) {
            labels[paths.front()] = leaf;
            continue;
        }
        std::map<std::string, std::vector<std::string>> pathsByQualified;
        for (const std::string& path : paths) pathsByQualified[qualifiedFolderLabel(path, leaf)].push_back(path);
        for (const auto& [qualified, sharing] : pathsByQualified) {
            if (sharing.size() == 1) {
                labels[sharing.front()] = qualified;
                continue;
            }
            for (const std::string& path : sharing) labels[path] = abbreviatingWithTilde(path);
        }
    }
    return labels;
}

// Expects the bare bucket name; the full header "No workspace · Terminal" would give 2.
int unrankedTailSeat(std::string_view ofBucket) { return ofBucket == terminalBucket ? 1 : 2; }

} // namespace PanelGrouping

std::string strippedWorkspaceLabel(std::string_view name) {
    // Trimming comes first so that a tilde behind leading spaces is still found: "  ~api" gives
    // "api", and "~~api" gives "~api".
    std::string label = Text::trimmedSpacesAndTabs(name);
    if (label.starts_with('~')) label.erase(0, 1);
    return label;
}

} // namespace torvel
