#include "TorvelCore/Process/TTYCapturePolicy.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::TTYCapturePolicy {

std::optional<std::string> normalizedTTYPath(std::optional<std::string_view> raw) {
    if (!raw) return std::nullopt;
    std::string name = Text::trimmed(*raw);
    // ps and the process tables write "?" or "??" for a process without a terminal.
    if (name.empty() || name == "??" || name == "?") return std::nullopt;
    if (!name.starts_with("/dev/")) name = "/dev/" + name;
    // "/dev/tty" names whichever terminal the reader has, not the session's own.
    if (name == "/dev/tty") return std::nullopt;
    return name;
}

std::vector<std::int32_t> orderedCandidates(std::int32_t trackedPID, const std::vector<std::int32_t>& ancestry) {
    std::vector<std::int32_t> candidates;
    const auto consider = [&](std::int32_t pid) {
        if (pid > 0 && std::find(candidates.begin(), candidates.end(), pid) == candidates.end()) {
            candidates.push_back(pid);
        }
    };
    consider(trackedPID);
    for (std::int32_t pid : ancestry) consider(pid);
    return candidates;
}

} // namespace torvel::TTYCapturePolicy
