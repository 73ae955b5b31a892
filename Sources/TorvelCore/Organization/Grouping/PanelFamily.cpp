/*
 * Maps agent sources to families and converts between a source and the header of its family group.
 * The source travels inside the header as Base64, so `source` can recover it from the label alone,
 * and `seatName` builds a sort key on top of that.
 */
#include "TorvelCore/Organization/Grouping/PanelFamily.h"

#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Base64.h"
#include "TorvelCore/Text/Text.h"

#include <array>
#include <utility>

namespace torvel::PanelFamily {

namespace {

constexpr std::string_view familyMark = "family:";

// Left is the variant, right its family source. A source that is not listed forms a family of its
// own.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> toolVariants{{
    {"cursor-cli", "cursor"},
    {"qoder-cli", "qoder"},
    {"traecli", "trae"},
    {"traecn", "trae"},
    {"codybuddycn", "codebuddy"},
}};

} // namespace

std::string canonicalSource(std::string_view source) {
    if (source == "claude" || source == "claudechat" || source == "cowork") return "claude";
    for (const auto& [variant, family] : toolVariants) {
        if (variant == source) return std::string(family);
    }
    return std::string(source);
}

std::string bucket(std::string_view source) {
    return std::string(familyMark) + Base64::encoded(bytesOf(source));
}

std::string header(std::string_view source) {
    return std::string(PanelGrouping::noWorkspaceHeader) + std::string(PanelGrouping::headerSeparator) + bucket(source);
}

// Built on the first call and kept, so the returned reference stays valid.
const std::string& headerPrefix() {
    static const std::string prefix = header("");
    return prefix;
}

std::optional<std::string> source(std::string_view fromHeader) {
    const std::string& prefix = headerPrefix();
    if (!fromHeader.starts_with(prefix)) return std::nullopt;
    // A header with nothing after the prefix names no source and is rejected here.
    const auto bytes = Base64::decoded(fromHeader.substr(prefix.size()));
    if (!bytes || bytes->empty()) return std::nullopt;
    std::string text(asStringView(*bytes));
    if (!Text::isValidUTF8(text)) return std::nullopt;
    return text;
}

std::optional<std::string> seatName(std::string_view fromHeader) {
    const auto named = source(fromHeader);
    if (!named) return std::nullopt;
    if (*named == "claude") return "0";
    if (*named == "codex") return "1";
    std::string seat = "2" + Text::lowercased(SessionSnapshot::sourceDisplayLabel(*named));
    seat.push_back('\0');
    // The NUL ends the label below any printable character, so label "abc" sorts before "abc d".
    // The source behind it separates sources that share a label.
    return seat + *named;
}

} // namespace torvel::PanelFamily
