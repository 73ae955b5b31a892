/*
 * Goes through the process table and sorts the Codex thread ids it finds by the kind of process
 * behind them. A managed daemon contributes only the writer locks among its open files, while
 * another Codex process contributes those locks and the thread its arguments resume. A path that
 * yields no thread id is skipped, and the sets merge repeats.
 */
#include "TorvelCore/Codex/CodexLiveThreadEvidence.h"

#include "TorvelCore/Codex/CodexAppServerChildren.h"
#include "TorvelCore/Codex/CodexArgv.h"
#include "TorvelCore/Codex/CodexHookProvenance.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Support/PathString.h"

namespace torvel {

namespace {

void addWriterLocks(const std::vector<std::string>& paths, std::set<std::string>& into) {
    for (const std::string& path : paths) {
        if (std::optional<std::string> thread = CodexTerminalRule::writerLockThreadId(path)) into.insert(std::move(*thread));
    }
}

} // namespace

CodexLiveThreadEvidence CodexLiveThreadEvidence::read(const ProcessTableReader& table, const OpenFilePaths& openFilePaths) {
    CodexLiveThreadEvidence evidence;
    for (const std::int32_t pid : table.allPids()) {
        if (CodexAppServerChildren::contains(pid)) continue;
        const std::optional<std::string> executable = table.executablePath(pid);
        // Tested before the arguments are asked for, so a packaged daemon counts even when its
        // arguments cannot be read. The second daemon test below needs both path and arguments.
        if (executable && CodexHookProvenance::isManagedDaemonPackage(*executable)) {
            addWriterLocks(openFilePaths(pid), evidence.daemonHeld);
            continue;
        }
        const std::optional<std::vector<std::string>> arguments = table.arguments(pid);
        if (!arguments || !CodexArgv::isCodexProcess(*arguments)) continue;
        if (executable && PathString::lastPathComponent(*executable) == "codex" && CodexArgv::isManagedDaemon(*arguments)) {
            addWriterLocks(openFilePaths(pid), evidence.daemonHeld);
            continue;
        }
        if (std::optional<std::string> thread = CodexArgv::resumedThreadId(*arguments)) {
            evidence.resumed.insert(std::move(*thread));
        }
        addWriterLocks(openFilePaths(pid), evidence.ownHeld);
    }
    return evidence;
}

} // namespace torvel
