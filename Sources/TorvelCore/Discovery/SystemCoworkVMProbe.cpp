#include "TorvelCore/Discovery/SystemCoworkVMProbe.h"

#include "TorvelCore/Transcripts/SessionFileSearch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace torvel {

SystemCoworkVMProbe::SystemCoworkVMProbe(const std::string& configHome, ProcessReader processes)
    : image(rootfsImagePath(configHome)), processes(std::move(processes)) {}

std::string SystemCoworkVMProbe::rootfsImagePath(const std::string& configHome) {
    return configHome + "/Claude/vm_bundles/claudevm.bundle/rootfs.img";
}

std::optional<CoworkVMPresence> SystemCoworkVMProbe::currentPresence() const {
    std::error_code error;
    if (!std::filesystem::exists(image, error)) return std::nullopt;
    const std::string canonical = std::filesystem::weakly_canonical(image, error).string();
    bool held = false;
    for (std::int32_t pid : processes.allPIDs()) {
        const std::vector<std::string> open = processes.openFilePaths(pid);
        if (std::find_if(open.begin(), open.end(), [&](const std::string& path) {
                return path == image || path == canonical;
            }) != open.end()) {
            held = true;
            break;
        }
    }
    if (!held) return std::nullopt;
    return CoworkVMPresence{SessionFileSearch::modificationDate(image).value_or(WallClock::now())};
}

} // namespace torvel
