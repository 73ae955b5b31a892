/*
 * Binds a host record to the real machine: system() fills its function slots with process queries,
 * the thread pool and the desktop's own tools, while findBinary and runTool work through the
 * folders and the runner that the record carries. Slots that would need a registry of applications
 * get fixed answers, so a caller can invoke them like the others. The longest path is the deep
 * link: two tools are located, the desktop is asked for a scheme handler, and only then does the
 * opener start in the background.
 */
#include "Torvel/Jump/TerminalHost.h"

#include "Torvel/Jump/ToolLookup.h"
#include "Torvel/Process/ProcessQueries.h"
#include "Torvel/Process/ProcessRunner.h"
#include "Torvel/Process/RunningBundleIdentifierIndex.h"
#include "TorvelCore/Codex/CodexAppServerChildren.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Process/ProcessReader.h"

#include <QRunnable>
#include <QThreadPool>

#include <sys/stat.h>
#include <unistd.h>

namespace torvel {

std::optional<std::string> TerminalHost::findBinary(const std::string& name,
                                                    const std::vector<std::string>& extraPaths) const {
    return ToolLookup::findBinary(name, extraPaths, toolFolders);
}

std::optional<std::string> TerminalHost::runTool(const std::string& path, const std::vector<std::string>& args,
                                                 const std::optional<std::map<std::string, std::string>>& env,
                                                 double timeout) const {
    return ProcessRunner::run(*runner, path, args, env, timeout);
}

TerminalHost TerminalHost::system() {
    TerminalHost host;
    host.desktop = Desktop::system();
    host.runner = std::make_shared<CommandRunner>();
    host.toolFolders = ToolLookup::standardFolders();
    // Four of the lambdas below share this one reader. Each holds its own shared pointer, so the
    // reader lives as long as any copy of the host does.
    const auto reader = std::make_shared<const ProcessReader>();
    host.parentOf = [reader](std::int32_t pid) { return reader->parentPID(pid); };
    host.isLive = [](const ProcessIdentity& identity) { return isLiveProcess(identity); };
    host.ttyForPid = [](std::int32_t pid) { return ProcessRunner::ttyForPid(pid); };
    host.allPids = [reader] { return reader->allPIDs(); };
    host.executablePath = [reader](std::int32_t pid) { return reader->executablePath(pid); };
    host.arguments = [reader](std::int32_t pid) { return reader->arguments(pid); };
    host.fileOwner = [](const std::string& path) -> std::optional<std::uint32_t> {
        struct stat info {};
        // lstat looks at the path itself and follows no link, so an owner is reported only when
        // the path is a socket. A symbolic link to a socket, a regular file and a missing path all
        // give none.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return std::nullopt;
        return static_cast<std::uint32_t>(info.st_uid);
    };
    host.userId = static_cast<std::uint32_t>(::getuid());
    host.runInBackground = [](std::function<void()> work) {
        QThreadPool::globalInstance()->start(std::move(work));
    };
    host.runningApplications = [] { return RunningBundleIdentifierIndex::shared().bundleIdentifiers(); };
    // Neither an app registry by bundle id nor the desktop apps that need one exist here: nothing
    // is raised by id, and no process is known to be the Claude or Codex app's.
    host.runningClaudeDesktopPIDs = [] { return std::set<std::int32_t>(); };
    host.regularApplicationBundleIds = [] { return std::map<std::int32_t, std::string>(); };
    host.activateByBundleId = [](const std::string&) { return false; };
    host.codexAppWitnessVerdict = [](std::int32_t) { return CodexAppVerdict::undecided; };
    host.isCodexAppServerChild = [](std::int32_t pid) { return CodexAppServerChildren::contains(pid); };
    // These are copied out of the host because the lambda outlives this function: a reference to
    // the local `host` would dangle once it is returned.
    const auto runner = host.runner;
    const auto folders = host.toolFolders;
    const auto background = host.runInBackground;
    host.openDeepLink = [runner, folders, background](const std::string& url) {
        const auto colon = url.find(':');
        const auto mime = ToolLookup::findBinary("xdg-mime", {}, folders);
        const auto opener = ToolLookup::findBinary("xdg-open", {}, folders);
        if (colon == std::string::npos || !mime || !opener) return false;
        // For the url "app:open" the colon is at 3 and the query asks for "x-scheme-handler/app".
        // This runs on the caller's thread, hence the short limit of 2 seconds.
        const auto handler = ProcessRunner::run(
            *runner, *mime, {"query", "default", "x-scheme-handler/" + url.substr(0, colon)}, std::nullopt, 2);
        // A run that succeeds but prints nothing beyond white space also means that no handler is
        // set.
        if (!handler || Text::trimmed(*handler).empty()) return false;
        // The task owns copies of all it uses, since it may run after this call has returned. Its
        // result is dropped: true means the link was handed over, not that it opened.
        background([runner, opener = *opener, url] { ProcessRunner::run(*runner, opener, {url}, std::nullopt, 10); });
        return true;
    };
    // `launchCenter` is the one field not assigned above, so it stays null here.
    return host;
}

} // namespace torvel
