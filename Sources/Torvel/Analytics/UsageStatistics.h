#pragma once

#include "Torvel/Analytics/UsageStatisticsTransport.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/UsageStatistics/UsagePing.h"
#include "TorvelCore/UsageStatistics/UsageStatisticsFacts.h"
#include "TorvelCore/UsageStatistics/UsageStatisticsOrigin.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The anonymous usage ping: one a minute after launch and at most one a day, behind the user's
// switch. A build sends only when its builder gave it a statistics service; such a build sends
// and writes nothing until the usage disclosure was seen. Switching off cancels what is pending
// and erases the install id and the bookkeeping. Main thread only.
class UsageStatistics : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool buildAllowsSending READ buildAllowsSending CONSTANT)

public:
    static constexpr std::string_view switchKey = "shareUsageStatistics";
    static constexpr std::string_view idKey = "usageStatisticsID";
    static constexpr std::string_view announcedKey = "usageStatisticsAnnounced";
    static constexpr std::string_view lastPingKey = "usageStatisticsLastPing";
    static constexpr std::string_view originKey = "usageStatisticsOrigin";
    static constexpr std::string_view sessionSeenKey = "usageSessionSeen";
    static constexpr std::string_view disclosureRequiredKey = "usageDisclosureRequired";
    static constexpr std::string_view disclosureSeenKey = "usageDisclosureSeen";
    static constexpr std::string_view countsDisclosureRequiredKey = "usageCountsDisclosureRequired";
    static constexpr std::string_view countsDisclosureSeenKey = "usageCountsDisclosureSeen";
    static constexpr double sharedLaunchDelay = 60;

    UsageStatistics(std::function<std::shared_ptr<UserDefaults>()> defaults,
                    std::shared_ptr<UsageStatisticsTransport> transport, std::function<UsageStatisticsFacts()> facts,
                    bool buildAllowsSending, double launchDelay,
                    std::function<TimePoint()> clock = [] { return WallClock::now(); }, QObject* parent = nullptr);

    // Over the settings file, this build's statistics service if it has one, and the running system.
    static UsageStatistics& shared();

    // The one rule of the switch: the stored Boolean, else on.
    bool isEnabled() const;
    // Stores the switch even where the build cannot send.
    void setEnabled(bool enabled);
    bool buildAllowsSending() const { return allowsSending; }
    bool countsInitialized() const { return countsAreInitialized; }
    std::shared_ptr<UserDefaults> defaults() const { return defaultsNow(); }

    // At launch, in this order: the two requirements, the session mark, the origin, then `start`.
    void recordCountsDisclosureRequirement(const std::string& runningVersion);
    void recordDisclosureRequirement();
    // The mark that the app has seen an agent session, set once counts are allowed; the store
    // applies it at every refresh.
    void recordSessionSeen(std::int64_t totalSessionCount);
    void recordOrigin();
    // Schedules the launch ping, once per process.
    void start();
    // The hook-repair timer's daily check.
    void sendIfDue();
    // Builds and posts one ping; false when nothing was sent (and nothing written).
    bool send(UsagePing::Event event);
    bool isDue(TimePoint now) const;
    std::optional<UsageStatisticsOrigin> storedOrigin() const;

    bool hasStarted() const { return started; }
    bool hasPendingLaunchPing() const { return launchTask && launchTask->isActive(); }

Q_SIGNALS:
    void isEnabledChanged();

private:
    std::shared_ptr<UserDefaults> defaultsNow() const;
    std::string mintedID();
    void markAnnounced(const std::string& id);
    bool hasUsageBookkeeping() const;
    bool hasEarlierRun() const;

    std::function<std::shared_ptr<UserDefaults>()> defaultsSource;
    std::shared_ptr<UsageStatisticsTransport> transport;
    std::function<UsageStatisticsFacts()> facts;
    bool allowsSending = false;
    double launchDelay = sharedLaunchDelay;
    std::function<TimePoint()> clock;
    std::unique_ptr<QTimer> launchTask;
    UsageStatisticsTransport::Cancel inFlight;
    bool started = false;
    bool countsAreInitialized = false;
};

} // namespace torvel
