/*
 * Turns a session's working folder into a project label and a matching folder path, and filters
 * pane names, tab labels and terminal titles that say too little to show. A label comes from
 * decoding a Cursor projects path or else from the last path component; agent metadata folders
 * give way to their parent, and the home folder yields no label. The path lookup starts from that
 * label and searches for the folder that bears it. Decoded Cursor names sit in a locked cache
 * shared by all threads, while labels and home checks are memoized per thread and dropped when the
 * home object changes.
 */
#include "TorvelCore/Session/SessionSnapshot.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <functional>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>

namespace torvel {

namespace {

constexpr std::string_view cursorProjectsMarker = "/.cursor/projects/";

std::string standardized(std::string_view path, const TorvelHome& home) {
    return PathString::standardized(path, home.path);
}

bool isHomeFolder(std::string_view path, const TorvelHome& home) {
    return standardized(path, home) == home.standardizedPath;
}

// The home path as Cursor encodes it in a project folder name: "/Users/me" -> "Users-me".
std::string homeStem(const TorvelHome& home) {
    std::string stem = home.path;
    if (stem.starts_with('/')) stem.erase(0, 1);
    for (char& c : stem) {
        if (c == '/') c = '-';
    }
    return stem;
}

// The first folder name after the Cursor projects marker, or nothing.
std::optional<std::string> cursorEncodedName(std::string_view path) {
    const std::size_t marker = path.find(cursorProjectsMarker);
    if (marker == std::string_view::npos) return std::nullopt;
    const auto pieces = Text::split(path.substr(marker + cursorProjectsMarker.size()), '/', true);
    if (pieces.empty()) return std::nullopt;
    return pieces.front();
}

bool existsOnDisk(const std::string& path) {
    struct stat info{};
    // Any stat failure counts as absent, including a folder that may not be searched.
    return ::stat(path.c_str(), &info) == 0;
}

std::string joined(const std::vector<std::string>& pieces, std::size_t begin, std::size_t end, std::string_view separator) {
    return Text::join(std::vector<std::string>(pieces.begin() + static_cast<std::ptrdiff_t>(begin),
                                               pieces.begin() + static_cast<std::ptrdiff_t>(end)),
                      separator);
}

// A hyphen in Cursor's encoding stands for a slash or for a hyphen of a folder name; the
// file system decides, trying the shortest tail first.
std::optional<std::string> computeDisplayNameLeafFromCursorProjectsPath(std::string_view path) {
    const std::optional<std::string> encoded = cursorEncodedName(path);
    if (!encoded) return std::nullopt;
    const std::shared_ptr<const TorvelHome> shared = TorvelHome::shared();
    const TorvelHome& home = *shared;
    const std::string stem = homeStem(home);
    // The encoded name is the home folder itself, which names no project.
    if (*encoded == stem) return std::nullopt;
    const std::string prefix = stem + "-";
    const std::string remainder = encoded->starts_with(prefix) ? encoded->substr(prefix.size()) : *encoded;
    if (remainder.empty()) return std::nullopt;
    const std::vector<std::string> pieces = Text::split(remainder, '-', false);
    // With the remainder "code-my-app" this probes code/my/app and then code/my-app under home,
    // and returns "app" or "my-app" for the first that exists. A remainder without a hyphen skips
    // the loop. Stopping at 1 also keeps the unsigned counter from wrapping.
    for (std::size_t k = pieces.size() - 1; k >= 1; --k) {
        const std::string leaf = joined(pieces, k, pieces.size(), "-");
        if (leaf.empty()) continue;
        const std::string folder = home.path + "/" + joined(pieces, 0, k, "/") + "/" + leaf;
        if (existsOnDisk(folder)) return leaf;
    }
    // Nothing matched on disk, so the whole remainder serves as the leaf. This also covers a
    // hyphenated folder directly under home, which the loop does not probe.
    return remainder;
}

// Process-wide answers of the Cursor decoding; an empty leaf records "no leaf".
class CursorLeafCache {
public:
    std::optional<std::string> find(std::string_view path) {
        std::lock_guard guard(lock);
        const auto found = leaves.find(std::string(path));
        if (found == leaves.end()) return std::nullopt;
        return found->second;
    }

    void store(std::string_view path, std::string leaf) {
        std::lock_guard guard(lock);
        // Two threads that miss on the same path both compute it, so a second store must be
        // accepted; the later one replaces the earlier.
        leaves.insert_or_assign(std::string(path), std::move(leaf));
    }

private:
    std::mutex lock;
    std::unordered_map<std::string, std::string> leaves;
};

CursorLeafCache& cursorLeafCache() {
    static auto* cache = new CursorLeafCache();
    return *cache;
}

} // namespace

// Names are matched exactly, with case and leading dot. The set is allocated once and never
// destroyed, so the returned reference stays valid during process exit; the sets below work the
// same way.
const std::set<std::string>& SessionSnapshot::agentMetadataDirNames() {
    static const auto* names = new std::set<std::string>{
        ".claude",    ".cursor",    ".codex",       ".gemini",  ".qoder",     ".qoderwork", ".trae",    ".trae-cn",
        ".kiro",      ".copilot",   ".factory",     ".codebuddy", ".codybuddycn", ".stepfun", ".workbuddy", ".hermes",
        ".kimi",      ".kimi-code", ".pi",          ".omp",     ".qwen",      ".zcode",     ".openclaw", ".torvel",
    };
    return *names;
}

// Entries must be lower case and free of digits, because isJunkAgentName looks up the lower-cased
// text before the first digit.
const std::set<std::string>& SessionSnapshot::herdrLaunchKinds() {
    static const auto* kinds = new std::set<std::string>{
        "pi",      "claude",  "codex", "gemini", "cursor", "devin", "agy", "cline",    "omp",  "mastracode", "opencode",
        "copilot", "kimi",    "kiro",  "droid",  "amp",    "grok",  "hermes", "kilo", "qodercli", "maki",
    };
    return *kinds;
}

// Each entry is compared with one whole grapheme, so an entry of several graphemes would never
// match.
const std::set<std::string>& SessionSnapshot::terminalStatusGlyphs() {
    static const auto* glyphs = new std::set<std::string>{
        "\u2733", "\u25D0", "\u25D1", "\u25D2", "\u25D3", "\u2802", "\u2736", "\u25CF", "\u25CB", "*",
    };
    return *glyphs;
}

// Entries must be lower case: usableTerminalTitle lower-cases the title before the lookup.
const std::set<std::string>& SessionSnapshot::genericTerminalBanners() {
    static const auto* banners = new std::set<std::string>{
        "claude code", "claude", "codex", "gemini", "opencode", "cursor", "terminal",
    };
    return *banners;
}

std::optional<std::string> SessionSnapshot::displayNameLeafFromCursorProjectsPath(std::string_view path) {
    if (std::optional<std::string> cached = cursorLeafCache().find(path)) {
        // An empty string is a remembered "no leaf", unlike a missing entry, so such a path does
        // not go back to the file system.
        if (cached->empty()) return std::nullopt;
        return cached;
    }
    // Computed outside the cache's lock: the decoding asks the file system.
    std::optional<std::string> leaf = computeDisplayNameLeafFromCursorProjectsPath(path);
    cursorLeafCache().store(path, leaf.value_or(""));
    return leaf;
}

// Works on the encoded text alone, without asking the disk: for home "/Users/me",
// "Users-me-code-app-.claude" loses its prefix, splits into code, app and .claude, and gives
// "app".
std::optional<std::string> SessionSnapshot::peelEncodedProjectTailBeforeMetadataDir(std::string_view encodedName) {
    const std::string prefix = homeStem(*TorvelHome::shared()) + "-";
    const std::string_view name = encodedName.starts_with(prefix) ? encodedName.substr(prefix.size()) : encodedName;
    const std::vector<std::string> pieces = Text::split(name, '-', false);
    if (pieces.size() < 2) return std::nullopt;
    const std::string& beforeLast = pieces[pieces.size() - 2];
    if (agentMetadataDirNames().contains(pieces.back()) && !beforeLast.empty()) return beforeLast;
    return std::nullopt;
}

std::optional<std::string> SessionSnapshot::peelProjectNameBeforeMetadataDir(std::string_view in, std::string_view leaf) {
    if (!agentMetadataDirNames().contains(std::string(leaf))) return std::nullopt;
    if (Text::contains(in, cursorProjectsMarker)) {
        if (auto peeled = peelEncodedProjectTailBeforeMetadataDir(cursorEncodedName(in).value_or(""))) return peeled;
    }
    // For "/Users/me/app/.claude" the parent is "/Users/me/app" and the result "app". A parent
    // that is the root or the home folder names no project, and a hyphenated parent name is
    // refused unless it starts with a dot.
    const std::string parent = PathString::deletingLastPathComponent(in);
    const std::string name = PathString::lastPathComponent(parent);
    if (name.empty() || name == "/") return std::nullopt;
    if (isHomeFolder(parent, *TorvelHome::shared())) return std::nullopt;
    if (Text::contains(name, "-") && !name.starts_with('.')) return std::nullopt;
    return name;
}

namespace {

// Hashes a path however it is held, so that a memo of paths is asked without a copy of the path.
struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>()(path); }
};

} // namespace

// True for the home folder and for a metadata folder directly inside it: with home "/Users/me",
// "/Users/me/.claude" qualifies but "/Users/me/app/.claude" does not.
bool SessionSnapshot::isUnhelpfulHookCwd(std::string_view cwd) {
    // Every hook event asks it of its folder; it depends only on the path and the home folder.
    struct Memo {
        std::shared_ptr<const TorvelHome> home;
        // Lookup by string_view needs both the transparent hash and the transparent
        // std::equal_to<>; without either one the find below would not compile.
        std::unordered_map<std::string, bool, PathHash, std::equal_to<>> answers;
    };
    // One memo per thread, so no lock is needed.
    thread_local Memo memo;
    std::shared_ptr<const TorvelHome> home = TorvelHome::shared();
    // Homes are compared by pointer. The memo holds its own reference, so the old address cannot
    // be reused by a new home while the answers stand. A full memo is emptied as a whole, which
    // bounds its size.
    if (memo.home != home || memo.answers.size() >= 4096) {
        memo.answers.clear();
        memo.home = std::move(home);
    }
    if (const auto found = memo.answers.find(cwd); found != memo.answers.end()) return found->second;
    // `home` may have been moved from above, so from here on only memo.home may be read.
    const bool unhelpful = isHomeFolder(cwd, *memo.home) ||
                           (agentMetadataDirNames().contains(PathString::lastPathComponent(cwd)) &&
                            isHomeFolder(PathString::deletingLastPathComponent(cwd), *memo.home));
    memo.answers.emplace(std::string(cwd), unhelpful);
    return unhelpful;
}

// The name alone is not enough: with home "/Users/me", "me" matches for the folders "/Users/me"
// and "/Users/me/.claude", but not for a project at "/srv/me".
bool SessionSnapshot::isHomeDirectoryBasename(std::string_view name, std::string_view cwd) {
    const std::shared_ptr<const TorvelHome> shared = TorvelHome::shared();
    const TorvelHome& home = *shared;
    if (name != PathString::lastPathComponent(home.path)) return false;
    return isHomeFolder(cwd, home) || isUnhelpfulHookCwd(cwd);
}

namespace {

std::optional<std::string> computedProjectFolderLabel(std::string_view cwd, const TorvelHome& home) {
    std::string leaf = SessionSnapshot::displayNameLeafFromCursorProjectsPath(cwd).value_or(PathString::lastPathComponent(cwd));
    if (leaf.empty() || leaf == "/") return std::nullopt;
    if (SessionSnapshot::agentMetadataDirNames().contains(leaf)) {
        // Peeling comes before the home check, so a metadata folder inside a project takes the
        // project's name. If peeling fails, a metadata folder directly under home gets no label,
        // and one elsewhere keeps its own name.
        if (std::optional<std::string> peeled = SessionSnapshot::peelProjectNameBeforeMetadataDir(cwd, leaf)) {
            leaf = std::move(*peeled);
        } else if (SessionSnapshot::isUnhelpfulHookCwd(cwd)) {
            return std::nullopt;
        }
    }
    if (isHomeFolder(cwd, home)) return std::nullopt;
    if (SessionSnapshot::isHomeDirectoryBasename(leaf, cwd)) return std::nullopt;
    // A folder named by a long run of digits says less about the project than its parent.
    if (Text::graphemeCount(leaf) > 7 && Text::isAllNumeric(leaf)) {
        const std::string parentName = PathString::lastPathComponent(PathString::deletingLastPathComponent(cwd));
        if (!parentName.empty() && parentName != "/" && !SessionSnapshot::isHomeDirectoryBasename(parentName, cwd)) return parentName;
        return leaf;
    }
    return leaf;
}

} // namespace

std::optional<std::string> SessionSnapshot::projectFolderLabel(std::optional<std::string_view> from) {
    if (!from || from->empty()) return std::nullopt;
    // Every list rebuild asks it of every card; it depends only on the path and the home folder.
    struct Memo {
        std::shared_ptr<const TorvelHome> home;
        // The value is optional so that "no label" is remembered too and not worked out again.
        std::unordered_map<std::string, std::optional<std::string>> labels;
    };
    thread_local Memo memo;
    std::shared_ptr<const TorvelHome> home = TorvelHome::shared();
    // The same rule as in isUnhelpfulHookCwd: a new home object or a full memo drops every label.
    if (memo.home != home || memo.labels.size() >= 4096) {
        memo.labels.clear();
        memo.home = std::move(home);
    }
    const std::string cwd(*from);
    if (const auto found = memo.labels.find(cwd); found != memo.labels.end()) return found->second;
    std::optional<std::string> label = computedProjectFolderLabel(cwd, *memo.home);
    memo.labels.emplace(cwd, label);
    return label;
}

std::string SessionSnapshot::projectDisplayName() const { return projectFolderLabel(cwd).value_or("Session"); }

// Must agree with projectFolderLabel: a folder without a label has no path, and outside Cursor's
// projects the returned folder's last component equals the label.
std::optional<std::string> SessionSnapshot::projectFolderPath(std::optional<std::string_view> from) {
    if (!from) return std::nullopt;
    const std::string_view cwd = *from;
    const std::optional<std::string> label = projectFolderLabel(cwd);
    if (!label) return std::nullopt;
    if (displayNameLeafFromCursorProjectsPath(cwd)) {
        if (const std::optional<std::string> encoded = cursorEncodedName(cwd)) {
            const std::size_t marker = cwd.find(cursorProjectsMarker);
            // A Cursor path is cut after the encoded name, so the result is Cursor's own folder
            // for the project and not the decoded project folder.
            return std::string(cwd.substr(0, marker + cursorProjectsMarker.size())) + *encoded;
        }
    }
    const std::string path = standardized(cwd, *TorvelHome::shared());
    if (PathString::lastPathComponent(path) == *label) return path;
    // Reached when the label came from the parent: "/Users/me/app/.claude" is labelled "app" and
    // gives "/Users/me/app". If the parent does not bear the label either, no path is returned.
    const std::string parent = PathString::deletingLastPathComponent(path);
    if (PathString::lastPathComponent(parent) == *label) return parent;
    return std::nullopt;
}

std::optional<std::string> SessionSnapshot::usableHerdrPaneName(std::optional<std::string_view> name) {
    if (!name) return std::nullopt;
    std::string trimmedName = Text::trimmed(*name);
    if (trimmedName.empty()) return std::nullopt;
    return trimmedName;
}

bool SessionSnapshot::isJunkAgentName(std::string_view name) {
    // A launch kind alone or numbered ("claude", "codex2") is what herdr names a pane by default.
    const std::vector<std::string> characters = Text::graphemes(Text::lowercased(name));
    std::size_t firstNumeric = 0;
    while (firstNumeric < characters.size() && !Text::isNumericCharacter(characters[firstNumeric])) ++firstNumeric;
    // From the first digit on, everything must be numeric: "codex2" leaves "codex" and is junk,
    // "codex2b" is not. An empty or purely numeric name leaves an empty kind, which is not in the
    // set, so it is not junk.
    for (std::size_t i = firstNumeric; i < characters.size(); ++i) {
        if (!Text::isNumericCharacter(characters[i])) return false;
    }
    return herdrLaunchKinds().contains(joined(characters, 0, firstNumeric, ""));
}

std::optional<std::string> SessionSnapshot::usableTabLabel(std::optional<std::string_view> label) {
    if (!label) return std::nullopt;
    std::string trimmedLabel = Text::trimmed(*label);
    // A label of digits alone, such as "3", is refused like a blank one.
    if (trimmedLabel.empty() || Text::isAllNumeric(trimmedLabel)) return std::nullopt;
    return trimmedLabel;
}

std::optional<std::string> SessionSnapshot::usableTerminalTitle(std::optional<std::string_view> title) {
    if (!title) return std::nullopt;
    std::string text = Text::trimmed(*title);
    if (text.empty()) return std::nullopt;
    // Agents prefix their titles with spinner and status marks.
    for (std::string first = Text::graphemePrefix(text, 1); terminalStatusGlyphs().contains(first);
         first = Text::graphemePrefix(text, 1)) {
        // first.size() counts bytes, so a multi-byte mark is removed whole. Trimming again exposes
        // the next mark: "* * Fix login" becomes "Fix login", and a title made only of marks ends
        // as nothing.
        text = Text::trimmed(std::string_view(text).substr(first.size()));
        if (text.empty()) return std::nullopt;
    }
    // Checked after the marks are gone, so "* Claude Code" is refused as well. Only a title that
    // equals a banner is dropped; "claude fixes login" passes.
    if (genericTerminalBanners().contains(Text::lowercased(text))) return std::nullopt;
    return text;
}

} // namespace torvel
