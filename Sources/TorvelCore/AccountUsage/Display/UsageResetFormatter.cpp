#include "TorvelCore/AccountUsage/Display/UsageResetFormatter.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"

#include <unicode/dtptngen.h>
#include <unicode/fieldpos.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace torvel {

namespace {

// Year 1 and year 10000, in seconds since 1970.
constexpr double earliest = -62'135'596'800.0;
constexpr double pastLatest = 253'402'300'800.0;
// A miss finding this many formatters cached empties the cache before it adds one.
constexpr std::size_t cacheCapacity = 64;

bool inBounds(double seconds) { return std::isfinite(seconds) && seconds >= earliest && seconds < pastLatest; }

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The locale as the environment may spell it ("de_DE.UTF-8") without what ICU does not read.
icu::Locale icuLocale(std::string_view name) {
    if (const std::size_t end = name.find_first_of(".@"); end != std::string_view::npos) name = name.substr(0, end);
    return icu::Locale(std::string(name).c_str());
}

struct SharedKey {
    std::string templateText;
    std::string locale;              // as the context names it
    std::string localeIdentifier;    // as ICU reads it
    std::string timeZone;            // as the context names it; empty for the process's own zone
    std::string timeZoneIdentifier;  // the zone that name resolved to
    bool uses24HourClock = true;

    bool operator==(const SharedKey&) const = default;
};

struct SharedKeyHash {
    std::size_t operator()(const SharedKey& key) const {
        const std::hash<std::string> text;
        std::size_t seed = text(key.templateText);
        for (const std::string* part : {&key.locale, &key.localeIdentifier, &key.timeZone, &key.timeZoneIdentifier}) {
            seed ^= text(*part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        }
        return seed ^ static_cast<std::size_t>(key.uses24HourClock);
    }
};

using Formatter = std::shared_ptr<const icu::SimpleDateFormat>;

// Formatters are shared across threads and only ever asked for text; pattern generators are
// asked under the lock only.
struct SharedCache {
    std::mutex lock;
    std::unordered_map<SharedKey, Formatter, SharedKeyHash> shared;
    std::unordered_map<std::string, std::unique_ptr<icu::DateTimePatternGenerator>> generators;
    std::uint64_t made = 0;
};

SharedCache& sharedCache() {
    // Never destroyed: a thread may still format while the process exits.
    static SharedCache* const cache = new SharedCache;
    return *cache;
}

} // namespace

struct UsageResetFormatter::State {
    struct Slot {
        bool tried = false;
        Formatter formatter;  // null when ICU could not make it
    };

    icu::Locale locale;
    std::string localeIdentifier;
    std::unique_ptr<icu::TimeZone> zone;
    std::string zoneIdentifier;
    // Gregorian in the context's zone, proleptic back to year 1; null when ICU cannot make one.
    std::unique_ptr<icu::GregorianCalendar> calendar;
    std::string clockTemplate;
    Slot time, date, dateWithYear, full, zoneName;
};

UsageResetFormatter::UsageResetFormatter(UsageTimeContext context)
    : context_(std::move(context)), state(std::make_unique<State>()) {
    state->locale = icuLocale(context_.locale);
    state->localeIdentifier = state->locale.getName();
    state->zone.reset(context_.timeZone.empty()
                          ? icu::TimeZone::createDefault()
                          : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(context_.timeZone)));
    icu::UnicodeString id;
    state->zone->getID(id);
    state->zoneIdentifier = utf8(id);
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(*state->zone, state->locale, status);
    if (U_SUCCESS(status)) calendar->setGregorianChange(earliest * 1000.0, status);
    if (U_SUCCESS(status)) state->calendar = std::move(calendar);
    state->clockTemplate = context_.uses24HourClock ? "HHmm" : "hm";
}

UsageResetFormatter::~UsageResetFormatter() = default;

UsageResetFormatter::CacheStatistics UsageResetFormatter::cacheStatistics() {
    SharedCache& cache = sharedCache();
    const std::lock_guard guard(cache.lock);
    return {cache.shared.size(), cache.made};
}

namespace {

// The formatter of a template (a date field skeleton): the locale's own pattern for it, made once
// per template, locale, zone and clock while it stays cached.
Formatter makeFormatter(const std::string& templateText, const UsageTimeContext& context, const icu::Locale& locale,
                        const std::string& localeIdentifier, const icu::TimeZone& zone,
                        const std::string& zoneIdentifier, const icu::GregorianCalendar& calendar) {
    SharedKey key{templateText, context.locale, localeIdentifier, context.timeZone, zoneIdentifier,
                  context.uses24HourClock};
    SharedCache& cache = sharedCache();
    const std::lock_guard guard(cache.lock);
    if (const auto found = cache.shared.find(key); found != cache.shared.end()) return found->second;
    if (cache.shared.size() >= cacheCapacity) {
        cache.shared.clear();
        cache.generators.clear();
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator>& generator = cache.generators[localeIdentifier];
    if (!generator) generator.reset(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) {
        cache.generators.erase(localeIdentifier);
        return nullptr;
    }
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8(templateText), status);
    if (U_FAILURE(status)) return nullptr;
    auto formatter = std::make_shared<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status)) return nullptr;
    formatter->setCalendar(calendar);
    formatter->setTimeZone(zone);
    // One text made here, under the lock, builds what the formatter makes lazily before any
    // other thread shares it.
    icu::UnicodeString warmUp;
    formatter->format(0.0, warmUp);
    cache.shared.emplace(std::move(key), formatter);
    ++cache.made;
    return formatter;
}

// Era 0 stands for a day the calendar could not tell; no reset lies in it.
struct Day {
    std::int32_t era = 0, year = 0, dayOfYear = 0;
    bool operator==(const Day&) const = default;
};

Day dayOf(icu::GregorianCalendar& calendar, double seconds) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(seconds * 1000.0, status);
    const Day day{calendar.get(UCAL_ERA, status), calendar.get(UCAL_YEAR, status), calendar.get(UCAL_DAY_OF_YEAR, status)};
    return U_SUCCESS(status) ? day : Day{};
}

} // namespace

std::optional<UsageResetFormatter::Labels> UsageResetFormatter::labels(TimePoint reset, TimePoint now,
                                                                      const PanelStrings& strings) {
    const double resetSeconds = secondsSince1970(reset);
    if (!inBounds(resetSeconds) || !state->calendar) return std::nullopt;
    std::int32_t rawOffset = 0, dstOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    state->zone->getOffset(resetSeconds * 1000.0, false, rawOffset, dstOffset, status);
    if (U_FAILURE(status) || !inBounds(resetSeconds + (rawOffset + dstOffset) / 1000.0)) return std::nullopt;
    icu::GregorianCalendar& calendar = *state->calendar;

    State::Slot* visibleSlot = &state->dateWithYear;
    std::string visibleTemplate = "EEE d MMM y " + state->clockTemplate;
    bool today = false;
    const double nowSeconds = secondsSince1970(now);
    const Day nowDay = inBounds(nowSeconds) ? dayOf(calendar, nowSeconds) : Day{};
    const Day resetDay = dayOf(calendar, resetSeconds);
    if (resetDay.era != 1 || resetDay.year < 1 || resetDay.year > 9999) return std::nullopt;
    if (nowDay == resetDay) {
        visibleSlot = &state->time;
        visibleTemplate = state->clockTemplate;
        today = true;
    } else if (nowDay.era == resetDay.era && nowDay.year == resetDay.year) {
        visibleSlot = &state->date;
        visibleTemplate = "EEE d MMM " + state->clockTemplate;
    }

    // The calendar now stands at the reset, and every text below is written from it.
    const auto write = [&](State::Slot& slot, const std::string& templateText) -> std::string {
        if (!slot.tried) {
            slot.tried = true;
            slot.formatter = makeFormatter(templateText, context_, state->locale, state->localeIdentifier, *state->zone,
                                           state->zoneIdentifier, calendar);
        }
        if (!slot.formatter) return {};
        icu::UnicodeString text;
        icu::FieldPosition position;
        slot.formatter->format(calendar, text, position);
        return utf8(text);
    };
    Labels labels{write(*visibleSlot, visibleTemplate),
                  write(state->full, "EEEE d MMMM y " + state->clockTemplate + " zzzz")};
    if (labels.visible.empty() || labels.full.empty()) return std::nullopt;
    if (write(state->zoneName, "zzzz").empty()) labels.full += " " + state->zoneIdentifier;
    if (today) labels.visible = strings.usage(UsageCopyKey::um_today, {labels.visible});
    return labels;
}

} // namespace torvel
