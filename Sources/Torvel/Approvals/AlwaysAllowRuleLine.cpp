/*
 * Builds the optional rule sentence from localized text and joins it to the key's label, leaving
 * the label unchanged when there is no sentence.
 */
#include "Torvel/Approvals/AlwaysAllowRuleLine.h"

namespace torvel::AlwaysAllowRuleLine {

std::optional<std::string> line(bool alwaysOffered, const std::optional<std::string>& rule, const TextLookup& text) {
    if (!alwaysOffered || !rule) return std::nullopt;
    return L10n::format(text("codex_always_allow_rule"), {*rule});
}

std::string spokenKey(const std::string& label, const std::optional<std::string>& line) {
    return line ? label + ", " + *line : label;
}

} // namespace torvel::AlwaysAllowRuleLine
