/*
 * Decides whether a usage ping may go out, builds it from stored keys and current facts, and notes
 * when the service has accepted it. The launch timer and the daily check both end in send, which
 * tests the build, the switch and the seen disclosure itself. The stored keys are the shared
 * state: the record methods and send write them, and switching off erases five of them. The
 * requirements and the origin must be recorded before the first send, because send stores an id
 * and a time that make a fresh install look like an earlier one.
 */
#include "Torvel/Analytics/UsageStatistics.h"

#include "Torvel/Analytics/HTTPUsageStatisticsTransport.h"
#include "Torvel/Analytics/UsageStatisticsEndpoint.h"
#include "Torvel/Shell/AppVersion.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/OSRelease.h"
#include "TorvelCore/Support/UUID.h"
#include "TorvelCore/UsageStatistics/UsagePingSchedule.h"
#include "TorvelCore/WhatsNew/MarketingVersion.h"
#include "TorvelCore/WhatsNew/PriorRunEvidence.h"
#include "TorvelCore/WhatsNew/WhatsNewMarkerStore.h"
#include "TorvelCore/Text/Text.h"

#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <array>
#include <utility>

namespace torvel {

namespace {

// The keys that go when the switch goes off; the disclosure keys stay.
constexpr std::array<std::string_view, 5> erasedKeys = {
    UsageStatistics::sessionSeenKey, UsageStatistics::idKey, UsageStatistics::announcedKey,
    UsageStatistics::lastPingKey, UsageStatistics::originKey};

// Any value under one of these shows the statistics ran here before.
constexpr std::array<std::string_view, 4> bookkeepingKeys = {
    UsageStatistics::switchKey, UsageStatistics::idKey, UsageStatistics::announcedKey, UsageStatistics::lastPingKey};

// The one status that marks an install as announced. After a 204, a 500 or no answer, the next
// ping still says isNew.
constexpr int httpOK = 200;

std::optional<std::string> nonEmpty(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return text.toStdString();
}

// Read anew for each ping, so a changed system locale shows in the next one. The C locale and an
// unspecified territory count as no language and no region.
UsageStatisticsFacts liveFacts() {
    const QLocale locale = QLocale::system();
    const std::optional<std::string> language =
        locale.language() == QLocale::C ? std::nullopt : nonEmpty(QLocale::languageToCode(locale.language()));
    const std::optional<std::string> region =
        locale.territory() == QLocale::AnyTerritory ? std::nullopt : nonEmpty(QLocale::territoryToCode(locale.territory()));
    return {AppVersion::current(), AppVersion::build(), OSRelease::current().identifier(),
            UsageStatisticsFacts::localeFrom(language, region)};
}

} // namespace

UsageStatistics::UsageStatistics(std::function<std::shared_ptr<UserDefaults>()> defaults,
                                 std::shared_ptr<UsageStatisticsTransport> transport,
                                 std::function<UsageStatisticsFacts()> facts, bool buildAllowsSending, double launchDelay,
                                 std::function<TimePoint()> clock, QObject* parent)
    : QObject(parent), defaultsSource(std::move(defaults)), transport(std::move(transport)), facts(std::move(facts)),
      allowsSending(buildAllowsSending), launchDelay(launchDelay), clock(std::move(clock)) {}

// Without a configured endpoint the transport gets an empty address, but allowsSending is false
// then, so send returns before it reaches the transport. The object is created once and kept until
// the process ends.
UsageStatistics& UsageStatistics::shared() {
    static auto* statistics = [] {
        const std::optional<QUrl> endpoint = UsageStatisticsEndpoint::configured();
        auto transport = std::make_shared<HTTPUsageStatisticsTransport>(endpoint.value_or(QUrl()));
        return new UsageStatistics(&SettingsStore::defaults, std::move(transport), &liveFacts, endpoint.has_value(),
                                   sharedLaunchDelay);
    }();
    return *statistics;
}

std::shared_ptr<UserDefaults> UsageStatistics::defaultsNow() const { return defaultsSource ? defaultsSource() : nullptr; }

// A missing store, a missing value and a value that is not a Boolean all read as on; only a stored
// false switches off.
bool UsageStatistics::isEnabled() const {
    const std::shared_ptr<UserDefaults> store = defaultsNow();
    const std::optional<UserDefaults::Value> stored = store ? store->objectForKey(switchKey) : std::nullopt;
    const bool* on = stored ? stored->as<bool>() : nullptr;
    return on ? *on : true;
}

// The signal goes out on every call that finds a store, even when the value stays the same;
// without a store nothing changes and nobody is told.
void UsageStatistics::setEnabled(bool enabled) {
    const std::shared_ptr<UserDefaults> store = defaultsNow();
    if (!store) return;
    store->set(enabled, switchKey);
    if (!enabled) {
        // started stays true, so switching on again does not bring the launch ping back in this
        // process; the daily check takes over.
        if (launchTask) launchTask->stop();
        launchTask.reset();
        // The request is cancelled before the keys go, so its answer cannot write the announced
        // mark afterwards. An older request that inFlight no longer holds may still answer;
        // markAnnounced turns it away by its id.
        if (inFlight) std::exchange(inFlight, nullptr)();
        for (const std::string_view key : erasedKeys) store->removeObject(key);
    }
    Q_EMIT isEnabledChanged();
}

bool UsageStatistics::hasEarlierRun() const {
    const std::shared_ptr<UserDefaults> store = defaultsNow();
    return store && (store->objectForKey(WhatsNewMarkerStore::key) || PriorRunEvidence::read(*store).hasRunBefore());
}

// Presence counts, not the value: a switch stored as false is as good a sign of an earlier run as
// an id.
bool UsageStatistics::hasUsageBookkeeping() const {
    const std::shared_ptr<UserDefaults> store = defaultsNow();
    if (!store) return false;
    for (const std::string_view key : bookkeepingKeys) {
        if (store->objectForKey(key)) return true;
    }
    return false;
}

void UsageStatistics::recordCountsDisclosureRequirement(const std::string& runningVersion) {
    if (!allowsSending) return;
    const std::optional<MarketingVersion> running = MarketingVersion::make(runningVersion);
    // Version 2.0 stops here and leaves countsAreInitialized false, so its pings carry no session
    // mark; 2.1 and later go on. A version that cannot be parsed stops here too.
    if (!running || *running < *MarketingVersion::make("2.1")) return;
    countsAreInitialized = true;
    const std::shared_ptr<UserDefaults> store = defaultsNow();
    // Decided once and then kept. The flag above is set before this return because it lives only
    // in memory and each launch has to set it again.
    if (!store || store->objectForKey(countsDisclosureRequiredKey)) return;
    store->set(hasEarlierRun() || hasUsageBookkeeping(), countsDisclosureRequiredKey);
}

void UsageStatistics::recordDisclosureRequirement() {
    if (!allowsSending) return;
    const std::shared_ptr<UserDefaults> store = defaultsNow();
    // Every install of a build that can send, a fresh one too, is told before anything goes out;
    // a "not required" kept from elsewhere does not count.
    if (!store || store->boolForKey(disclosureRequiredKey)) return;
    store->set(true, disclosureRequiredKey);
}

// Sets a mark that only switching off removes; the total itself is not stored.
// recordCountsDisclosureRequirement must have run in this process, or the call does nothing.
void UsageStatistics::recordSessionSeen(std::int64_t totalSessionCount) {
    if (!allowsSending || !isEnabled() || !countsAreInitialized || totalSessionCount <= 0) return;
    const std::shared_ptr<UserDefaults> store = defaultsNow();
    if (!store || store->boolForKey(sessionSeenKey)) return;
    store->set(true, sessionSeenKey);
}

std::optional<UsageStatisticsOrigin> UsageStatistics::storedOrigin() const {
    const std::shared_ptr<UserDefaults> store = defaultsNow();
    const std::optional<std::string> raw = store ? store->stringForKey(originKey) : std::nullopt;
    return raw ? fromRaw<UsageStatisticsOrigin>(*raw) : std::nullopt;
}

// Kept once written. With no sign of an earlier run the origin is new; after the switch went off
// and on, the stored switch itself is such a sign, so the next record says existing.
void UsageStatistics::recordOrigin() {
    if (!allowsSending || !isEnabled() || storedOrigin()) return;
    const std::shared_ptr<UserDefaults> store = defaultsNow();
    if (!store) return;
    const bool existing = hasEarlierRun() || hasUsageBookkeeping();
    store->set(rawValue(existing ? UsageStatisticsOrigin::existing : UsageStatisticsOrigin::new_), originKey);
}

// Needs a store, which send has checked before calling. The id is made on the first ping and
// reused until switching off erases it, after which the next ping gets a different one.
std::string UsageStatistics::mintedID() {
    const std::shared_ptr<UserDefaults> store = defaultsNow();
    if (std::optional<std::string> stored = store->stringForKey(idKey)) return *stored;
    const std::string id = Text::lowercased(UUID::random().uuidString());
    store->set(id, idKey);
    return id;
}

void UsageStatistics::markAnnounced(const std::string& id) {
    const std::shared_ptr<UserDefaults> store = defaultsNow();
    // Switched off and on meanwhile: the answer was for an id that is gone.
    if (store && store->stringForKey(idKey) == id) store->set(true, announcedKey);
}

// The time may be held as a floating-point or a whole number, so 1700000000 is read as
// 1700000000.0. A value of another type counts as no earlier ping.
bool UsageStatistics::isDue(TimePoint now) const {
    const std::shared_ptr<UserDefaults> store = defaultsNow();
    const std::optional<UserDefaults::Value> stored = store ? store->objectForKey(lastPingKey) : std::nullopt;
    std::optional<double> lastPing;
    if (stored) {
        if (const double* seconds = stored->as<double>()) lastPing = *seconds;
        else if (const std::int64_t* whole = stored->as<std::int64_t>()) lastPing = static_cast<double>(*whole);
    }
    return UsagePingSchedule::isDue(now, lastPing);
}

bool UsageStatistics::send(UsagePing::Event event) {
    const std::shared_ptr<UserDefaults> store = defaultsNow();
    if (!allowsSending || !isEnabled() || !store || !transport) return false;
    // Until the disclosure was seen a ping is not even counted.
    if (!store->boolForKey(disclosureSeenKey)) return false;

    // Stored before the request goes out, so a failed attempt is the day's ping too.
    store->set(secondsSince1970(clock()), lastPingKey);
    UsagePing ping;
    ping.id = mintedID();
    // Stays true over repeated pings until one of them is answered with 200, so a lost first ping
    // does not hide a new install.
    ping.isNew = !store->boolForKey(announcedKey);
    ping.origin = storedOrigin().value_or(UsageStatisticsOrigin::existing);
    const UsageStatisticsFacts current = facts ? facts() : UsageStatisticsFacts{};
    ping.version = current.version;
    ping.build = current.build;
    ping.os = current.os;
    ping.locale = current.locale;
    ping.event = event;
    // The session mark needs a version that counts and, where the counts disclosure is required,
    // that it was seen. Otherwise the field is left unset, which differs from sending false.
    const bool countsAllowed =
        countsAreInitialized && (!store->boolForKey(countsDisclosureRequiredKey) || store->boolForKey(countsDisclosureSeenKey));
    if (countsAllowed) ping.sessionSeen = store->boolForKey(sessionSeenKey);

    const std::optional<std::string> body = ping.encoded();
    // The time and the id are stored by now, so the result is true although no request goes out.
    if (!body) return true;
    QPointer<UsageStatistics> self(this);
    // An earlier request still out is left to finish on its own.
    inFlight = transport->post(*body, [self, id = ping.id, announces = ping.isNew](std::optional<int> status) {
        if (self && status == httpOK && announces) self->markAnnounced(id);
    });
    return true;
}

// The switch is not asked here but when the timer fires, so a user who switches off during the
// delay sends nothing.
void UsageStatistics::start() {
    if (!allowsSending || started) return;
    started = true;
    launchTask = std::make_unique<QTimer>();
    launchTask->setSingleShot(true);
    QObject::connect(launchTask.get(), &QTimer::timeout, this, [this] { send(UsagePing::Event::launch); });
    // Seconds become milliseconds, so 60 gives 60000; a negative delay counts as zero.
    launchTask->start(static_cast<int>(std::max(0.0, launchDelay) * 1000));
}

// A launch ping stores the same time that isDue reads, so the daily check counts from it as well.
void UsageStatistics::sendIfDue() {
    if (!allowsSending || !isEnabled()) return;
    if (isDue(clock())) send(UsagePing::Event::daily);
}

} // namespace torvel
