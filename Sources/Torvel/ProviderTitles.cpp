#include "ProviderTitles.h"

#include "StandInLog.h"

namespace torvel {

ProviderTitles ProviderTitles::standIn() {
    return ProviderTitles{[](const std::string&, const std::optional<std::string>&, bool) {
        logStandInOnce("provider titles");
    }};
}

} // namespace torvel
