/*
 * Gathers the locale, zone and clock style for writing times. The locale comes from the panel's
 * wording, the zone from ICU's default, and the clock from the hour patterns ICU gives for the
 * environment's locale and the wording's. The `live` overloads all end in the one taking a locale
 * name; the environment is read through a passed-in lookup, which the shortest overload fills with
 * `getenv`.
 */
#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <memory>

namespace torvel {

namespace {

// Cuts the encoding and modifier off: "de_DE.UTF-8@euro" becomes "de_DE".
std::string icuLocaleName(std::string_view posixLocale) {
    std::string_view name = posixLocale;
    if (const std::size_t end = name.find_first_of(".@"); end != std::string_view::npos) name = name.substr(0, end);
    return std::string(name);
}

} // namespace

bool UsageTimeContext::localeUses24HourClock(std::string_view posixLocale) {
    const std::string name = icuLocaleName(posixLocale);
    // An environment with no locale set arrives here as an empty name. Its answer of 24 hours then
    // decides the clock by itself, because `live` joins the two answers with "or".
    if (name.empty() || name == "C" || name == "POSIX") return true;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(name.c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) return true;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"j"), status);
    if (U_FAILURE(status) || pattern.isEmpty()) return true;
    return pattern.indexOf(u'H') >= 0 || pattern.indexOf(u'k') >= 0;
}

UsageTimeContext UsageTimeContext::live(const PanelStrings& strings, const EnvironmentLookup& variable) {
    return live(strings.meterDateLocale(), variable);
}

UsageTimeContext UsageTimeContext::live(const std::string& wordingLocale, const EnvironmentLookup& variable) {
    UsageTimeContext context;
    context.locale = wordingLocale;
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    // Without a zone the name stays empty, which stands for the process's own zone.
    if (zone) {
        icu::UnicodeString id;
        zone->getID(id);
        id.toUTF8String(context.timeZone);
    }
    std::string system;
    for (const std::string_view name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const std::optional<std::string> value = variable(name);
        // A variable set to empty text is passed over like an unset one, so LANG can still decide
        // when LC_ALL is empty.
        if (value && !value->empty()) {
            system = *value;
            break;
        }
    }
    // A 12-hour clock only where both the system's locale and the wording's language write one, so
    // a German panel on an English system never reads "9:35 PM".
    context.uses24HourClock = localeUses24HourClock(system) || localeUses24HourClock(context.locale);
    return context;
}

UsageTimeContext UsageTimeContext::live(const PanelStrings& strings) {
    return live(strings, [](std::string_view name) -> std::optional<std::string> {
        // A string view need not end in a null character, which `getenv` relies on, hence the
        // copy.
        const char* value = std::getenv(std::string(name).c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

} // namespace torvel
