/*
 * Decides whether a session's account is certain enough to be shown, and cuts its e-mail address
 * down to a short tag. The hint and the confirmed account are worked out first, because the check
 * of what may be shown takes both as inputs. Addresses are trimmed and lowercased before they are
 * compared, so letter case does not separate two accounts. Nothing is kept between calls.
 */
#include "TorvelCore/AccountUsage/Accounts/AccountTag.h"

#include "TorvelCore/AccountUsage/Model/UsageNumbers.h"
#include "TorvelCore/Text/Text.h"

#include <cmath>

namespace torvel {

std::string AccountTagWords::line() const {
    if (domain && !domain->empty()) return local + " \u00B7 " + *domain;
    return local;
}

namespace AccountTag {

namespace {

std::string normalized(const std::string& email) { return Text::lowercased(Text::trimmed(email)); }

} // namespace

std::optional<AccountTagIdentity> shownAccount(const std::optional<SessionAccountObservation>& first,
                                     const std::optional<SessionAccountObservation>& latest, bool signedOut,
                                     const std::optional<std::string>& herdrHint,
                                     const std::optional<std::string>& currentStore,
                                     const std::optional<std::string>& confirmedAccount) {
    if (!first || !latest || signedOut) return std::nullopt;
    // An empty `confirmedAccount` is unequal to every id, so a session that moved from account A
    // to B shows nothing until B itself is confirmed.
    if (first->accountUuid != latest->accountUuid && confirmedAccount != latest->accountUuid) return std::nullopt;
    if (currentStore && latest->store != *currentStore) return std::nullopt;
    if (!latest->email || latest->email->empty()) return std::nullopt;
    // Only the observed address is normalised here; the hint must already have that form, as
    // `herdrHint` returns it.
    if (herdrHint && normalized(*latest->email) != *herdrHint) return std::nullopt;
    return AccountTagIdentity{*latest->email, latest->accountUuid};
}

std::optional<std::string> confirmedAccount(const std::string& latest,
                                            const std::optional<AccountUsageReader::SessionWeek>& week,
                                            std::optional<TimePoint> weekUnderFirst) {
    if (!week || week->account != latest) return std::nullopt;
    if (weekUnderFirst) {
        constexpr double weekSeconds = 604'800;
        const double apart = secondsBetween(week->resetsAt, *weekUnderFirst);
        const std::optional<std::int64_t> weeks = UsageNumbers::rounded(apart / weekSeconds);
        // At 1,209,630 seconds apart the nearest count is 2 weeks with 30 seconds over, so the
        // week proves nothing. A count of 0 catches equal reset times; a negative count, where
        // this week ends later than the first account's, confirms the account.
        if (weeks && *weeks >= 0 && std::abs(apart - static_cast<double>(*weeks) * weekSeconds) < 60) {
            return std::nullopt;
        }
    }
    return latest;
}

std::optional<std::string> herdrHint(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string hint = normalized(*text);
    // The `@` test has to come first: it stops an empty hint before `front` and `back`, which need
    // a non-empty string.
    if (hint.find('@') == std::string::npos || hint.find(' ') != std::string::npos || hint.front() == '@' ||
        hint.back() == '@') {
        return std::nullopt;
    }
    return hint;
}

std::string localPart(const std::string& of) { return of.substr(0, of.find('@')); }

std::optional<std::string> domainStem(const std::string& of) {
    const std::size_t at = of.find('@');
    if (at == std::string::npos || at + 1 == of.size()) return std::nullopt;
    std::vector<std::string> pieces = Text::split(std::string_view(of).substr(at + 1), '.', true);
    if (pieces.size() < 2) return of.substr(at + 1);
    pieces.pop_back();
    return Text::join(pieces, ".");
}

AccountTagWords words(const std::string& email, const std::vector<std::string>& among) {
    const std::string address = normalized(email);
    AccountTagWords out{localPart(address), std::nullopt};
    for (const std::string& other : among) {
        const std::string entry = normalized(other);
        if (entry == address) continue;
        if (localPart(entry) == out.local) {
            // The stem is that of the shown address, not of the one it collides with, and a single
            // collision settles it.
            out.domain = domainStem(address);
            break;
        }
    }
    return out;
}

} // namespace AccountTag

} // namespace torvel
