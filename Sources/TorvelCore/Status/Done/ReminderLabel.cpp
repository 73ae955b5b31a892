#include "TorvelCore/Status/Done/ReminderLabel.h"

#include "TorvelCore/Panel/PanelFormat.h"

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

UDate icuDate(TimePoint date) {
    return static_cast<UDate>(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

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
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status)) return {};
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    auto days = calendar(context, locale);
    if (!days) return {};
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
    const std::int32_t day = days->get(UCAL_JULIAN_DAY, status);
    if (U_FAILURE(status)) return std::nullopt;
    return day;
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
    return formatted(date, context, context.uses24HourClock ? u"EEEHHmm" : u"EEEhm");
}

} // namespace torvel::ReminderLabel
