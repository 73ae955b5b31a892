/*
 * Decides whether what a pane shows fits what a card knows, by comparing environment marks,
 * folders and title lines. A title line loses its leading glyph, is checked for a cut mark, and is
 * then compared whole or, when cut, as a prefix of the expected line. `idLessOccupantIsSameAgent`
 * joins these steps for one occupant, while `codexPaneEvidence` picks the roster rows a Codex
 * proof may use. Missing or blank input gives no match rather than a loose one.
 */
#include "TorvelCore/Jump/HerdrStrategy.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <array>

namespace torvel::HerdrStrategy {

namespace {

// Compared with the first code point of a line; the braille spinner frames are tested by range
// instead.
constexpr std::array<char32_t, 14> statusGlyphs{U'\u2733', U'\u273B', U'\u273D', U'\u2736', U'\u25D1',
                                                U'\u25D0', U'\u25D2', U'\u25D3', U'\u25CF', U'\u25CB',
                                                U'\u25C6', U'\u25C7', U'\u23FA', U'\u23F3'};

bool hasKey(const Environment& environment, std::string_view key) {
    return environment.find(std::string(key)) != environment.end();
}

// The cut mark a line ends with, tested in order; empty for none.
std::string_view truncationMark(std::string_view line) {
    for (const std::string_view mark : truncationMarks) {
        // The view points into the constant list, not into `line`, so it stays valid after the
        // line is gone.
        if (line.ends_with(mark)) return mark;
    }
    return {};
}

} // namespace

bool environmentProvesHerdr(const Environment& environment) {
    return std::any_of(herdrPaneMarkers.begin(), herdrPaneMarkers.end(),
                       [&](std::string_view key) { return hasKey(environment, key); });
}

// Presence alone counts here too: `TMUX` set to an empty string already makes this false.
bool envIsTrustworthy(const Environment& environment) {
    return std::none_of(multiplexerMarkers.begin(), multiplexerMarkers.end(),
                        [&](std::string_view key) { return hasKey(environment, key); });
}

std::optional<std::string> normalizedFolder(const std::optional<std::string>& path) {
    if (!path) return std::nullopt;
    const std::string trimmed = Text::trimmed(*path);
    if (trimmed.empty()) return std::nullopt;
    // The loop after this strips trailing slashes but stops at one character, so "/" survives as
    // the root while "/a/" and "/a" compare equal.
    std::string standardized = PathString::standardized(trimmed, TorvelHome::current().path);
    while (standardized.size() >= 2 && standardized.ends_with('/')) standardized.pop_back();
    if (standardized.empty()) return std::nullopt;
    return standardized;
}

std::string strippingLeadingStatusGlyph(const std::string& text) {
    if (text.empty()) return text;
    const std::u32string scalars = Text::scalars(text);
    const char32_t first = scalars.front();
    const bool braille = first >= U'\u2800' && first <= U'\u28FF';
    // Without a glyph the text goes back untouched, with its outer spaces still there.
    if (!braille && std::find(statusGlyphs.begin(), statusGlyphs.end(), first) == statusGlyphs.end()) return text;
    // The glyph is recognised by code point but dropped as a whole grapheme, so a variation
    // selector attached to it, as in U+2733 U+FE0F, goes with it instead of staying at the front
    // of the title.
    const std::vector<std::string> characters = Text::graphemes(text);
    std::string rest;
    for (std::size_t index = 1; index < characters.size(); ++index) rest += characters[index];
    return Text::trimmedSpacesAndTabs(rest);
}

bool occupantLineIsTruncated(const std::optional<std::string>& line) {
    if (!line) return false;
    const std::string trimmed = Text::trimmed(*line);
    return !trimmed.empty() && !truncationMark(trimmed).empty();
}

bool truncatedOccupantLineMatches(const std::optional<std::string>& line, const std::optional<std::string>& cardTitle,
                                  const std::optional<std::string>& cardCWD, bool stripLeadingGlyph) {
    if (!line) return false;
    const std::string trimmed = Text::trimmed(stripLeadingGlyph ? strippingLeadingStatusGlyph(*line) : *line);
    const std::string_view mark = truncationMark(trimmed);
    if (mark.empty() || !cardTitle) return false;
    const std::string title = Text::trimmed(*cardTitle);
    if (title.empty()) return false;
    const std::optional<std::string> folder = normalizedFolder(cardCWD);
    if (!folder) return false;
    const std::string component = PathString::lastPathComponent(*folder);
    if (component.empty()) return false;
    // For title "Fix login", folder "/src/torvel" and line "Fix login | tor…", the stem is "Fix
    // login | tor", the head "Fix login | " and the full line "Fix login | torvel", so it matches.
    // "Fix login | …" leaves a stem no longer than the head and is refused, since it shows nothing
    // of the folder. The mark is cut by its size in bytes, three for "…" in UTF-8.
    const std::string stem = trimmed.substr(0, trimmed.size() - mark.size());
    const std::string head = title + std::string(paneTitleSuffixSeparator);
    const std::string full = head + component;
    return stem.starts_with(head) && stem.size() > head.size() && full.starts_with(stem);
}

std::optional<std::string> occupantPaneTitle(const std::optional<std::string>& line) {
    if (!line) return std::nullopt;
    const std::string stripped = strippingLeadingStatusGlyph(*line);
    const std::string trimmed = Text::trimmed(stripped);
    if (trimmed.empty()) return std::nullopt;
    // The last separator counts, so "a | b | repo" gives "a | b". The search uses the untrimmed
    // text: in " | repo" the separator is found at 0 and the title is empty, whereas the trimmed
    // "| repo" would hold no separator and pass as a title.
    const std::size_t separator = stripped.rfind(paneTitleSuffixSeparator);
    if (separator == std::string::npos) return trimmed;
    std::string title = Text::trimmed(stripped.substr(0, separator));
    if (title.empty()) return std::nullopt;
    return title;
}

bool idLessOccupantIsSameAgent(const HerdrUnjoinableOccupant& occupant, const std::optional<std::string>& cardCWD,
                               const std::optional<std::string>& cardTitle) {
    // Codex panes are judged by the Codex proof's own title rule; the folder and title tests below
    // are for other agents.
    if (occupant.agent == std::optional<std::string>("codex")) {
        return CodexPaneProof::titleMatches(occupant, cardCWD, cardTitle);
    }
    const std::optional<std::string> occupantFolder = normalizedFolder(occupant.cwd);
    const std::optional<std::string> cardFolder = normalizedFolder(cardCWD);
    // Two unknown folders do not count as the same folder.
    if (!occupantFolder || !cardFolder || *occupantFolder != *cardFolder) return false;
    if (!cardTitle) return false;
    const std::string title = Text::trimmed(*cardTitle);
    if (title.empty()) return false;
    // A cut line can't equal the full title, so it is compared as a prefix, which also brings in
    // the folder's name.
    if (occupantLineIsTruncated(occupant.terminalTitleStripped)) {
        return truncatedOccupantLineMatches(occupant.terminalTitleStripped, title, cardFolder, true);
    }
    const std::optional<std::string> paneTitle = occupantPaneTitle(occupant.terminalTitleStripped);
    return paneTitle && *paneTitle == title;
}

std::vector<HerdrUnjoinableOccupant> codexPaneEvidence(const HerdrRoster& in) {
    std::vector<HerdrUnjoinableOccupant> rows;
    for (const HerdrAgent& agent : in.agents) {
        rows.push_back(HerdrUnjoinableOccupant{agent.paneID, agent.cwd, agent.terminalTitleStripped, agent.agent});
    }
    for (const auto& [pane, occupant] : in.unjoinableOccupants) rows.push_back(occupant);
    std::map<std::string, int> perPane;
    // Rows are counted before the Codex filter, so a pane with one Codex row and one of another
    // agent has a count of 2 and yields no evidence. Filtering first would make that shared pane
    // look like a Codex pane.
    for (const HerdrUnjoinableOccupant& row : rows) ++perPane[row.paneID];
    std::vector<HerdrUnjoinableOccupant> evidence;
    for (HerdrUnjoinableOccupant& row : rows) {
        if (perPane[row.paneID] == 1 && row.agent == std::optional<std::string>("codex")) evidence.push_back(std::move(row));
    }
    return evidence;
}

} // namespace torvel::HerdrStrategy
