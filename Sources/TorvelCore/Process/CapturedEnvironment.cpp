#include "TorvelCore/Process/CapturedEnvironment.h"

namespace torvel::CapturedEnvironment {

Environment filter(const Environment& environment) {
    Environment captured;
    // One buffer for every key: most are too long for the short-string form.
    std::string name;
    for (std::string_view key : keys) {
        name.assign(key);
        const auto found = environment.find(name);
        if (found != environment.end() && !found->second.empty()) captured.insert(*found);
    }
    return captured;
}

} // namespace torvel::CapturedEnvironment
