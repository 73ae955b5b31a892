/*
 * Decides from executable paths and arguments who runs a tracked Codex process. Each query finds
 * the tracked pid in the ancestry list and reads on towards its older ancestors, so the list must
 * be ordered nearest first. Paths are standardized and lowercased before any comparison, which is
 * why the literals here are in lower case. classify builds on appRunsTrackedHost, while
 * isDaemonHosted answers separately and may ask for the arguments of several processes.
 */
#include "TorvelCore/Codex/CodexHookProvenance.h"

#include "TorvelCore/Codex/CodexArgv.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::CodexHookProvenance {

namespace {

using Ancestry = std::vector<AncestryEntry>;

// Executable paths come from the process table and are absolute, so a tilde is left as it is.
std::string normalized(std::string_view path) { return Text::lowercased(PathString::standardized(path, "~")); }

// Empty parts are left out, so the leading "/" yields no component and has to be put back when a
// path is rebuilt.
std::vector<std::string> components(const std::string& normalizedPath) {
    return Text::split(normalizedPath, '/', true);
}

// Gives the end iterator when the pid is not in the chain; callers must check before
// dereferencing.
Ancestry::const_iterator trackedEntry(std::int32_t trackedPID, const Ancestry& ancestry) {
    return std::find_if(ancestry.begin(), ancestry.end(),
                        [trackedPID](const AncestryEntry& entry) { return entry.pid == trackedPID; });
}

// What may follow an app bundle's "contents/resources" for a Codex the app ships.
bool isAppCodexTail(const std::vector<std::string>& rest) {
    // `rest` is already lowercased and starts after "contents/resources".
    if (rest == std::vector<std::string>{"codex"}) return true;
    if (rest == std::vector<std::string>{"codex-cli", "bin", "codex"}) return true;
    return rest.size() == 5 && rest[0] == "codex-cli" && rest[1].ends_with(".app") && rest[2] == "contents" &&
           rest[3] == "macos" && rest[4] == "codex";
}

// The outermost app bundle that ships this Codex executable, normalised; none for any other path.
std::optional<std::string> appOuterBundle(std::string_view codexExecutable) {
    const std::string path = normalized(codexExecutable);
    const std::vector<std::string> parts = components(path);
    if (parts.empty() || parts.back() != "codex") return std::nullopt;
    // Going left to right makes the outermost matching bundle win. A bundle whose tail doesn't fit
    // is skipped, and the search goes on with bundles nested inside it.
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const std::string& part = parts[index];
        // The length test rejects a folder named just ".app".
        if (part.size() <= 4 || !part.ends_with(".app")) continue;
        const std::vector<std::string> tail(parts.begin() + static_cast<std::ptrdiff_t>(index) + 1, parts.end());
        if (tail.size() < 3 || tail[0] != "contents" || tail[1] != "resources") continue;
        if (!isAppCodexTail(std::vector<std::string>(tail.begin() + 2, tail.end()))) continue;
        std::vector<std::string> bundle(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(index) + 1);
        const std::string joined = Text::join(bundle, "/");
        return path.starts_with("/") ? "/" + joined : joined;
    }
    return std::nullopt;
}

} // namespace

// The two folder names must be adjacent whole components, so "packages/app-server-daemon-old" does
// not match.
bool isManagedDaemonPackage(std::string_view executablePath) {
    const std::vector<std::string> parts = components(normalized(executablePath));
    for (std::size_t index = 0; index + 1 < parts.size(); ++index) {
        if (parts[index] == "packages" && parts[index + 1] == "app-server-daemon") return true;
    }
    return false;
}

bool appRunsTrackedHost(std::int32_t trackedPID, const std::vector<AncestryEntry>& ancestry) {
    const auto tracked = trackedEntry(trackedPID, ancestry);
    if (tracked == ancestry.end() || !tracked->executablePath) return false;
    const std::optional<std::string> bundle = appOuterBundle(*tracked->executablePath);
    if (!bundle) return false;
    // The closing slash limits the match to files inside that folder.
    const std::string appExecutables = *bundle + "/contents/macos/";
    // The search starts after the tracked entry, so the tracked process can't serve as its own
    // launcher.
    return std::any_of(tracked + 1, ancestry.end(), [&appExecutables](const AncestryEntry& entry) {
        return entry.executablePath && normalized(*entry.executablePath).starts_with(appExecutables);
    });
}

// Unreadable arguments give `terminal`, because without them the daemon can't be ruled out.
HookHost classify(std::int32_t trackedPID, const std::vector<AncestryEntry>& ancestry,
                  const std::optional<Arguments>& trackedArguments) {
    // The app also starts the managed daemon from its bundle; that one hosts terminal clients.
    if (!trackedArguments || !appRunsTrackedHost(trackedPID, ancestry)) return HookHost::terminal;
    const bool daemon =
        std::find(trackedArguments->begin(), trackedArguments->end(), "--managed-daemon") != trackedArguments->end();
    return daemon ? HookHost::terminal : HookHost::app;
}

bool isDaemonHosted(std::int32_t trackedPID, const std::vector<AncestryEntry>& ancestry,
                    const ArgumentReader& arguments) {
    // The tracked process itself is tested first. If it isn't in the chain, the loop never runs
    // and the answer is false.
    for (auto entry = trackedEntry(trackedPID, ancestry); entry != ancestry.end(); ++entry) {
        if (!entry->executablePath) continue;
        // The package test needs only the path, so it works even without an argument reader.
        if (isManagedDaemonPackage(*entry->executablePath)) return true;
        if (PathString::lastPathComponent(normalized(*entry->executablePath)) != "codex") continue;
        // An empty reader is allowed; calling an empty std::function would throw.
        if (!arguments) continue;
        const std::optional<Arguments> read = arguments(entry->pid);
        if (read && CodexArgv::isManagedDaemon(*read)) return true;
    }
    return false;
}

} // namespace torvel::CodexHookProvenance
