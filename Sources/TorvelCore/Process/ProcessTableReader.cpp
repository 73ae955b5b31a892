/*
 * Builds tables of process queries out of callables: one kind reads through a shared
 * ProcessReader, the other puts a memo in front of an existing table. The memo's callables share
 * one state object and one lock, which live as long as any of those callables. An answer is fixed
 * at its first asking, failed reads included, so a later scan needs a new memo to see changes.
 */
#include "TorvelCore/Process/ProcessTableReader.h"

#include "TorvelCore/Process/ScriptInterpreter.h"

#include <map>
#include <memory>
#include <mutex>

namespace torvel {
namespace {

// The lock is held while the base is asked, so two askers of one scan never ask twice.
struct OneScanProcessMemo {
    // Not recursive: a base that called back into the same memo would deadlock.
    std::mutex lock;
    ProcessTableReader base;
    // Absent means not asked yet; an empty list is a remembered answer.
    std::optional<std::vector<std::int32_t>> pids;
    std::map<std::int32_t, std::optional<std::string>> paths;
    std::map<std::int32_t, std::optional<std::vector<std::string>>> arguments;
    std::map<std::int32_t, std::optional<std::int32_t>> parents;
    std::map<std::int32_t, std::optional<std::string>> scripts;
};

// One question of the memo: the base's answer for the pid, asked the first time only.
template <typename Answer, typename Ask>
std::function<Answer(std::int32_t)> askedOnce(const std::shared_ptr<OneScanProcessMemo>& memo,
                                              std::map<std::int32_t, Answer> OneScanProcessMemo::*answers, Ask ask) {
    return [memo, answers, ask](std::int32_t pid) {
        const std::lock_guard<std::mutex> guard(memo->lock);
        std::map<std::int32_t, Answer>& known = (*memo).*answers;
        const auto found = known.find(pid);
        if (found != known.end()) return found->second;
        // A failed read is stored too: if pid 42 gives none at first, later calls return none
        // without asking the base. If the ask throws, nothing is stored and the next call asks
        // again.
        return known.emplace(pid, ask(memo->base, pid)).first->second;
    };
}

} // namespace

ProcessTableReader ProcessTableReader::over(ProcessReader reader) {
    const auto shared = std::make_shared<const ProcessReader>(std::move(reader));
    ProcessTableReader table;
    table.allPids = [shared] { return shared->allPIDs(); };
    table.executablePath = [shared](std::int32_t pid) { return shared->executablePath(pid); };
    table.arguments = [shared](std::int32_t pid) { return shared->arguments(pid); };
    table.parentPid = [shared](std::int32_t pid) -> std::optional<std::int32_t> {
        const std::optional<std::int32_t> parent = shared->parentPID(pid);
        // Parent 0 is no process, so pid 1, whose parent is 0, has none here.
        if (!parent || *parent == 0) return std::nullopt;
        return parent;
    };
    table.scriptPath = [shared](std::int32_t pid) -> std::optional<std::string> {
        const std::optional<std::string> executable = shared->executablePath(pid);
        const std::optional<std::vector<std::string>> arguments = executable ? shared->arguments(pid) : std::nullopt;
        if (!arguments) return std::nullopt;
        // The folder is passed as a callable, so it is read only if the resolver asks for it.
        return ScriptInterpreter::resolvedScript(*executable, *arguments, [&] { return shared->workingDirectory(pid); });
    };
    return table;
}

ProcessTableReader ProcessTableReader::system() { return over(ProcessReader()); }

ProcessTableReader ProcessTableReader::readingEachProcessOnce() const {
    auto memo = std::make_shared<OneScanProcessMemo>();
    // A copy, so the memo does not depend on this table staying alive.
    memo->base = *this;
    ProcessTableReader once;
    once.allPids = [memo] {
        const std::lock_guard<std::mutex> guard(memo->lock);
        if (!memo->pids) memo->pids = memo->base.allPids();
        return *memo->pids;
    };
    once.executablePath = askedOnce(memo, &OneScanProcessMemo::paths,
                                    [](const ProcessTableReader& base, std::int32_t pid) { return base.executablePath(pid); });
    once.arguments = askedOnce(memo, &OneScanProcessMemo::arguments,
                               [](const ProcessTableReader& base, std::int32_t pid) { return base.arguments(pid); });
    once.parentPid = askedOnce(memo, &OneScanProcessMemo::parents,
                               [](const ProcessTableReader& base, std::int32_t pid) { return base.parentPid(pid); });
    // The base finds the script by its own reads, neither using nor filling the paths and
    // arguments remembered here.
    once.scriptPath = askedOnce(memo, &OneScanProcessMemo::scripts,
                                [](const ProcessTableReader& base, std::int32_t pid) { return base.scriptPath(pid); });
    return once;
}

} // namespace torvel
