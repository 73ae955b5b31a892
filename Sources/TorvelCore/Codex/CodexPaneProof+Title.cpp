/*
 * Judges whether the title a herdr pane shows belongs to a card, and tallies that evidence for the
 * log. Both sides are first brought to one form: codexLine and titlePart peel the pane's line down
 * to the title, while comparedTitle shortens the card's title as the terminal does.
 * titleAssessment then gives one of three answers, so a line that is too bare or too cut to judge
 * stays apart from one that names another conversation. titleMatches and counts accept a row only
 * when its folder agrees as well.
 */
#include "TorvelCore/Codex/CodexPaneProof.h"

#include "TorvelCore/Jump/HerdrStrategy.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <array>

namespace torvel::CodexPaneProof {

namespace {

// Lengths are in graphemes, not bytes. A title of 48 is compared whole; one of 49 becomes its
// first 45 plus three dots, which is 48 again.
constexpr std::size_t longestWholeTitle = 48;
constexpr std::size_t cutTitleLength = 45;
constexpr std::array<std::string_view, 2> actionRequiredPrefixes{"[ ! ] Action Required | ",
                                                                 "[ . ] Action Required | "};

bool isBraille(char32_t c) { return c >= U'\u2800' && c <= U'\u28FF'; }

// The card's title as Codex's terminal title shows it: cut to 45 characters and "..." past 48.
std::string comparedTitle(const std::string& trimmedTitle) {
    if (Text::graphemeCount(trimmedTitle) <= longestWholeTitle) return trimmedTitle;
    return Text::graphemePrefix(trimmedTitle, cutTitleLength) + "...";
}

// The part of a pane title that Codex writes, without status glyph or action prefix.
std::optional<std::string> codexLine(const std::optional<std::string>& title) {
    if (!title) return std::nullopt;
    std::string line = HerdrStrategy::strippingLeadingStatusGlyph(*title);
    // At most one prefix is removed, and then a separator must remain. "[ ! ] Action Required |
    // Fix login | app" leaves "Fix login | app", but "[ ! ] Action Required | app" leaves a lone
    // "app" that could be title or folder, so it gives none.
    for (const std::string_view prefix : actionRequiredPrefixes) {
        if (!line.starts_with(prefix)) continue;
        line.erase(0, prefix.size());
        if (!Text::contains(line, HerdrStrategy::paneTitleSuffixSeparator)) return std::nullopt;
        break;
    }
    line = Text::trimmed(line);
    if (line.empty()) return std::nullopt;
    return line;
}

// The line before its last " | ", without a trailing space and spinner frame.
std::string titlePart(const std::string& line) {
    std::string kept = line;
    // The last separator counts because a title may hold one itself: "a | b | app" keeps "a | b".
    if (const std::size_t separator = kept.rfind(HerdrStrategy::paneTitleSuffixSeparator); separator != std::string::npos) {
        kept.resize(separator);
    }
    const std::u32string scalars = Text::scalars(kept);
    // Works on scalars because a Braille character takes three bytes in UTF-8. The folder suffix
    // must be gone already, or the spinner would not stand at the end.
    if (scalars.size() >= 2 && scalars[scalars.size() - 2] == U' ' && isBraille(scalars.back())) {
        kept = Text::utf8(std::u32string_view(scalars).substr(0, scalars.size() - 2));
    }
    return kept;
}

std::optional<std::string> folderName(const std::optional<std::string>& cardCWD) {
    const std::optional<std::string> folder = HerdrStrategy::normalizedFolder(cardCWD);
    if (!folder) return std::nullopt;
    return PathString::lastPathComponent(*folder);
}

bool endsCut(const std::string& line) {
    return std::any_of(HerdrStrategy::truncationMarks.begin(), HerdrStrategy::truncationMarks.end(),
                       [&](std::string_view mark) { return line.ends_with(mark); });
}

// An absent folder, or one that cannot be normalized, matches nothing, not even another absent
// one.
bool foldersMatch(const std::optional<std::string>& one, const std::optional<std::string>& other) {
    const std::optional<std::string> first = HerdrStrategy::normalizedFolder(one);
    return first && first == HerdrStrategy::normalizedFolder(other);
}

} // namespace

TitleAssessment titleAssessment(const std::optional<std::string>& line, const std::optional<std::string>& cardTitle,
                                const std::optional<std::string>& cardCWD) {
    if (!cardTitle) return TitleAssessment::inconclusive;
    const std::string title = Text::trimmed(*cardTitle);
    if (title.empty()) return TitleAssessment::inconclusive;
    const std::optional<std::string> shown = codexLine(line);
    if (!shown) return TitleAssessment::inconclusive;
    const std::optional<std::string> folder = folderName(cardCWD);
    const bool hasSeparator = Text::contains(*shown, HerdrStrategy::paneTitleSuffixSeparator);
    // A title that shows only the folder says nothing about the conversation.
    if (!hasSeparator && folder && *shown == *folder) return TitleAssessment::inconclusive;

    if (HerdrStrategy::occupantLineIsTruncated(*shown)) {
        if (HerdrStrategy::truncatedOccupantLineMatches(*shown, title, cardCWD, false)) return TitleAssessment::matches;
        // What is left without its mark must begin the full line this card would give. With title
        // "Fix login" and folder "app" that is "Fix login | app": the stem "Fix lo" fits and stays
        // inconclusive, while "Add lo" contradicts.
        std::string stem = *shown;
        for (const std::string_view mark : HerdrStrategy::truncationMarks) {
            if (stem.ends_with(mark)) {
                stem.resize(stem.size() - mark.size());
                break;
            }
        }
        const std::string expected =
            comparedTitle(title) + std::string(HerdrStrategy::paneTitleSuffixSeparator) + folder.value_or("");
        return expected.starts_with(stem) ? TitleAssessment::inconclusive : TitleAssessment::contradicts;
    }

    const std::string kept = titlePart(*shown);
    if (kept.empty()) return TitleAssessment::inconclusive;
    const std::u32string scalars = Text::scalars(kept);
    // Only spinner frames stand where the title would be, so there is nothing to compare yet.
    if (std::all_of(scalars.begin(), scalars.end(), isBraille)) return TitleAssessment::inconclusive;
    return kept == comparedTitle(title) ? TitleAssessment::matches : TitleAssessment::contradicts;
}

// An inconclusive title counts as no match here, because no process backs the row.
bool titleMatches(const HerdrUnjoinableOccupant& row, const std::optional<std::string>& cardCWD,
                  const std::optional<std::string>& cardTitle) {
    return foldersMatch(cardCWD, row.cwd) &&
           titleAssessment(row.terminalTitleStripped, cardTitle, cardCWD) == TitleAssessment::matches;
}

Counts counts(const std::optional<std::vector<HerdrUnjoinableOccupant>>& rows, const std::optional<std::string>& cardCWD,
              const std::optional<std::string>& cardTitle) {
    const std::string title = Text::trimmed(cardTitle.value_or(""));
    Counts result;
    result.cardTitlePresent = !title.empty();
    if (!rows) return result;
    result.codexRows = static_cast<std::int64_t>(rows->size());
    // A list that is present, even an empty one, counts from 0, which the log can tell from the -1
    // of no list.
    result.folderMatches = 0;
    result.titleMatches = 0;
    const bool titleIsCut = Text::graphemeCount(title) > longestWholeTitle;
    for (const HerdrUnjoinableOccupant& row : *rows) {
        if (!foldersMatch(cardCWD, row.cwd)) continue;
        ++result.folderMatches;
        if (titleAssessment(row.terminalTitleStripped, title, cardCWD) == TitleAssessment::matches) ++result.titleMatches;
        // lineCut stays true once a row in the folder sets it. The match counts above must come
        // before this skip, or later rows would go uncounted.
        if (result.lineCut) continue;
        if (const std::optional<std::string> line = codexLine(row.terminalTitleStripped)) {
            // A line counts as cut when it ends in a truncation mark, or when the card's title is
            // over 48 graphemes and the pane shows its shortened form.
            result.lineCut = endsCut(*line) || (titleIsCut && titlePart(*line) == comparedTitle(title));
        }
    }
    return result;
}

std::string Counts::logLine() const {
    // Spells the flags as words; std::to_string would print them as 1 and 0.
    const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    return "codex pane proof codexRows=" + std::to_string(codexRows) + " folderMatches=" +
           std::to_string(folderMatches) + " titleMatches=" + std::to_string(titleMatches) +
           " cardTitlePresent=" + flag(cardTitlePresent) + " lineCut=" + flag(lineCut);
}

} // namespace torvel::CodexPaneProof
