#include "TorvelCore/Discovery/CoworkVMPaths.h"

#include <algorithm>

namespace torvel::CoworkVMPaths {

std::string rootfsPath(const std::string& configHome) { return configHome + "/Claude/" + std::string(rootfsSuffix); }

bool indicatesCoworkVM(const std::vector<std::string>& paths) {
    return std::ranges::any_of(paths, [](const std::string& path) { return path.ends_with(rootfsSuffix); });
}

} // namespace torvel::CoworkVMPaths
