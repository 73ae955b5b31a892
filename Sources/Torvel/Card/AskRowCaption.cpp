/*
 * Compares the trimmed workspace label with the trimmed title, ignoring case, so a session named
 * like its workspace is not said twice; spoken builds on sessionName and falls back to the
 * untrimmed title.
 */
#include "Torvel/Card/AskRowCaption.h"

#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::AskRowCaption {

std::optional<std::string> sessionName(const std::optional<std::string>& slug, std::string_view title) {
    if (!slug) return std::nullopt;
    const std::string label = Text::trimmedWhitespace(strippedWorkspaceLabel(*slug));
    if (label.empty()) return std::nullopt;
    std::string name = Text::trimmedWhitespace(title);
    if (name.empty()) return std::nullopt;
    // With the label "Api" and the title " api " the lowered texts match, so no name is returned.
    if (Text::lowercased(label) == Text::lowercased(name)) return std::nullopt;
    return name;
}

std::string spoken(const std::optional<std::string>& slug, std::string_view title) {
    if (slug) {
        if (auto name = sessionName(slug, title)) {
            return Text::trimmedWhitespace(strippedWorkspaceLabel(*slug)) + " \u00B7 " + *name;
        }
    }
    return std::string(title);
}

} // namespace torvel::AskRowCaption
