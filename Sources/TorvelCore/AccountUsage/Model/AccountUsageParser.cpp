/*
 * Reads usage and identity out of JSON in two stages: the functions that take bytes parse them and
 * insist on an object, then hand it to the object functions, which also serve a caller that has
 * already parsed the document. Numbers go through UsageNumbers and ISO texts through isoDate, so
 * an unusable value becomes an absent window, and a reading survives as long as one window does.
 * The label functions at the end map stored plan codes to display names. Nothing here keeps state
 * between calls.
 */
#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"

#include "TorvelCore/AccountUsage/Model/UsageNumbers.h"
#include "TorvelCore/Support/InternetDateTime.h"
#include "TorvelCore/Text/Text.h"

#include <cmath>
#include <utility>
#include <vector>

namespace torvel::AccountUsageParser {

namespace {

// All or nothing: a missing, non-numeric or out-of-range field drops the whole window, so no
// RateWindow is built with a made-up reset time or length. The caller decides whether the other
// window is enough.
std::optional<RateWindow> parseWindow(const JSON* value) {
    if (!value || !value->is_object()) return std::nullopt;
    const auto used = JSONReading::number(*value, "usedPercentage");
    const auto resetsAt = JSONReading::number(*value, "resetsAt");
    const auto minutes = JSONReading::number(*value, "windowMinutes");
    if (!used || !resetsAt || !minutes) return std::nullopt;
    const auto roundedUsed = UsageNumbers::rounded(*used);
    const auto reset = UsageNumbers::instantFromSeconds(*resetsAt);
    const auto roundedMinutes = UsageNumbers::rounded(*minutes);
    if (!roundedUsed || !reset || !roundedMinutes) return std::nullopt;
    return RateWindow{*roundedUsed, *reset, *roundedMinutes};
}

// A window of Claude Code's cache, which stores no length of its own.
std::optional<RateWindow> cachedWindow(const JSON& utilization, std::string_view key, std::int64_t minutes) {
    const JSON* value = JSONReading::member(utilization, key);
    if (!value || !value->is_object()) return std::nullopt;
    const auto used = JSONReading::number(*value, "utilization");
    // Unlike the limits format, the reset time here is a date text, not a count of seconds, so it
    // goes through isoDate.
    const auto resetsAt = JSONReading::string(*value, "resets_at");
    if (!used || !resetsAt) return std::nullopt;
    const auto roundedUsed = UsageNumbers::rounded(*used);
    const auto reset = isoDate(*resetsAt);
    if (!roundedUsed || !reset) return std::nullopt;
    return RateWindow{*roundedUsed, *reset, minutes};
}

// The fraction cut or padded to exactly three digits, so the millisecond parser takes any length.
std::string withMillisecondFraction(std::string_view text) {
    // Only the text after the first dot is rebuilt. For example, "12:00:05.1234567Z" becomes
    // "12:00:05.123Z", and "12:00:05.5+02:00" becomes "12:00:05.500+02:00".
    const std::size_t stop = text.find('.');
    if (stop == std::string_view::npos) return std::string(text);
    const std::vector<std::string> rest = Text::graphemes(text.substr(stop + 1));
    std::size_t digits = 0;
    while (digits < rest.size() && Text::isNumericCharacter(rest[digits])) ++digits;
    std::string rebuilt(text.substr(0, stop + 1));
    // Missing digits are filled with zeros on the right, which keeps the value: ".5" and ".500"
    // are the same fraction.
    for (std::size_t index = 0; index < 3; ++index) rebuilt += index < digits ? rest[index] : "0";
    // Copying resumes after the last digit, not after the third, so surplus digits vanish while
    // the zone that follows is kept.
    for (std::size_t index = digits; index < rest.size(); ++index) rebuilt += rest[index];
    return rebuilt;
}

} // namespace

std::optional<LimitsReading> parseLimitsCache(const Bytes& bytes) {
    const auto json = JSONReading::parse(asStringView(bytes));
    if (!json || !json->is_object()) return std::nullopt;
    return parseLimitsObject(*json);
}

std::optional<LimitsReading> parseLimitsObject(const JSON& object) {
    const auto fetchedAtMs = JSONReading::number(object, "fetchedAtMs");
    if (!fetchedAtMs) return std::nullopt;
    const auto fetchedAt = UsageNumbers::instantFromMilliseconds(*fetchedAtMs);
    if (!fetchedAt) return std::nullopt;
    RateWindows windows{parseWindow(JSONReading::member(object, "fiveHour")),
                        parseWindow(JSONReading::member(object, "sevenDay"))};
    // A reading with no usable window is refused here, which keeps the promise of LimitsReading
    // that at least one is present.
    if (!windows.fiveHour && !windows.sevenDay) return std::nullopt;
    return LimitsReading{std::move(windows), *fetchedAt};
}

IdentityParse parseIdentity(const Bytes& bytes) {
    const auto json = JSONReading::parse(asStringView(bytes));
    if (!json || !json->is_object()) return {IdentityParse::Kind::corrupt, std::nullopt};
    return parseIdentityObject(*json);
}

IdentityParse parseIdentityObject(const JSON& object) {
    const JSON* account = JSONReading::member(object, "oauthAccount");
    // A missing or null account is the normal signed-out state and must be told apart from a
    // malformed one, which the next check reports as corrupt.
    if (!account || account->is_null()) return {IdentityParse::Kind::loggedOut, std::nullopt};
    if (!account->is_object()) return {IdentityParse::Kind::corrupt, std::nullopt};
    auto email = JSONReading::string(*account, "emailAddress");
    auto accountUuid = JSONReading::string(*account, "accountUuid");
    if (!email || !accountUuid) return {IdentityParse::Kind::corrupt, std::nullopt};
    // The tier and organisation type are passed on as they are, absent or not; only the e-mail and
    // uuid decide whether the identity is usable.
    return {IdentityParse::Kind::identity,
            AccountIdentity{std::move(*email), std::move(*accountUuid),
                            JSONReading::string(*account, "organizationRateLimitTier"),
                            JSONReading::string(*account, "organizationType")}};
}

std::optional<CachedUsage> parseCachedUsageObject(const JSON& object) {
    const JSON* cache = JSONReading::member(object, "cachedUsageUtilization");
    if (!cache || !cache->is_object()) return std::nullopt;
    std::optional<std::string> accountUuid = JSONReading::string(*cache, "accountUuid");
    // The uuid is what ties these figures to an account, so a cache that does not name one is
    // dropped even if its windows are good.
    if (!accountUuid || accountUuid->empty()) return std::nullopt;
    const auto fetchedAtMs = JSONReading::number(*cache, "fetchedAtMs");
    // Also false for NaN and the infinities.
    if (!fetchedAtMs || !(std::fabs(*fetchedAtMs) < 1e15)) return std::nullopt;
    const auto fetchedAt = UsageNumbers::instantFromMilliseconds(*fetchedAtMs);
    const JSON* utilization = JSONReading::member(*cache, "utilization");
    if (!fetchedAt || !utilization || !utilization->is_object()) return std::nullopt;
    // The lengths are supplied here in minutes: 5 hours is 300 and 7 days is 10080.
    RateWindows windows{cachedWindow(*utilization, "five_hour", 300), cachedWindow(*utilization, "seven_day", 10080)};
    if (!windows.fiveHour && !windows.sevenDay) return std::nullopt;
    return CachedUsage{std::move(windows), *fetchedAt, std::move(*accountUuid)};
}

std::optional<TimePoint> isoDate(std::string_view text) {
    const std::string rebuilt = withMillisecondFraction(text);
    // The fractional form is tried first; text without a dot comes through the rebuilding
    // unchanged and is left to the second attempt.
    if (auto date = InternetDateTime::parse(rebuilt, true)) return date;
    return InternetDateTime::parse(rebuilt, false);
}

std::optional<std::string> tierLabel(const std::optional<std::string>& tier,
                                     const std::optional<std::string>& organizationType) {
    // The tier is checked first because it is more precise: "default_claude_max_5x" gives "Max 5×"
    // whatever the organisation type says. An absent or unlisted tier falls through to the
    // organisation type, and if that is unlisted too there is no label.
    if (tier == "default_claude_max_20x") return "Max 20\u00D7";
    if (tier == "default_claude_max_5x") return "Max 5\u00D7";
    if (tier == "default_claude_pro") return "Pro";
    if (organizationType == "claude_team") return "Team";
    if (organizationType == "claude_enterprise") return "Enterprise";
    if (organizationType == "claude_max") return "Max";
    if (organizationType == "claude_pro") return "Pro";
    return std::nullopt;
}

std::optional<std::string> codexPlanLabel(const std::optional<std::string>& planType) {
    if (!planType) return std::nullopt;
    static constexpr std::pair<std::string_view, std::string_view> labels[] = {
        {"plus", "Plus"}, {"pro", "Pro"},   {"prolite", "Pro Lite"},   {"go", "Go"},
        {"free", "Free"}, {"team", "Team"}, {"business", "Business"}, {"enterprise", "Enterprise"},
    };
    for (const auto& [type, label] : labels) {
        // The match is exact and case-sensitive, so "prolite" becomes "Pro Lite" but "ProLite" is
        // returned unchanged below.
        if (*planType == type) return std::string(label);
    }
    return planType;
}

} // namespace torvel::AccountUsageParser
