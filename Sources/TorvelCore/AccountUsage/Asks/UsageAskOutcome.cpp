/*
 * Judges a finished Claude ask in two stages: first the result object in the child's output, then
 * the account file as read after the child ended. The output must show that the usage command ran
 * at no cost before the file is looked at, and the file must then hold a cache of its own account
 * fetched around the time of the ask. The resulting kind is reduced by `verdict` to what the ask
 * history needs.
 */
#include "TorvelCore/AccountUsage/Asks/UsageAskOutcome.h"

#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

#include <cmath>
#include <string>
#include <vector>

namespace torvel {

namespace {

using Kind = UsageAskOutcome::Kind;

// The whole output when it is one JSON object, else its last non-blank line when that is one.
// Claude Code may write log lines before its result; an earlier line is never taken.
std::optional<JSON> resultObject(const Bytes& output) {
    if (std::optional<JSON> whole = JSONReading::parse(asStringView(output)); whole && whole->is_object()) return whole;
    const std::u32string text = Text::scalars(asStringView(output));
    std::string last;
    std::size_t start = 0;
    // Runs one step past the end so that a last line without a newline is still taken; the size
    // check keeps `text[index]` from being read there.
    for (std::size_t index = 0; index <= text.size(); ++index) {
        if (index < text.size() && !Text::isNewline(text[index])) continue;
        std::string piece = Text::trimmedWhitespace(Text::utf8(std::u32string_view(text).substr(start, index - start)));
        if (!piece.empty()) last = std::move(piece);
        start = index + 1;
    }
    if (last.empty()) return std::nullopt;
    std::optional<JSON> line = JSONReading::parse(last);
    if (!line || !line->is_object()) return std::nullopt;
    return line;
}

// A finite number, or a boolean as 1 or 0.
std::optional<double> numberOf(const std::optional<JSON>& result, std::string_view key) {
    if (!result) return std::nullopt;
    const JSON* value = JSONReading::member(*result, key);
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>() ? 1.0 : 0.0;
    if (!value->is_number()) return std::nullopt;
    const double number = value->get<double>();
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

} // namespace

// `notUsage` is an ordinary retry here; holding back further Claude asks is left to
// `tripsCircuitBreaker`.
UsageAskPolicy::Verdict UsageAskOutcome::verdict() const {
    switch (kind) {
    case Kind::fresh: return UsageAskPolicy::Verdict::fresh;
    case Kind::cancelled: return UsageAskPolicy::Verdict::cancelled;
    case Kind::failed:
    case Kind::notWritten:
    case Kind::accountMismatch:
    case Kind::notUsage: break;
    }
    return UsageAskPolicy::Verdict::retry;
}

UsageAskOutcome UsageAskOutcome::judge(std::int32_t exitStatus, const Bytes& stdoutBytes,
                                       const std::optional<Bytes>& identityData, TimePoint askStart, TimePoint now) {
    const std::optional<JSON> result = resultObject(stdoutBytes);
    const std::optional<double> turns = numberOf(result, "num_turns");
    const std::optional<double> cost = numberOf(result, "total_cost_usd");
    // A run that spent turns or money was a model turn, whatever its exit status says.
    if ((turns && *turns > 0) || (cost && *cost > 0)) return of(Kind::notUsage);
    if (exitStatus != 0) return failedWith(Failure::exit);
    if (!result || result->empty()) return failedWith(Failure::malformed);
    const std::optional<double> isError = numberOf(result, "is_error");
    if (!isError) return failedWith(Failure::malformed);
    // A boolean `true` arrives as 1, so a flagged error ends as `exit` even when the process
    // exited with 0.
    if (*isError != 0) return failedWith(Failure::exit);
    if (JSONReading::string(*result, "local_command") != "usage") return of(Kind::notUsage);
    // Both figures must be present and zero: an absent optional also differs from 0.0, so a result
    // lacking `num_turns` ends here.
    if (turns != 0.0 || cost != 0.0) return of(Kind::notUsage);

    const std::optional<JSON> identityFile =
        identityData ? JSONReading::parse(asStringView(*identityData)) : std::nullopt;
    if (!identityFile || !identityFile->is_object()) return of(Kind::notWritten);
    const AccountUsageParser::IdentityParse identity = AccountUsageParser::parseIdentityObject(*identityFile);
    if (!identity.identity) return of(Kind::notWritten);
    const std::optional<AccountUsageParser::CachedUsage> cached = AccountUsageParser::parseCachedUsageObject(*identityFile);
    if (!cached) return of(Kind::notWritten);
    // Both uuids come from the same file, so a cache kept from an earlier login is told apart from
    // one of the current account.
    if (cached->accountUuid != identity.identity->accountUuid) return of(Kind::accountMismatch);
    // With an ask started at second 1000 and judged at 1030, fetch times from 940 to 1090 count as
    // written by this ask.
    const bool written = secondsBetween(askStart, cached->fetchedAt) >= -writeTolerance &&
                         secondsBetween(now, cached->fetchedAt) <= writeTolerance;
    return of(written ? Kind::fresh : Kind::notWritten);
}

} // namespace torvel
