#include "TorvelCore/Process/CapturedEnvironment.h"

namespace torvel::CapturedEnvironment {

Environment filter(const Environment& environment) {
    Environment captured;
    for (std::string_view key : keys) {
        const auto found = environment.find(std::string(key));
        if (found != environment.end() && !found->second.empty()) captured.insert(*found);
    }
    return captured;
}

} // namespace torvel::CapturedEnvironment
