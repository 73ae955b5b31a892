#pragma once

#include "TorvelCore/Support/Time.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace torvel {

// When each Codex home was last seen in a running Codex's environment, so a home stays known for a
// while after its Codex quit. Any thread.
class CodexHomesMemo {
public:
    void note(const std::vector<std::string>& homes, TimePoint at);
    // The homes seen no more than `within` seconds before `at`, sorted; older sightings are dropped.
    std::vector<std::string> homes(TimePoint at, double within);

private:
    std::mutex lock;
    std::map<std::string, TimePoint> seen;
};

} // namespace torvel
