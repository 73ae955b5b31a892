#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"

#include "TorvelCore/AccountUsage/Model/UsageNumbers.h"

namespace torvel::AccountUsageParser {

namespace {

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

} // namespace

std::optional<LimitsReading> parseLimitsObject(const JSON& object) {
    const auto fetchedAtMs = JSONReading::number(object, "fetchedAtMs");
    if (!fetchedAtMs) return std::nullopt;
    const auto fetchedAt = UsageNumbers::instantFromMilliseconds(*fetchedAtMs);
    if (!fetchedAt) return std::nullopt;
    RateWindows windows{parseWindow(JSONReading::member(object, "fiveHour")),
                        parseWindow(JSONReading::member(object, "sevenDay"))};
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
    if (!account || account->is_null()) return {IdentityParse::Kind::loggedOut, std::nullopt};
    if (!account->is_object()) return {IdentityParse::Kind::corrupt, std::nullopt};
    auto email = JSONReading::string(*account, "emailAddress");
    auto accountUuid = JSONReading::string(*account, "accountUuid");
    if (!email || !accountUuid) return {IdentityParse::Kind::corrupt, std::nullopt};
    return {IdentityParse::Kind::identity,
            AccountIdentity{std::move(*email), std::move(*accountUuid),
                            JSONReading::string(*account, "organizationRateLimitTier"),
                            JSONReading::string(*account, "organizationType")}};
}

} // namespace torvel::AccountUsageParser
