/*
 * Finds an error number in a script's error text and turns it into a jump failure. The overload
 * with an exit status asks `errorNumber` first: a number found there decides, even with status 0,
 * and the status counts only when there is none.
 */
#include "TorvelCore/Jump/AppleScriptError.h"

#include "TorvelCore/Text/Text.h"

#include <charconv>

namespace torvel::AppleScriptError {

namespace {

// Every character a minus or numeric, and the whole group one decimal integer.
std::optional<std::int64_t> groupNumber(std::string_view group) {
    if (group.empty()) return std::nullopt;
    for (const char32_t c : Text::scalars(group)) {
        if (c != U'-' && !Text::isNumeric(c)) return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(group.data(), group.data() + group.size(), value);
    // The number must fill the group: "1-2" passes the character check, but parsing stops after
    // the 1, so it is refused. Values beyond 64 bits fail too.
    if (error != std::errc() || end != group.data() + group.size()) return std::nullopt;
    return value;
}

} // namespace

std::optional<std::int64_t> errorNumber(std::string_view inStderr) {
    std::optional<std::int64_t> result;
    std::size_t position = 0;
    while (position < inStderr.size()) {
        const std::size_t open = inStderr.find('(', position);
        if (open == std::string_view::npos) break;
        const std::size_t close = inStderr.find(')', open + 1);
        if (close == std::string_view::npos) break;
        if (const std::optional<std::int64_t> number = groupNumber(inStderr.substr(open + 1, close - open - 1))) {
            // Later groups overwrite earlier ones: "(-1728) (-1743)" gives -1743. A malformed
            // group leaves the earlier result in place.
            result = number;
        }
        position = close + 1;
    }
    return result;
}

JumpFailure failure(std::int64_t forCode, const std::string& target) {
    // Only this code has a failure of its own; others, `noSuchObject` included, pass through as
    // numbers.
    if (forCode == notPermitted) return JumpFailure::automationDenied(target);
    return JumpFailure::terminalScriptingError(forCode);
}

std::optional<JumpFailure> failure(std::int32_t exitStatus, std::string_view stderrText, const std::string& target) {
    if (const std::optional<std::int64_t> number = errorNumber(stderrText)) return failure(*number, target);
    if (exitStatus == 0) return std::nullopt;
    // The script failed without naming a number, so 0 is reported.
    return JumpFailure::terminalScriptingError(0);
}

} // namespace torvel::AppleScriptError
