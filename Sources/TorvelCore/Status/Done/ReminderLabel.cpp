/*
 * Turns reminder times into localized text through ICU. Every formatted label takes the same path:
 * a field skeleton becomes a pattern for the locale, and a date format applies it with a Gregorian
 * calendar set to the context's zone. The day comparisons in clock and the day steps in dayChoices
 * build their calendars the same way, so a label's day and its time agree on the zone. ICU
 * failures surface as empty text or as no value.
 */
#include "TorvelCore/Status/Done/ReminderLabel.h"

#include "TorvelCore/Panel/PanelFormat.h"
#include "TorvelCore/Status/Done/ReminderTime.h"

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <chrono>
#include <memory>
#include <optional>

namespace torvel::ReminderLabel {

namespace {

// ICU dates count milliseconds since the epoch; any finer part of the time point is dropped.
UDate icuDate(TimePoint date) {
    return static_cast<UDate>(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

// An empty zone name selects the default zone. A name ICU does not know gives its unknown zone,
// which behaves like GMT, so that case still yields a calendar.
std::unique_ptr<icu::GregorianCalendar> calendar(const UsageTimeContext& context, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::TimeZone> zone(
        context.timeZone.empty() ? icu::TimeZone::createDefault()
                                 : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(context.timeZone)));
    auto out = std::make_unique<icu::GregorianCalendar>(*zone, locale, status);
    if (U_FAILURE(status)) return nullptr;
    return out;
}

std::string formatted(TimePoint date, const UsageTimeContext& context, const char16_t* skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(context.locale.c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) return {};
    // The skeleton only names the wanted fields; the locale decides their order and separators.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status)) return {};
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    auto days = calendar(context, locale);
    if (!days) return {};
    // The format takes ownership of the calendar, hence the release. The calendar also carries the
    // context's zone, without which the text would show the default zone's time.
    format.adoptCalendar(days.release());
    icu::UnicodeString text;
    format.format(icuDate(date), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The day number of a moment in the context's zone.
std::optional<std::int32_t> julianDay(TimePoint date, const UsageTimeContext& context) {
    auto days = calendar(context, icu::Locale(context.locale.c_str()));
    if (!days) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    days->setTime(icuDate(date), status);
    // Julian day numbers run on across month and year ends, so 1 January is exactly one more than
    // 31 December and clock can test for tomorrow with a plain +1.
    const std::int32_t day = days->get(UCAL_JULIAN_DAY, status);
    if (U_FAILURE(status)) return std::nullopt;
    return day;
}

// Noon on `now`'s day in the context's zone, `days` later; none when the calendar cannot say.
std::optional<UDate> noonAfter(TimePoint now, int days, const UsageTimeContext& context) {
    auto calendarDays = calendar(context, icu::Locale(context.locale.c_str()));
    if (!calendarDays) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendarDays->setTime(icuDate(now), status);
    // The time is set to noon before the days are added, so an hour skipped or repeated near
    // midnight cannot push the result onto a neighbouring date.
    calendarDays->set(UCAL_HOUR_OF_DAY, 12);
    calendarDays->set(UCAL_MINUTE, 0);
    calendarDays->set(UCAL_SECOND, 0);
    calendarDays->set(UCAL_MILLISECOND, 0);
    calendarDays->add(UCAL_DATE, days, status);
    const UDate noon = calendarDays->getTime(status);
    // ICU calls do nothing once the status holds a failure, so this one check covers setTime, add
    // and getTime.
    if (U_FAILURE(status)) return std::nullopt;
    return noon;
}

} // namespace

std::string time(TimePoint date, const UsageTimeContext& context) {
    return formatted(date, context, context.uses24HourClock ? u"HHmm" : u"hm");
}

std::string clock(TimePoint date, TimePoint now, const UsageTimeContext& context, std::string_view tomorrow) {
    const std::optional<std::int32_t> day = julianDay(date, context);
    const std::optional<std::int32_t> today = julianDay(now, context);
    if (day && today && *day == *today) return time(date, context);
    if (day && today && *day == *today + 1) return PanelFormat::format(tomorrow, {time(date, context)});
    // Reached for days past tomorrow, for days before today, and when either day number could not
    // be found.
    return formatted(date, context, context.uses24HourClock ? u"EEEHHmm" : u"EEEhm");
}

std::vector<std::string> dayChoices(TimePoint now, const UsageTimeContext& context, const std::string& today,
                                    const std::string& tomorrow, bool spoken) {
    std::vector<std::string> labels{today, tomorrow};
    for (int offset = 2; offset <= ReminderTime::furthestDayOffset; ++offset) {
        const std::optional<UDate> day = noonAfter(now, offset, context);
        if (!day) {
            // A label is added even on failure so that a position in the list stays equal to its
            // day offset.
            labels.push_back(today);
            continue;
        }
        const TimePoint date{std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double, std::milli>(*day))};
        labels.push_back(formatted(date, context, spoken ? u"EEEEdMMMM" : u"EEEd"));
    }
    return labels;
}

} // namespace torvel::ReminderLabel
