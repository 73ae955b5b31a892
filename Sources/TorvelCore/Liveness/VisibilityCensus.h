#pragma once

#include "TorvelCore/Liveness/VisibilityPlacement.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The visibility census: one compact JSON object, keys sorted, slashes escaped, recording where
// every card sits and why. Nothing reads it back; it is an outside record of the panel's choices.
namespace torvel::VisibilityCensus {

struct SweptEntry {
    std::string key;
    std::string sessionId;
    std::string source;
    std::int32_t pid = 0;
};

struct KnownNotShown {
    std::string id;
    std::string kind;  // "permission" or "question"
};

struct Input {
    std::map<std::string, SessionSnapshot> sessions;
    std::map<std::string, VisibilityPlacement> placements;
    std::vector<std::string> selectedTabs;  // raw values of the selected tabs but "all"
    std::vector<KnownNotShown> knownNotShown;
    bool claudeSignedOut = false;
    std::vector<SweptEntry> swept;  // ascending by key
    TimePoint writtenAt{};
    std::string build;
};

// Cards without a placement are left out. Text that is not valid UTF-8 (a folder name from
// outside, say) is written with replacement characters rather than failing the whole file.
std::string encode(const Input& input);

} // namespace torvel::VisibilityCensus
