#include "Torvel/Done/CardEngagement.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

CardEngagement CardEngagement::standIn() {
    CardEngagement engagement;
    engagement.openCardMenuIds = [] { return std::set<std::string>(); };
    engagement.engagementChanged = [](const std::set<std::string>&, const std::set<std::string>&) {
        logStandInOnce("card engagement");
    };
    return engagement;
}

} // namespace torvel
