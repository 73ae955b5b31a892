#include "Torvel/Persistence/ProviderTitles.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

ProviderTitles ProviderTitles::standIn() {
    return ProviderTitles{[](const std::string&, const std::optional<std::string>&, bool) {
        logStandInOnce("provider titles");
    }};
}

} // namespace torvel
