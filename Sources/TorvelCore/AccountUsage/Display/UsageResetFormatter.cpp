#include "TorvelCore/AccountUsage/Display/UsageResetFormatter.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace torvel {

namespace {

// Year 1 and year 10000, in seconds since 1970.
constexpr double earliest = -62'135'596'800.0;
constexpr double pastLatest = 253'402'300'800.0;

bool inBounds(double seconds) { return std::isfinite(seconds) && seconds >= earliest && seconds < pastLatest; }

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

class Writer {
public:
    explicit Writer(const UsageTimeContext& context) {
        std::string name = context.locale;
        if (const std::size_t end = name.find_first_of(".@"); end != std::string::npos) name.resize(end);
        locale = icu::Locale(name.c_str());
        zone.reset(context.timeZone.empty() ? icu::TimeZone::createDefault()
                                            : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(context.timeZone)));
        UErrorCode status = U_ZERO_ERROR;
        calendar = std::make_unique<icu::GregorianCalendar>(*zone, locale, status);
        if (U_SUCCESS(status)) calendar->setGregorianChange(earliest * 1000.0, status);
        generator.reset(icu::DateTimePatternGenerator::createInstance(locale, status));
        usable = U_SUCCESS(status) && generator;
        clock = context.uses24HourClock ? "HHmm" : "hm";
    }

    bool isUsable() const { return usable; }
    const icu::TimeZone& timeZone() const { return *zone; }
    icu::GregorianCalendar& gregorian() const { return *calendar; }
    const std::string& timeSkeleton() const { return clock; }

    // The locale's own pattern for the skeleton, not the skeleton as a fixed pattern.
    std::string write(const std::string& skeleton, double seconds) const {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
        if (U_FAILURE(status)) return {};
        icu::SimpleDateFormat format(pattern, locale, status);
        if (U_FAILURE(status)) return {};
        format.setCalendar(*calendar);
        format.setTimeZone(*zone);
        icu::UnicodeString text;
        format.format(seconds * 1000.0, text);
        return utf8(text);
    }

private:
    icu::Locale locale;
    std::unique_ptr<icu::TimeZone> zone;
    std::unique_ptr<icu::GregorianCalendar> calendar;
    std::unique_ptr<icu::DateTimePatternGenerator> generator;
    std::string clock;
    bool usable = false;
};

struct Day {
    std::int32_t era = 0, year = 0, dayOfYear = 0;
    bool operator==(const Day&) const = default;
};

std::optional<Day> dayOf(icu::GregorianCalendar& calendar, double seconds) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(seconds * 1000.0, status);
    Day day{calendar.get(UCAL_ERA, status), calendar.get(UCAL_YEAR, status), calendar.get(UCAL_DAY_OF_YEAR, status)};
    if (U_FAILURE(status)) return std::nullopt;
    return day;
}

} // namespace

std::optional<UsageResetFormatter::Labels> UsageResetFormatter::labels(TimePoint reset, TimePoint now,
                                                                      const PanelStrings& strings) const {
    const double resetSeconds = secondsSince1970(reset);
    if (!inBounds(resetSeconds)) return std::nullopt;
    const Writer writer(context);
    if (!writer.isUsable()) return std::nullopt;
    std::int32_t rawOffset = 0, dstOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    writer.timeZone().getOffset(resetSeconds * 1000.0, false, rawOffset, dstOffset, status);
    if (U_FAILURE(status) || !inBounds(resetSeconds + (rawOffset + dstOffset) / 1000.0)) return std::nullopt;
    const std::optional<Day> resetDay = dayOf(writer.gregorian(), resetSeconds);
    if (!resetDay || resetDay->era != 1 || resetDay->year < 1 || resetDay->year > 9999) return std::nullopt;

    const std::string& clock = writer.timeSkeleton();
    std::string visibleSkeleton = "EEEdMMMy" + clock;
    bool today = false;
    const double nowSeconds = secondsSince1970(now);
    if (inBounds(nowSeconds)) {
        if (const std::optional<Day> nowDay = dayOf(writer.gregorian(), nowSeconds)) {
            if (*nowDay == *resetDay) {
                visibleSkeleton = clock;
                today = true;
            } else if (nowDay->era == resetDay->era && nowDay->year == resetDay->year) {
                visibleSkeleton = "EEEdMMM" + clock;
            }
        }
    }
    Labels labels{writer.write(visibleSkeleton, resetSeconds), writer.write("EEEEdMMMMy" + clock + "zzzz", resetSeconds)};
    if (labels.visible.empty() || labels.full.empty()) return std::nullopt;
    if (writer.write("zzzz", resetSeconds).empty()) {
        icu::UnicodeString id;
        writer.timeZone().getID(id);
        labels.full += " " + utf8(id);
    }
    if (today) labels.visible = strings.usage(UsageCopyKey::um_today, {labels.visible});
    return labels;
}

} // namespace torvel
