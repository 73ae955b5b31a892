#include "Torvel/Usage/UsagePanelFeed.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

UsagePanelFeed::UsagePanelFeed(QObject* parent) : QObject(parent) {}

UsagePanelFeed& UsagePanelFeed::shared() {
    static auto* feed = [] {
        logStandInOnce("usage readings of the island");
        return new UsagePanelFeed;
    }();
    return *feed;
}

void UsagePanelFeed::setReadings(Readings readings) {
    if (readings == current) return;
    current = std::move(readings);
    Q_EMIT changed();
}

} // namespace torvel
