#include "TorvelCore/Process/ProcessTableReader.h"

#include <map>
#include <memory>
#include <mutex>

namespace torvel {
namespace {

// The lock is held while the base is asked, so two askers of one scan never ask twice.
struct OneScanProcessMemo {
    std::mutex lock;
    ProcessTableReader base;
    std::optional<std::vector<std::int32_t>> pids;
    std::map<std::int32_t, std::optional<std::string>> paths;
    std::map<std::int32_t, std::optional<std::vector<std::string>>> arguments;
};

} // namespace

ProcessTableReader ProcessTableReader::over(ProcessReader reader) {
    const auto shared = std::make_shared<const ProcessReader>(std::move(reader));
    ProcessTableReader table;
    table.allPids = [shared] { return shared->allPIDs(); };
    table.executablePath = [shared](std::int32_t pid) { return shared->executablePath(pid); };
    table.arguments = [shared](std::int32_t pid) { return shared->arguments(pid); };
    return table;
}

ProcessTableReader ProcessTableReader::system() { return over(ProcessReader()); }

ProcessTableReader ProcessTableReader::readingEachProcessOnce() const {
    auto memo = std::make_shared<OneScanProcessMemo>();
    memo->base = *this;
    ProcessTableReader once;
    once.allPids = [memo] {
        const std::lock_guard<std::mutex> guard(memo->lock);
        if (!memo->pids) memo->pids = memo->base.allPids();
        return *memo->pids;
    };
    once.executablePath = [memo](std::int32_t pid) {
        const std::lock_guard<std::mutex> guard(memo->lock);
        const auto known = memo->paths.find(pid);
        if (known != memo->paths.end()) return known->second;
        return memo->paths.emplace(pid, memo->base.executablePath(pid)).first->second;
    };
    once.arguments = [memo](std::int32_t pid) {
        const std::lock_guard<std::mutex> guard(memo->lock);
        const auto known = memo->arguments.find(pid);
        if (known != memo->arguments.end()) return known->second;
        return memo->arguments.emplace(pid, memo->base.arguments(pid)).first->second;
    };
    return once;
}

} // namespace torvel
