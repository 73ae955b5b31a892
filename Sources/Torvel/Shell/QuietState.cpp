/*
 * Works out which reasons for quiet hold now from the settings, the clock and the host facts, and
 * signals only real changes. Everything runs through recompute, which reads the facts, publishes
 * the Focus readability and sharing app, then the set of reasons, and finally adjusts the timer.
 * Once started, that timer calls recompute again for as long as a quiet switch is on. The rules
 * for hours, Focus data and sharing apps are static functions that depend only on their arguments
 * and, for hours, the local time zone.
 */
#include "Torvel/Shell/QuietState.h"

#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/JSON.h"

#include <QTimer>

#include <ctime>
#include <map>

namespace torvel {
namespace {

constexpr std::string_view quietHoursEnabledKey = "quietHoursEnabled";
constexpr std::string_view quietHoursStartKey = "quietHoursStart";
constexpr std::string_view quietHoursEndKey = "quietHoursEnd";
constexpr std::string_view quietWhileFocusKey = "quietWhileFocus";
constexpr std::string_view quietWhileScreenSharedKey = "quietWhileScreenShared";

// Minutes after midnight: 1320 is 22 × 60, so 22:00, and 480 is 8 × 60, so 08:00. The default
// window therefore crosses midnight.
constexpr std::int64_t defaultStartMinutes = 1320;
constexpr std::int64_t defaultEndMinutes = 480;
constexpr std::int64_t newestFocusVersion = 8;

const std::map<std::string, std::string, std::less<>>& sharingApps() {
    static const std::map<std::string, std::string, std::less<>> apps{
        {"com.apple.screencaptureui", "Screen Recording"},
        {"us.zoom.xos", "Zoom"},
        {"com.microsoft.teams", "Microsoft Teams"},
        {"com.microsoft.teams2", "Microsoft Teams"},
        {"com.cisco.webexmeetingsapp", "Webex"},
        {"com.obsproject.obs-studio", "OBS"},
        {"com.loom.desktop", "Loom"},
    };
    return apps;
}

// Accepts a whole number or a double, whose fraction is cut off, so 90.7 becomes 90. A missing
// value or one of another type gives the fallback.
std::int64_t storedMinutes(const UserDefaults& defaults, std::string_view key, std::int64_t fallback) {
    const auto value = defaults.objectForKey(key);
    if (!value) return fallback;
    if (const auto* integer = value->as<std::int64_t>()) return *integer;
    if (const auto* number = value->as<double>()) return static_cast<std::int64_t>(*number);
    return fallback;
}

// Gives 0 to 1439, so 22:30 becomes 22 × 60 + 30 = 1350. If the local time cannot be worked out,
// the result is 0, the same as midnight.
int localMinuteOfDay(TimePoint now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    return local.tm_hour * 60 + local.tm_min;
}

// An empty array passes; callers that need an entry must check for that themselves.
bool isArrayOfObjects(const JSON& value) {
    if (!value.is_array()) return false;
    for (const JSON& element : value) {
        if (!element.is_object()) return false;
    }
    return true;
}

bool anySwitchOn(const UserDefaults& defaults) {
    return defaults.boolForKey(quietHoursEnabledKey) || defaults.boolForKey(quietWhileFocusKey) ||
           defaults.boolForKey(quietWhileScreenSharedKey);
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

std::string_view QuietState::rawValue(Reason reason) {
    switch (reason) {
    case Reason::hours: return "hours";
    case Reason::focus: return "focus";
    case Reason::screenShared: return "screenShared";
    }
    return "hours";
}

// Searches allReasons through rawValue, so the two directions cannot disagree. The match is exact,
// case included.
std::optional<QuietState::Reason> QuietState::reasonFromRaw(std::string_view raw) {
    for (Reason reason : allReasons) {
        if (rawValue(reason) == raw) return reason;
    }
    return std::nullopt;
}

QuietState::QuietState(HostFacts facts, QObject* parent) : QObject(parent), facts(std::move(facts)) {}

QuietState::~QuietState() = default;

QuietState& QuietState::shared() {
    // Never destroyed: it outlives every view and the sound player that read it.
    static QuietState* const instance = new QuietState(HostFacts::production());
    return *instance;
}

void QuietState::start() {
    if (started) return;
    // Must be set before recompute, because updateSampling returns early while it is false and no
    // timer would be made.
    started = true;
    recompute();
}

void QuietState::recompute() {
    const auto defaults = SettingsStore::defaults();
    std::set<Reason> reasons;

    if (hoursActive(*defaults, facts.clock())) reasons.insert(Reason::hours);

    // With this switch off the file is not read and the last published readability stays as it
    // was, whereas the sharing app's name is cleared when its own switch is off.
    if (defaults->boolForKey(quietWhileFocusKey)) {
        const FocusReading focus = readFocus();
        publishFocusReadable(focus.readable);
        if (focus.active) reasons.insert(Reason::focus);
    }

    if (defaults->boolForKey(quietWhileScreenSharedKey)) {
        auto name = matchSharingApp(facts.runningIdentifiers());
        // Taken before the move on the next line, after which the name can no longer be relied on.
        const bool found = name.has_value();
        publishSharingAppName(std::move(name));
        if (found) reasons.insert(Reason::screenShared);
    } else {
        publishSharingAppName(std::nullopt);
    }

    if (reasons != currentReasons) {
        // The new set is stored before the signal, so a directly connected slot already reads the
        // new reasons.
        currentReasons = std::move(reasons);
        Q_EMIT reasonsChanged();
    }
    updateSampling(*defaults);
}

void QuietState::probeFocusReadability() {
    publishFocusReadable(readFocus().readable);
}

QStringList QuietState::reasonNames() const {
    QStringList names;
    for (Reason reason : currentReasons) names.append(text(std::string(rawValue(reason))));
    return names;
}

QString QuietState::sharingAppNameText() const {
    return sharingApp ? text(*sharingApp) : QString();
}

bool QuietState::isSampling() const {
    return timer && timer->isActive();
}

bool QuietState::hoursActive(const UserDefaults& defaults, TimePoint now) {
    if (!defaults.boolForKey(quietHoursEnabledKey)) return false;
    const std::int64_t minute = localMinuteOfDay(now);
    const std::int64_t start = storedMinutes(defaults, quietHoursStartKey, defaultStartMinutes);
    const std::int64_t end = storedMinutes(defaults, quietHoursEndKey, defaultEndMinutes);
    if (start == end) return false;
    // The start minute is inside the window and the end minute is outside. A window of 540 to 1020
    // needs both tests to hold. One of 1320 to 480 wraps past midnight, so either is enough: 1350
    // and 479 are quiet, 480 is not.
    if (start < end) return start <= minute && minute < end;
    return minute >= start || minute < end;
}

// Both flags stay false when the data has an unexpected shape. A missing header or version is
// accepted, while version 9 is turned down. One record with a non-empty list of assertions makes
// Focus active; records without such a list are passed over, and if none has one the result is
// readable but inactive.
QuietState::FocusReading QuietState::parseFocus(const Bytes& data) {
    const auto parsed = JSONReading::parse(asStringView(data));
    if (!parsed || !parsed->is_object()) return {};
    if (const JSON* header = JSONReading::member(*parsed, "header"); header && header->is_object()) {
        if (const auto version = JSONReading::integer(*header, "version"); version && *version > newestFocusVersion)
            return {};
    }
    const JSON* records = JSONReading::member(*parsed, "data");
    if (!records || !isArrayOfObjects(*records)) return {};
    for (const JSON& record : *records) {
        const JSON* assertions = JSONReading::member(record, "storeAssertionRecords");
        if (assertions && isArrayOfObjects(*assertions) && !assertions->empty()) return {true, true};
    }
    return {false, true};
}

// The set iterates in sorted order, so the answer is stable when several apps run:
// "com.obsproject.obs-studio" comes before "us.zoom.xos" and gives "OBS".
std::optional<std::string> QuietState::matchSharingApp(const std::set<std::string>& among) {
    for (const std::string& identifier : among) {
        if (const auto app = sharingApps().find(identifier); app != sharingApps().end()) return app->second;
    }
    return std::nullopt;
}

QuietState::FocusReading QuietState::readFocus() const {
    const auto data = facts.readFocusFile();
    if (!data) return {};
    return parseFocus(*data);
}

void QuietState::publishFocusReadable(bool readable) {
    if (readable == focusIsReadable) return;
    focusIsReadable = readable;
    Q_EMIT focusReadableChanged();
}

void QuietState::publishSharingAppName(std::optional<std::string> name) {
    if (name == sharingApp) return;
    sharingApp = std::move(name);
    Q_EMIT sharingAppNameChanged();
}

void QuietState::updateSampling(const UserDefaults& defaults) {
    if (!started) return;
    if (anySwitchOn(defaults)) {
        // A running timer is left alone, so a recompute between ticks does not push the next tick
        // back.
        if (isSampling()) return;
        if (!timer) {
            timer = new QTimer(this);
            timer->setInterval(samplingIntervalMilliseconds);
            // A coarse timer drifts by at most 5 %, 250 ms here: within the half second sampling allows.
            timer->setTimerType(Qt::CoarseTimer);
            QPointer<QuietState> weakSelf(this);
            connect(timer, &QTimer::timeout, this, [weakSelf] {
                if (weakSelf) weakSelf->recompute();
            });
        }
        timer->start();
    } else if (timer) {
        timer->stop();
        // This can run inside the timer's own timeout signal, where deleting it directly would
        // destroy the sender mid-call. Clearing the pointer at once lets a later switch-on make a
        // fresh timer.
        timer->deleteLater();
        timer = nullptr;
    }
}

} // namespace torvel
