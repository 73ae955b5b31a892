/*
 * Picks processes by testing a pid's executable path first, then its arguments or resolved script,
 * then its title, and finally drops the script-interpreter parents of other matches. Pieces match
 * as substrings and titles as whole strings, both after lower-casing. The searches read through
 * the reader bound to the calling thread, so a caller that wants one remembered view of the table
 * must bind it before calling. The current-folder lookup is the exception: it uses its own
 * process-wide reader, whatever is bound.
 */
#include "TorvelCore/Process/ProcessSearch.h"

#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Process/ProcessTable.h"
#include "TorvelCore/Process/ScriptInterpreter.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <set>

namespace torvel::ProcessSearch {

namespace {

std::vector<std::string> lowercasedAll(const std::vector<std::string>& texts) {
    std::vector<std::string> lowered;
    lowered.reserve(texts.size());
    for (const std::string& text : texts) lowered.push_back(Text::lowercased(text));
    return lowered;
}

// An empty list gives false, while an empty piece is found in every text and gives true.
bool holdsAny(const std::string& text, const std::vector<std::string>& pieces) {
    return std::any_of(pieces.begin(), pieces.end(),
                       [&](const std::string& piece) { return text.find(piece) != std::string::npos; });
}

// `pieces` are lower-cased already. The script is resolved only when the arguments as they stand
// did not match, and only for node's processes.
bool argumentsHoldAnyLowered(std::int32_t pid, const std::string& executablePath, const std::vector<std::string>& pieces,
                             const ProcessTableReader& table) {
    const std::optional<std::vector<std::string>> arguments = table.arguments(pid);
    if (!arguments) return false;
    if (std::any_of(arguments->begin(), arguments->end(),
                    [&](const std::string& argument) { return holdsAny(Text::lowercased(argument), pieces); })) {
        return true;
    }
    // A launch path can hide the package behind a link: with piece "pkg/tool", the argument
    // "/usr/bin/tool" misses, but its target "/lib/pkg/tool/cli.js" matches.
    if (!ScriptInterpreter::isScriptInterpreter(executablePath)) return false;
    const std::optional<std::string> script = table.scriptPath(pid);
    return script && holdsAny(Text::lowercased(*script), pieces);
}

} // namespace

std::vector<std::int32_t> findPids(const std::vector<std::string>& matchingPathSubstrings,
                                   const std::vector<std::string>& argSubstrings,
                                   const std::optional<std::vector<std::int32_t>>& candidatePids,
                                   const std::vector<std::string>& processTitles) {
    // Without any criterion nothing could match, so the table is not even listed.
    if (matchingPathSubstrings.empty() && argSubstrings.empty() && processTitles.empty()) return {};
    const std::vector<std::string> pathPieces = lowercasedAll(matchingPathSubstrings);
    const std::vector<std::string> argumentPieces = lowercasedAll(argSubstrings);
    const ProcessTableReader& table = ProcessTable::reader();
    // A given but empty candidate list examines nothing; only an absent one means the whole table.
    const std::vector<std::int32_t> examined = candidatePids ? *candidatePids : table.allPids();
    const auto titled = [&](std::int32_t pid, const std::string& path) {
        // Both tests come before the arguments are fetched, so other programs cost no extra read
        // here.
        if (processTitles.empty() || !ScriptInterpreter::isScriptInterpreter(path)) return false;
        const std::optional<std::vector<std::string>> arguments = table.arguments(pid);
        return arguments && isTitled(path, *arguments, processTitles);
    };
    std::vector<std::int32_t> found;
    for (const std::int32_t pid : examined) {
        const std::optional<std::string> path = table.executablePath(pid);
        if (!path) continue;
        // The path is already at hand, so it is tested first; arguments are fetched only when it
        // misses and there are pieces or titles to compare.
        if (holdsAny(Text::lowercased(*path), pathPieces) ||
            (!argumentPieces.empty() && argumentsHoldAnyLowered(pid, *path, argumentPieces, table)) || titled(pid, *path)) {
            found.push_back(pid);
        }
    }
    // This waits for the whole scan because a child may be examined after its parent. If node 100
    // and its child 101 both match, only 101 is returned; if 100 matches alone, it stays.
    return withoutLaunchers(found);
}

bool isTitled(const std::string& executablePath, const std::vector<std::string>& arguments,
              const std::vector<std::string>& titles) {
    // The empty test also guards begin() + 1 and front() below.
    if (arguments.empty() || !ScriptInterpreter::isScriptInterpreter(executablePath)) return false;
    // {"title", "", ""} goes on to the comparison and {"node", "cli.js"} stops here; a lone
    // argument passes, since nothing follows it.
    if (!std::all_of(arguments.begin() + 1, arguments.end(), [](const std::string& rest) { return rest.empty(); })) {
        return false;
    }
    const std::string title = Text::lowercased(arguments.front());
    return std::any_of(titles.begin(), titles.end(),
                       [&](const std::string& candidate) { return Text::lowercased(candidate) == title; });
}

bool argumentsHoldAny(std::int32_t pid, const std::vector<std::string>& argumentSubstrings) {
    const ProcessTableReader& table = ProcessTable::reader();
    const std::optional<std::string> path = table.executablePath(pid);
    // An unreadable path gives false before the arguments are tried.
    return path && argumentsHoldAnyLowered(pid, *path, lowercasedAll(argumentSubstrings), table);
}

std::vector<std::int32_t> withoutLaunchers(const std::vector<std::int32_t>& pids) {
    if (pids.size() < 2) return pids;
    const ProcessTableReader& table = ProcessTable::reader();
    const std::set<std::int32_t> among(pids.begin(), pids.end());
    std::set<std::int32_t> launchers;
    for (const std::int32_t pid : pids) {
        const std::optional<std::int32_t> parent = table.parentPid(pid);
        // The self-parent test keeps a process from being dropped as its own launcher.
        if (!parent || *parent == pid || !among.contains(*parent)) continue;
        const std::optional<std::string> parentPath = table.executablePath(*parent);
        // In a chain of node processes 10, 11 and 12, both 10 and 11 are dropped and 12 stays. A
        // matching parent that is not a script interpreter is kept beside its child.
        if (parentPath && ScriptInterpreter::isScriptInterpreter(*parentPath)) launchers.insert(*parent);
    }
    std::vector<std::int32_t> kept;
    kept.reserve(pids.size());
    for (const std::int32_t pid : pids) {
        if (!launchers.contains(pid)) kept.push_back(pid);
    }
    return kept;
}

std::optional<std::string> getCwd(std::int32_t pid) {
    // Built once on first use and never deleted, so it stays usable while other statics are
    // destroyed at exit.
    static const ProcessReader* const reader = new ProcessReader();
    return reader->workingDirectory(pid);
}

} // namespace torvel::ProcessSearch
