/*
 * Builds git command lines, runs them, and turns their output into a branch and working-tree facts
 * for a folder. `probe` sets the order: the branch comes first through `GitBranchReader`, then a
 * configuration listing yields override options, and those go in front of the status and
 * unpushed-count commands. In production each command passes through `runGit`, which puts
 * `safeOptions` before the caller's arguments and cuts the child's environment down. A step that
 * fails ends the probe with what is known so far, so a result can hold a branch without facts.
 */
#include "Torvel/Git/GitFactsReader.h"

#include "TorvelCore/Git/GitBranchReader.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Process/ProcessEnvironment.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <charconv>
#include <set>
#include <sys/stat.h>
#include <unistd.h>


namespace torvel::GitFactsReader {

namespace {


// Git takes these options only before the subcommand, so they lead the list: `{"status"}` in `/w`
// becomes `--no-optional-locks -C /w status`. The folder is an argument of its own, so spaces in
// it need no quoting.
std::vector<std::string> inFolder(std::string_view cwd, std::initializer_list<const char*> command) {
    std::vector<std::string> arguments{"--no-optional-locks", "-C", std::string(cwd)};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
}

// A whole decimal number, an optional sign allowed.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    // `std::from_chars` accepts a leading minus but not a plus, so the plus is dropped first: "+7"
    // reads as 7.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses text after the digits: "12a" parses as 12 but stops at the "a". A
    // number too large for 64 bits is reported through `error`.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

} // namespace

const std::vector<std::string>& gitCandidates() {
    static const std::vector<std::string> candidates{"/usr/local/bin/git", "/usr/bin/git"};
    return candidates;
}

// `stat` follows symbolic links, so a link to an executable file counts. The regular-file test is
// needed because a folder can also pass the `X_OK` check.
std::optional<std::string> usableGit(const std::vector<std::string>& candidates) {
    for (const std::string& candidate : candidates) {
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

const std::vector<std::string>& safeOptions() {
    // Each "-c" and its setting are two separate arguments. Values given this way outrank the
    // repository's configuration. `protocol.allow` is only the default for protocols without a
    // setting of their own, so the common ones are also named one by one; otherwise a repository's
    // `protocol.ssh.allow` would win over the general entry.
    static const std::vector<std::string> options{
        "--no-pager",
        "-c", "core.fsmonitor=false",
        "-c", "core.hooksPath=/dev/null",
        "-c", "diff.external=",
        // A bare repository planted in a subfolder would otherwise be found before the real one.
        "-c", "safe.bareRepository=explicit",
        // Reading a partial clone can fetch what it lacks, through a transport the repository
        // configures; nothing here needs a remote.
        "-c", "protocol.allow=never",
        "-c", "protocol.file.allow=never",
        "-c", "protocol.git.allow=never",
        "-c", "protocol.ssh.allow=never",
        "-c", "protocol.http.allow=never",
        "-c", "protocol.https.allow=never",
        "-c", "protocol.ftp.allow=never",
        "-c", "protocol.ftps.allow=never",
        "-c", "protocol.ext.allow=never",
        "-c", "protocol.fd.allow=never",
    };
    return options;
}

std::map<std::string, std::string> gitEnvironment(const std::map<std::string, std::string>& inherited,
                                                  const std::string& home) {
    std::map<std::string, std::string> environment;
    for (const auto& [name, value] : inherited) {
        if (!name.starts_with("GIT_")) environment.emplace(name, value);
    }
    // This replaces an inherited HOME, and an empty `home` leaves the inherited one in place. The
    // GIT_* values below are set after the filtering loop, which would otherwise drop them.
    if (!home.empty()) environment["HOME"] = home;
    environment["GIT_TERMINAL_PROMPT"] = "0";
    environment["GIT_OPTIONAL_LOCKS"] = "0";
    environment["GIT_CONFIG_NOSYSTEM"] = "1";
    environment["GIT_PROTOCOL_FROM_USER"] = "0";
    return environment;
}

std::optional<std::string> runGit(const std::vector<std::string>& arguments) {
    // The candidates are checked on each call, so a git installed while the app runs is found
    // without a restart.
    const std::optional<std::string> git = usableGit();
    if (!git) return std::nullopt;
    return runGit(arguments, *git, CommandRunner(), gitEnvironment(ProcessEnvironment::current(), TorvelHome::current().path));
}

std::optional<std::string> runGit(const std::vector<std::string>& arguments, const std::string& git,
                                  const CommandRunner& runner, const std::map<std::string, std::string>& environment) {
    CommandRequest request;
    request.executable = git;
    // The options must precede the subcommand in `arguments`, because git reads "-c" as a
    // configuration setting only there.
    request.arguments = safeOptions();
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    request.environment = environment;
    request.timeLimit = timeLimit;
    const CommandResult result = runner.run(request);
    // Cut-off output is refused even after a successful exit: a shortened configuration listing
    // could lack a filter driver, and a shortened count could read as a smaller number.
    if (!result.succeeded() || result.standardOutputTruncated || !Text::isValidUTF8(result.standardOutput)) {
        return std::nullopt;
    }
    return result.standardOutput;
}

std::vector<std::string> configArguments(std::string_view cwd) {
    // `--null` keeps entries apart even when a value contains line breaks, and `--show-scope` adds
    // the scope field that `filterDriverOverrides` reads before each key.
    return inFolder(cwd, {"config", "--null", "--show-scope", "--list"});
}

std::vector<std::string> statusArguments(std::string_view cwd) {
    // The porcelain form prints nothing for a clean tree, which is what `facts` tests for.
    return inFolder(cwd, {"status", "--porcelain", "--ignore-submodules=dirty"});
}

std::vector<std::string> unpushedArguments(std::string_view cwd) {
    // The range counts commits on HEAD that the upstream branch lacks. Without an upstream git
    // exits with an error, so `runGit` gives nothing and `facts` reports no upstream.
    return inFolder(cwd, {"rev-list", "--count", "@{u}..HEAD"});
}

std::optional<std::vector<std::string>> filterDriverOverrides(std::string_view configListing) {
    // Entries are "scope NUL key", then "LF value" when the key has one, then NUL.
    std::set<std::string> drivers;
    const std::vector<std::string> fields = Text::split(configListing, '\0', false);
    // Fields are taken in pairs of scope and entry; a last field without a partner is ignored. For
    // "local NUL filter.lfs.clean LF cmd NUL" the first pair is "local" and "filter.lfs.clean LF
    // cmd".
    for (std::size_t index = 0; index + 1 < fields.size(); index += 2) {
        const std::string& scope = fields[index];
        const std::string& entry = fields[index + 1];
        // A key without a value has no line feed; `find` then gives `npos` and `substr` keeps the
        // whole entry.
        const std::string key = entry.substr(0, entry.find('\n'));
        if (scope == "global" || !key.starts_with("filter.")) continue;
        // The last dot is used because a driver's name may itself contain dots: in
        // "filter.a.b.clean" it is at 10, so the name is the 3 characters from 7, "a.b".
        const std::size_t lastDot = key.rfind('.');
        if (lastDot <= 7) continue;  // "filter.<variable>" names no driver
        drivers.insert(key.substr(7, lastDot - 7));
    }
    std::vector<std::string> overrides;
    for (const std::string& driver : drivers) {
        // "-c" splits at the first "=", so such a name would set some other key.
        if (driver.find('=') != std::string::npos) return std::nullopt;
        // A driver becomes eight arguments, once only, since the set merges its several keys.
        // Empty commands turn the filter off, and `required=false` is needed with them because git
        // treats a required filter without a command as a failure.
        for (const char* setting : {".clean=", ".smudge=", ".process=", ".required=false"}) {
            overrides.push_back("-c");
            overrides.push_back("filter." + driver + setting);
        }
    }
    return overrides;
}

SessionGitFacts facts(std::string_view status, const std::optional<std::string>& unpushed) {
    SessionGitFacts result;
    result.treeClean = Text::trimmed(status).empty();
    // A missing, malformed or negative count leaves the upstream fields at their defaults. "3"
    // with a line feed gives an upstream and 3 unpushed commits; "0" gives an upstream with
    // nothing to push.
    if (unpushed) {
        const std::optional<std::int64_t> count = wholeNumber(Text::trimmed(*unpushed));
        if (count && *count >= 0) {
            result.hasUpstream = true;
            result.unpushedCount = *count;
        }
    }
    return result;
}

bool isOwnedFolder(const std::string& path, uid_t user) {
    struct stat info {};
    // `lstat` comes first to notice a link; for a link, `stat` then overwrites `info`, so the
    // folder and owner tests below see the target. A dangling link fails that second call.
    if (::lstat(path.c_str(), &info) != 0) return false;
    if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == user;
}

ProbeResult probe(std::string_view cwd) {
    return probe(cwd, [](const std::vector<std::string>& arguments) { return runGit(arguments); }, ::geteuid());
}

ProbeResult probe(std::string_view cwd, const GitRun& run, uid_t user) {
    const std::string folder = PathString::standardized(cwd, TorvelHome::current().path);
    if (!folder.starts_with('/')) return {};
    ProbeResult result;
    result.branch = GitBranchReader::read(folder);
    // Ownership is tested before the first git run, so git never starts in another user's folder;
    // the branch already read is still returned.
    if (!result.branch || !isOwnedFolder(folder, user)) return result;

    // This first run has no filter overrides, because they are derived from its output. Listing
    // the configuration reads no work-tree files, so no filter is started by it.
    const std::optional<std::string> listing = run(configArguments(folder));
    if (!listing) return result;
    const std::optional<std::vector<std::string>> overrides = filterDriverOverrides(*listing);
    if (!overrides) return result;
    // The overrides go ahead of `--no-optional-locks -C <folder>`, and `runGit` later puts
    // `safeOptions` ahead of them, so all of them still stand before the subcommand.
    const auto withOverrides = [&overrides](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), overrides->begin(), overrides->end());
        return arguments;
    };

    const std::optional<std::string> status = run(withOverrides(statusArguments(folder)));
    // A failed status must not reach `facts` as empty text, which would read as a clean tree. A
    // failed count is passed on as none, and the facts are still filled in.
    if (!status) return result;
    result.facts = facts(*status, run(withOverrides(unpushedArguments(folder))));
    return result;
}

} // namespace torvel::GitFactsReader
