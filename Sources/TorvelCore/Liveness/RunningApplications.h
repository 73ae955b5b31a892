#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace torvel {

// The desktop applications running now, by bundle id. Linux has no such index, so the answer is
// "unavailable", never an empty set: nothing may be concluded to have quit from it.
struct RunningApplications {
    std::optional<std::set<std::string>> bundleIds;  // none: unavailable

    static RunningApplications unavailable() { return {}; }
    static RunningApplications known(std::set<std::string> ids) { return {std::move(ids)}; }

    bool isKnown() const { return bundleIds.has_value(); }
    // Only a known set says an application runs or has quit.
    bool knownRunning(std::string_view bundleId) const { return bundleIds && bundleIds->contains(std::string(bundleId)); }
    bool knownNotRunning(std::string_view bundleId) const { return bundleIds && !bundleIds->contains(std::string(bundleId)); }

    bool operator==(const RunningApplications&) const = default;
};

} // namespace torvel
