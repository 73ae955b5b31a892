/*
 * Works on path text alone. Taking the last component, taking the parent and joining share one
 * helper that strips trailing slashes but leaves a lone "/" in place. Standardising first tests
 * whether the path is already in its final form; otherwise it expands the tilde, splits the text,
 * drops or cancels pieces and joins the rest.
 */
#include "TorvelCore/Support/PathString.h"

#include "TorvelCore/Text/Text.h"

#include <vector>

namespace torvel::PathString {

namespace {

// Stops at one character, so "///" comes out as "/" and an empty path stays empty.
std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// A path without an empty, "." or ".." piece, a trailing slash or a leading tilde standardises to
// itself; most paths read are so, and are kept without splitting them.
bool isStandard(std::string_view path) {
    if (path.empty() || path.front() == '~') return false;
    // The root slash is skipped, so "/a/b" is checked as "a" and "b"; "/" alone leaves an empty
    // piece and takes the long way.
    std::size_t start = path.front() == '/' ? 1 : 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view piece =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (piece.empty() || piece == "." || piece == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

} // namespace

std::string lastPathComponent(std::string_view path) {
    if (path.empty()) return {};
    const std::string_view trimmedPath = withoutTrailingSlashes(path);
    if (trimmedPath == "/") return "/";
    const std::size_t slash = trimmedPath.rfind('/');
    return std::string(slash == std::string_view::npos ? trimmedPath : trimmedPath.substr(slash + 1));
}

std::string deletingLastPathComponent(std::string_view path) {
    const std::string_view trimmedPath = withoutTrailingSlashes(path);
    if (trimmedPath == "/") return "/";
    const std::size_t slash = trimmedPath.rfind('/');
    if (slash == std::string_view::npos) return {};
    // "a//b" leaves "a/" here, which is cut to "a"; "/tmp" leaves nothing, which stands for the
    // root.
    std::string_view parent = trimmedPath.substr(0, slash);
    while (parent.size() > 1 && parent.back() == '/') parent.remove_suffix(1);
    if (parent.empty()) return "/";
    return std::string(parent);
}

std::string appendingPathComponent(std::string_view base, std::string_view component) {
    std::string joined;
    if (base.empty()) {
        joined = std::string(component);
    } else if (component.empty()) {
        joined = std::string(base);
    } else {
        joined = std::string(base) + "/" + std::string(component);
    }
    // Folding after the join covers slashes on either side of it: "a/" and "/b" make "a///b", then
    // "a/b".
    std::string folded;
    folded.reserve(joined.size());
    for (char c : joined) {
        if (c == '/' && !folded.empty() && folded.back() == '/') continue;
        folded.push_back(c);
    }
    return std::string(withoutTrailingSlashes(folded));
}

std::string standardized(std::string_view path, std::string_view home) {
    if (isStandard(path)) return std::string(path);
    std::string expanded;
    // Only "~" and "~/..." stand for `home`; "~name/x" keeps its tilde as part of an ordinary
    // piece.
    if (!path.empty() && path.front() == '~' && (path.size() == 1 || path[1] == '/')) {
        expanded = std::string(home) + std::string(path.substr(1));
    } else {
        expanded = std::string(path);
    }
    if (expanded.empty()) return expanded;
    const bool absolute = expanded.front() == '/';
    std::vector<std::string> kept;
    for (auto& piece : Text::split(expanded, '/', true)) {
        if (piece == ".") continue;
        // The root has no parent, so a ".." with nothing before it is dropped: "/../a" gives "/a".
        if (piece == ".." && absolute) {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        // In a relative path ".." cancels a named piece before it, but stays at the start or after
        // another "..": "a/../../b" gives "../b".
        if (piece == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
            continue;
        }
        kept.push_back(std::move(piece));
    }
    std::string result = Text::join(kept, "/");
    if (absolute) return "/" + result;
    return result;
}

} // namespace torvel::PathString
