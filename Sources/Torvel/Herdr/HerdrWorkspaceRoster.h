#pragma once

#include "TorvelCore/Jump/HerdrWorkspaceCensus.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The labels of herdr's workspaces per source scope, from its "workspace.list" answers: project
// affinity and the placement of cards read them. Main thread.
class HerdrWorkspaceRoster {
public:
    static constexpr const char* localScope = "herdr:local";

    explicit HerdrWorkspaceRoster(double ttl = 60, std::function<TimePoint()> now = [] {
        return WallClock::now();
    });

    // A complete census replaces its scope's labels; an incomplete one only adds and overwrites.
    void ingest(const HerdrWorkspaceCensus& census);
    std::vector<std::string> knownLabels() const;
    // The one local workspace whose stripped label is `label`; none when none or several are.
    std::optional<std::string> workspaceID(const std::string& forLabel) const;
    // The local label of a workspace; none for an empty id or an empty label.
    std::optional<std::string> localLabel(const std::string& ofWorkspaceID) const;

    double ttl;
    std::function<TimePoint()> now;
    std::map<std::string, std::map<std::string, std::string>> labelsByScope;
    std::optional<TimePoint> loadedAt;
    std::optional<HerdrWorkspaceCensus> lastCensus;
    std::uint64_t revision = 0;
};

} // namespace torvel
