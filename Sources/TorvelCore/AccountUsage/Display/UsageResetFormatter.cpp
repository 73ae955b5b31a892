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

// A cached formatter with a number of its own, which no later formatter takes, so texts it wrote
// are never mistaken for another's.
struct SharedFormatter {
    SharedFormatter(const icu::UnicodeString& pattern, const icu::Locale& locale, UErrorCode& status,
                    std::uint64_t number)
        : format(pattern, locale, status), number(number) {}

    icu::SimpleDateFormat format;
    std::uint64_t number;
};

using Formatter = std::shared_ptr<const SharedFormatter>;

// A text a formatter wrote for a moment. A panel rewords the same few resets at every redraw, and
// writing one costs ICU more than all the rest of a meter's wording.
struct TextKey {
    std::uint64_t formatter = 0;
    double milliseconds = 0;

    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& key) const {
        return std::hash<std::uint64_t>()(key.formatter) ^ (std::hash<double>()(key.milliseconds) << 1);
    }
};

constexpr std::size_t textCapacity = 256;

// What every formatter of one context starts from: its locale, its zone and a Gregorian calendar
// in that zone, proleptic back to year 1 (null when ICU cannot make one). Looking a zone up and
// building a calendar cost more than all of a meter's wording, so each context does it once.
struct ContextPrototype {
    icu::Locale locale;
    std::string localeIdentifier;
    std::unique_ptr<icu::TimeZone> zone;
    std::string zoneIdentifier;
    std::unique_ptr<icu::GregorianCalendar> calendar;
};

// Formatters and prototypes are shared across threads and only ever read; pattern generators
// are asked under the lock only.
struct SharedCache {
    std::mutex lock;
    std::unordered_map<SharedKey, Formatter, SharedKeyHash> shared;
    std::unordered_map<std::string, std::unique_ptr<icu::DateTimePatternGenerator>> generators;
    std::unordered_map<std::string, std::shared_ptr<const ContextPrototype>> prototypes;
    std::unordered_map<TextKey, std::string, TextKeyHash> texts;
    std::uint64_t made = 0;
};

SharedCache& sharedCache() {
    // Never destroyed: a thread may still format while the process exits.
    static SharedCache* const cache = new SharedCache;
    return *cache;
}

std::shared_ptr<const ContextPrototype> makePrototype(const UsageTimeContext& context) {
    auto prototype = std::make_shared<ContextPrototype>();
    prototype->locale = icuLocale(context.locale);
    prototype->localeIdentifier = prototype->locale.getName();
    prototype->zone.reset(context.timeZone.empty()
                              ? icu::TimeZone::createDefault()
                              : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(context.timeZone)));
    icu::UnicodeString id;
    prototype->zone->getID(id);
    prototype->zoneIdentifier = utf8(id);
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(*prototype->zone, prototype->locale, status);
    if (U_SUCCESS(status)) calendar->setGregorianChange(earliest * 1000.0, status);
    if (U_SUCCESS(status)) prototype->calendar = std::move(calendar);
    return prototype;
}

// The empty zone name stands for the process's own zone, which ICU reads once per process anyway.
std::shared_ptr<const ContextPrototype> prototypeOf(const UsageTimeContext& context) {
    std::string key = context.locale;
    key += '\0';
    key += context.timeZone;
    SharedCache& cache = sharedCache();
    const std::lock_guard guard(cache.lock);
    if (const auto found = cache.prototypes.find(key); found != cache.prototypes.end()) return found->second;
    if (cache.prototypes.size() >= cacheCapacity) cache.prototypes.clear();
    std::shared_ptr<const ContextPrototype> prototype = makePrototype(context);
    cache.prototypes.emplace(std::move(key), prototype);
    return prototype;
}

} // namespace

struct UsageResetFormatter::State {
    struct Slot {
        bool tried = false;
        Formatter formatter;  // null when ICU could not make it
    };

    std::shared_ptr<const ContextPrototype> prototype;
    // This instance's own copy of the prototype's calendar, which writing a reset moves.
    std::unique_ptr<icu::Calendar> calendar;
    std::string clockTemplate;
    Slot time, date, dateWithYear, full, zoneName;
    // Whether the zone has a long name, once asked.
    std::optional<bool> zoneHasLongName;
};

UsageResetFormatter::UsageResetFormatter(UsageTimeContext context)
    : context_(std::move(context)), state(std::make_unique<State>()) {
    state->prototype = prototypeOf(context_);
    if (state->prototype->calendar) state->calendar.reset(state->prototype->calendar->clone());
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
                        const std::string& zoneIdentifier, const icu::Calendar& calendar) {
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
    auto formatter = std::make_shared<SharedFormatter>(pattern, locale, status, cache.made + 1);
    if (U_FAILURE(status)) return nullptr;
    formatter->format.setCalendar(calendar);
    formatter->format.setTimeZone(zone);
    // One text made here, under the lock, builds what the formatter makes lazily before any
    // other thread shares it.
    icu::UnicodeString warmUp;
    formatter->format.format(0.0, warmUp);
    cache.shared.emplace(std::move(key), formatter);
    ++cache.made;
    return formatter;
}

// A local day of the proleptic Gregorian calendar, which is the calendar's own from year 1 on.
struct Day {
    std::int64_t number = 0;   // days since 1970-01-01
    std::int64_t year = 0;
    bool operator==(const Day&) const = default;
};

// The day of local seconds (seconds since 1970 with the zone's offset added).
Day dayOf(double localSeconds) {
    const std::int64_t days = static_cast<std::int64_t>(std::floor(localSeconds / 86'400.0));
    // Howard Hinnant's days-to-civil, reduced to the year.
    const std::int64_t shifted = days + 719'468;
    const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146'096) / 146'097;
    const std::int64_t dayOfEra = shifted - era * 146'097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    return {days, yearOfEra + era * 400 + (monthIndex >= 10 ? 1 : 0)};
}

// Seconds since 1970 with the zone's offset at that moment added; none when ICU cannot tell it.
std::optional<double> localSeconds(const icu::TimeZone& zone, double seconds) {
    std::int32_t rawOffset = 0, dstOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone.getOffset(seconds * 1000.0, false, rawOffset, dstOffset, status);
    if (U_FAILURE(status)) return std::nullopt;
    return seconds + (rawOffset + dstOffset) / 1000.0;
}

} // namespace

std::optional<UsageResetFormatter::Labels> UsageResetFormatter::labels(TimePoint reset, TimePoint now,
                                                                      const PanelStrings& strings) {
    const double resetSeconds = secondsSince1970(reset);
    if (!inBounds(resetSeconds) || !state->calendar) return std::nullopt;
    const ContextPrototype& prototype = *state->prototype;
    const std::optional<double> resetLocal = localSeconds(*prototype.zone, resetSeconds);
    // Within these bounds the local date lies in the years 1 to 9999 of the Christian era.
    if (!resetLocal || !inBounds(*resetLocal)) return std::nullopt;
    icu::Calendar& calendar = *state->calendar;
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(resetSeconds * 1000.0, status);
    if (U_FAILURE(status)) return std::nullopt;

    State::Slot* visibleSlot = &state->dateWithYear;
    std::string visibleTemplate = "EEE d MMM y " + state->clockTemplate;
    bool today = false;
    const double nowSeconds = secondsSince1970(now);
    const std::optional<double> nowLocal = inBounds(nowSeconds) ? localSeconds(*prototype.zone, nowSeconds) : std::nullopt;
    const Day resetDay = dayOf(*resetLocal);
    if (nowLocal && dayOf(*nowLocal) == resetDay) {
        visibleSlot = &state->time;
        visibleTemplate = state->clockTemplate;
        today = true;
    } else if (nowLocal && dayOf(*nowLocal).year == resetDay.year) {
        visibleSlot = &state->date;
        visibleTemplate = "EEE d MMM " + state->clockTemplate;
    }

    // The calendar now stands at the reset, and every text below is written from it.
    const auto write = [&](State::Slot& slot, const std::string& templateText) -> std::string {
        if (!slot.tried) {
            slot.tried = true;
            slot.formatter = makeFormatter(templateText, context_, prototype.locale, prototype.localeIdentifier,
                                           *prototype.zone, prototype.zoneIdentifier, calendar);
        }
        if (!slot.formatter) return {};
        const TextKey key{slot.formatter->number, resetSeconds * 1000.0};
        SharedCache& cache = sharedCache();
        {
            const std::lock_guard guard(cache.lock);
            if (const auto found = cache.texts.find(key); found != cache.texts.end()) return found->second;
        }
        icu::UnicodeString text;
        icu::FieldPosition position;
        slot.formatter->format.format(calendar, text, position);
        std::string written = utf8(text);
        const std::lock_guard guard(cache.lock);
        if (cache.texts.size() >= textCapacity) cache.texts.clear();
        cache.texts.emplace(key, written);
        return written;
    };
    Labels labels{write(*visibleSlot, visibleTemplate),
                  write(state->full, "EEEE d MMMM y " + state->clockTemplate + " zzzz")};
    if (labels.visible.empty() || labels.full.empty()) return std::nullopt;
    if (!state->zoneHasLongName) state->zoneHasLongName = !write(state->zoneName, "zzzz").empty();
    if (!*state->zoneHasLongName) labels.full += " " + prototype.zoneIdentifier;
    if (today) labels.visible = strings.usage(UsageCopyKey::um_today, {labels.visible});
    return labels;
}

} // namespace torvel
