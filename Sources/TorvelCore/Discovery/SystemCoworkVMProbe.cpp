/*
 * Answers whether the Cowork VM is running by narrowing from cheap checks to costly ones. The disk
 * image must exist, then a snapshot of processes is filtered by executable path, and only the
 * remaining ones have their open files inspected. The snapshot is a replaceable function, so the
 * process list can come from elsewhere than the process reader.
 */
#include "TorvelCore/Discovery/SystemCoworkVMProbe.h"

#include "TorvelCore/Discovery/CoworkVMPaths.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"

#include <filesystem>
#include <system_error>

namespace torvel {

namespace {

std::string fileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

SystemCoworkVMProbe::SystemCoworkVMProbe(const std::string& configHome, ProcessReader processes)
    : rootfsPath(CoworkVMPaths::rootfsPath(configHome)), processes(std::move(processes)) {
    // The parameter was moved from above, so the member is read here. The lambda holds its own
    // copy of the reader and not `this`, so it stays valid when the probe is copied or moved.
    processSnapshot = [reader = this->processes] { return processSnapshotOf(reader, vmHostCommPrefix); };
}

SystemCoworkVMProbe::SystemCoworkVMProbe(std::string rootfsPath, ProcessSnapshot processSnapshot, ProcessReader processes)
    : rootfsPath(std::move(rootfsPath)), processSnapshot(std::move(processSnapshot)), processes(std::move(processes)) {}

std::vector<SystemCoworkVMProbe::ProcessEntry> SystemCoworkVMProbe::processSnapshotOf(const ProcessReader& processes,
                                                                                       std::string_view prefix) {
    std::vector<ProcessEntry> entries;
    for (std::int32_t pid : processes.allPIDs()) {
        const std::optional<std::string> path = processes.executablePath(pid);
        if (!path) continue;
        if (fileName(*path).starts_with(prefix)) entries.push_back({pid, *path});
    }
    return entries;
}

std::optional<CoworkVMPresence> SystemCoworkVMProbe::currentPresence() const {
    std::error_code error;
    // With the error code passed, a failed lookup yields false and does not throw, so it counts as
    // no image.
    if (!std::filesystem::exists(rootfsPath, error)) return std::nullopt;
    for (const ProcessEntry& entry : processSnapshot()) {
        const std::string& path = entry.executablePath;
        if (path.find(CoworkVMPaths::vmHostExecutableFragment) == std::string::npos ||
            !path.ends_with(CoworkVMPaths::vmHostExecutableName)) {
            continue;
        }
        if (!holdsCoworkRootfs(entry.pid)) continue;
        // The first holder found settles the answer; an unreadable modification date becomes the
        // current time.
        return CoworkVMPresence{SessionFileSearch::modificationDate(rootfsPath).value_or(WallClock::now())};
    }
    return std::nullopt;
}

bool SystemCoworkVMProbe::holdsCoworkRootfs(std::int32_t pid) const {
    return CoworkVMPaths::indicatesCoworkVM(processes.openFilePaths(pid));
}

} // namespace torvel
