#include "TorvelCore/Process/CLIProcessResolver.h"

#include "TorvelCore/Process/PackagerWrapper.h"
#include "TorvelCore/Process/ScriptInterpreter.h"
#include "TorvelCore/Process/ShellProgram.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace torvel::CLIProcessResolver {

namespace {

// The executable itself (path ends with the name, or with the name and ".exe", which npm packages
// use for native binaries on every platform) or the executable followed by its arguments.
bool namesExecutable(std::string_view path, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        for (std::size_t at = path.find(name); at != std::string_view::npos; at = path.find(name, at + 1)) {
            if (at == 0 || path[at - 1] != '/') continue;
            std::string_view rest = path.substr(at + name.size());
            if (rest.starts_with(".exe")) rest.remove_prefix(4);
            if (rest.empty() || rest.front() == ' ') return true;
        }
    }
    return false;
}

// Claude Code's own installer keeps each release as a program named by its version
// ("…/claude/versions/2.1.358"), which users start by that path or through a link of any name.
bool namesClaudeInstallerRelease(std::string_view path) {
    constexpr std::string_view versions = "/claude/versions/";
    const std::size_t at = path.rfind(versions);
    if (at == std::string_view::npos) return false;
    const std::string_view release = path.substr(at + versions.size());
    return !release.empty() && std::isdigit(static_cast<unsigned char>(release.front())) &&
           release.find('/') == std::string_view::npos;
}

// `source` is already canonical; `path` is lower case, a packager's wrapper already read as its program.
bool canonicalSourceMatches(std::string_view path, std::string_view source) {
    if (source == "traecli") return namesExecutable(path, {"coco", "traecli"});
    if (source == "codex") return namesExecutable(path, {"codex"});
    if (source == "claude") return namesExecutable(path, {"claude"}) || namesClaudeInstallerRelease(path);
    // Run by node: the script is the package's bin link, or its entry file inside the package.
    if (source == "qwen") {
        return namesExecutable(path, {"qwen", "qwen-code"}) || Text::contains(path, "/@qwen-code/qwen-code/");
    }
    if (source == "gemini") {
        return namesExecutable(path, {"gemini", "gemini.js"}) || Text::contains(path, "/@google/gemini-cli/");
    }
    if (source == "cursor-cli") return Text::contains(path, "/cursor-agent");
    if (source == "qoder-cli") {
        return namesExecutable(path, {"qodercli"}) || Text::contains(path, "/@qoder-ai/qodercli");
    }
    if (source == "google-antigravity") {
        return namesExecutable(path, {"agy"}) || Text::contains(path, "/google-antigravity");
    }
    // A bare "/pi" prefix would take pip, pipewire and every other "pi..." name for this agent.
    if (source == "pi") return namesExecutable(path, {"pi"});
    return Text::contains(path, "/" + std::string(source));
}

// A path as the rules compare it: lower case, a packager's wrapper read as the program it wraps.
std::string comparable(std::string_view path) { return PackagerWrapper::unwrappedPath(Text::lowercased(path)); }

// The texts a process is known by, each comparable: its executable's path, its command name (a
// version-named executable, "…/versions/2.1.3", still carries the agent's), and for a script
// interpreter the script it runs.
std::vector<std::string> knownNames(const AncestryEntry& entry) {
    std::vector<std::string> names;
    const auto add = [&names](std::string_view text) { names.push_back(comparable(text)); };
    if (entry.executablePath && !entry.executablePath->empty()) add(*entry.executablePath);
    if (entry.commandName && !entry.commandName->empty()) add("/" + *entry.commandName);
    if (entry.executablePath && entry.arguments && ScriptInterpreter::isScriptInterpreter(*entry.executablePath)) {
        if (const std::optional<std::string> script = ScriptInterpreter::scriptArgument(*entry.arguments)) add(*script);
    }
    return names;
}

// `source` is already canonical.
bool namesMatch(const std::vector<std::string>& names, std::string_view source) {
    return std::any_of(names.begin(), names.end(),
                       [source](const std::string& name) { return canonicalSourceMatches(name, source); });
}

bool matchesCanonical(const AncestryEntry& entry, const std::optional<std::string>& source) {
    return source && namesMatch(knownNames(entry), *source);
}

// Where no process of the chain is the agent's, the program that ran the hook: the nearest process
// that is no shell, since a shell that ran one hook ends with it. Never init, which adopts the
// processes of a program that has ended.
std::int32_t nearestProgramPID(std::int32_t immediateParentPID, const Ancestry& ancestry) {
    for (const AncestryEntry& entry : ancestry) {
        if (ShellProgram::isShell(entry)) continue;
        return entry.pid > 1 ? entry.pid : immediateParentPID;
    }
    return immediateParentPID;
}

// Built-in command-line sources, "-cli" variants first so that they win over a shorter id.
const std::vector<std::string>& inferenceCandidates() {
    static const auto* candidates = [] {
        auto* ordered = new std::vector<std::string>();
        std::vector<std::string> others;
        for (const std::string& source : SessionSnapshot::supportedSources()) {
            if (SessionSnapshot::ideHostSources().contains(source)) continue;
            (source.ends_with("-cli") ? *ordered : others).push_back(source);
        }
        ordered->insert(ordered->end(), others.begin(), others.end());
        return ordered;
    }();
    return *candidates;
}

} // namespace

bool sourceMatchesProcess(const AncestryEntry& entry, std::optional<std::string_view> source) {
    return matchesCanonical(entry, SessionSnapshot::normalizedSupportedSource(source));
}

bool sourceMatchesExecutablePath(std::string_view path, std::optional<std::string_view> source) {
    const std::optional<std::string> canonical = SessionSnapshot::normalizedSupportedSource(source);
    if (!canonical) return false;
    return canonicalSourceMatches(comparable(path), *canonical);
}

std::optional<std::string> inferSource(const Ancestry& ancestry) {
    for (const AncestryEntry& entry : ancestry) {
        const std::vector<std::string> names = knownNames(entry);
        for (const std::string& candidate : inferenceCandidates()) {
            if (namesMatch(names, candidate)) return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> cliVariantOverride(std::optional<std::string_view> declaredSource,
                                              const Ancestry& ancestry) {
    const std::optional<std::string> declared = SessionSnapshot::normalizedSupportedSource(declaredSource);
    std::optional<std::string> variant;
    if (declared == "cursor") variant = "cursor-cli";
    if (declared == "qoder") variant = "qoder-cli";
    if (!variant) return std::nullopt;
    for (const AncestryEntry& entry : ancestry) {
        if (matchesCanonical(entry, variant)) return variant;
    }
    return std::nullopt;
}

std::int32_t resolvedTrackedPID(std::int32_t immediateParentPID, std::optional<std::string_view> source,
                                const Ancestry& ancestry) {
    if (immediateParentPID <= 0) return immediateParentPID;
    const std::optional<std::string> canonical = SessionSnapshot::normalizedSupportedSource(source);
    for (const AncestryEntry& entry : ancestry) {
        if (matchesCanonical(entry, canonical)) return entry.pid;
    }
    return nearestProgramPID(immediateParentPID, ancestry);
}

std::int32_t resolvedSessionPID(std::int32_t immediateParentPID, std::optional<std::string_view> source,
                                const Ancestry& ancestry) {
    if (immediateParentPID <= 0) return immediateParentPID;
    const std::optional<std::string> canonical = SessionSnapshot::normalizedSupportedSource(source);
    for (auto entry = ancestry.rbegin(); entry != ancestry.rend(); ++entry) {
        if (matchesCanonical(*entry, canonical)) return entry->pid;
    }
    return nearestProgramPID(immediateParentPID, ancestry);
}

} // namespace torvel::CLIProcessResolver
