/*
 * Turns one environment's state into the text beside its name: account and Codex states collect
 * parts that `joined` strings together, while the others give a fixed wording or the dash.
 */
#include "TorvelCore/UsagePicker/UsageEnvironmentsSection.h"

#include <vector>

namespace torvel::UsageEnvironmentsSection {

namespace {

constexpr std::string_view separator = " · ";
constexpr std::string_view nothingToSay = "—";

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        // The separator waits until there is text, so an empty first part leaves none dangling; an
        // empty later part still gets one.
        if (!text.empty()) text.append(separator);
        text.append(part);
    }
    return text;
}

std::string filling(std::string format, std::string_view argument) {
    // The positional form is tried first, and only one placeholder is replaced: "Same as %@" with
    // "work" gives "Same as work". A format without a placeholder comes back unchanged and the
    // argument is dropped.
    for (std::string_view placeholder : {"%1$@", "%@"}) {
        if (const std::size_t at = format.find(placeholder); at != std::string::npos) {
            return format.replace(at, placeholder.size(), argument);
        }
    }
    return format;
}

} // namespace

std::string value(const EnvironmentAccounts::Line& line, const UsageSection::Localized& localized) {
    using Kind = EnvironmentAccounts::State::Kind;
    const EnvironmentAccounts::State& state = line.state;
    switch (state.kind) {
    case Kind::account: {
        std::vector<std::string> parts{state.words.line()};
        if (state.plan) parts.push_back(*state.plan);
        return joined(parts);
    }
    case Kind::codex: {
        std::vector<std::string> parts;
        if (state.plan) parts.push_back(*state.plan);
        if (state.sameAs) parts.push_back(filling(localized("usage_env_same_account"), *state.sameAs));
        return parts.empty() ? std::string(nothingToSay) : joined(parts);
    }
    case Kind::signedOut: return localized("usage_signed_out");
    case Kind::notLoggedIn: return localized("usage_env_not_logged_in");
    case Kind::unknown: return std::string(nothingToSay);
    }
    return std::string(nothingToSay);
}

} // namespace torvel::UsageEnvironmentsSection
