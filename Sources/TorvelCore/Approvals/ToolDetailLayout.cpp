/*
 * Turns a tool call's JSON input into the styled lines of its detail view. The tool name picks a
 * branch, which reads the fields it knows in a fixed order and appends a line for each one that is
 * present and usable. Tools without a branch of their own get plain key and value rows. The
 * caller's line limit replaces the branch defaults, except on path and range lines, which stay at
 * one line.
 */
#include "TorvelCore/Approvals/ToolDetailLayout.h"

#include "TorvelCore/Card/CommandSummary.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <cmath>
#include <cstdint>

namespace torvel {

namespace {

const ThemeColor white(1, 1, 1, 1);

// Expects an object; make checks that once before any branch reads a field.
std::optional<std::string> stringEntry(const JSON& input, const char* key) {
    const auto found = input.find(key);
    if (found == input.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// A JSON number that is exactly an integer within the signed 64-bit range.
std::optional<std::int64_t> integerValue(const JSON& value) {
    // is_number_integer is also true for unsigned numbers, so they are kept out here and get their
    // own range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const std::uint64_t unsignedValue = value.get<std::uint64_t>();
        // Without this check a value above the signed maximum would turn negative in the cast.
        if (unsignedValue > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(unsignedValue);
    }
    // A float counts only when it is whole: 10.0 is taken as 10, while 10.5 gives none.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^63 is the first double past the range; every double below it in magnitude converts.
        if (!std::isfinite(number) || std::trunc(number) != number || number >= 9223372036854775808.0 ||
            number < -9223372036854775808.0) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

// Text is shown without JSON quotes; any other value appears as its JSON form, such as true or
// [1,2].
std::string textOf(const JSON& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

ToolDetailLine pathLine(std::string path, ThemeColor color) {
    ToolDetailLine line;
    line.kind = ToolDetailLine::Kind::path;
    line.text = std::move(path);
    line.textColor = color;
    line.lineLimit = 1;
    // Long paths lose their beginning, so the file name at the end stays visible.
    line.truncatesAtHead = true;
    return line;
}

ToolDetailLine markedLine(ToolDetailLine::Kind kind, std::string mark, ThemeColor markColor, std::string text,
                          ThemeColor textColor, std::optional<int> lineLimit) {
    ToolDetailLine line;
    line.kind = kind;
    line.mark = std::move(mark);
    line.markColor = markColor;
    line.text = std::move(text);
    line.textColor = textColor;
    line.lineLimit = lineLimit;
    return line;
}

} // namespace

std::optional<std::string> ToolDetailLayout::rangeText(const JSON& offset, const JSON& limit,
                                                       const std::string& linesWord) {
    const std::optional<std::int64_t> start = integerValue(offset);
    const std::optional<std::int64_t> count = integerValue(limit);
    if (!start || !count) return std::nullopt;
    std::int64_t first = 0;
    std::int64_t last = 0;
    // The offset is taken as the number of lines before the range: offset 10 with limit 5 reads 11
    // to 15. Sums that would leave the 64-bit range give no text instead of a wrapped number.
    if (__builtin_add_overflow(*start, std::int64_t{1}, &first) || __builtin_add_overflow(*start, *count, &last)) {
        return std::nullopt;
    }
    return linesWord + " " + std::to_string(first) + "\u2013" + std::to_string(last);
}

ToolDetailLayout ToolDetailLayout::make(std::string_view tool, const std::optional<JSON>& toolInput,
                                        std::optional<int> maxLines, bool showsDescription,
                                        const std::string& linesWord) {
    ToolDetailLayout layout;
    // Set before the input is checked, so even a layout without lines carries its tool's spacing.
    layout.spacing = tool == "Edit" || tool == "Write" ? 3 : 2;
    if (!toolInput || !toolInput->is_object()) return layout;
    const JSON& input = *toolInput;
    // The fallback applies only when the caller sets no limit; a given limit wins even if it is
    // larger.
    const auto limitOr = [&](int fallback) { return maxLines ? maxLines : std::optional<int>(fallback); };
    const ThemeColor accent = TorvelTheme::toolDetailAccent(tool);

    if (tool == "Bash") {
        if (const std::optional<std::string> command = stringEntry(input, "command")) {
            // Cut at the line limit the way the session card's rows cut it, so both say how many
            // lines follow.
            std::string shown = *command;
            std::size_t hidden = 0;
            // Without a limit the command stays whole and no hidden lines are counted.
            if (maxLines) {
                const CommandSummary summary = CommandSummary::make(*command, *maxLines);
                shown.clear();
                for (const std::string& kept : summary.shownLines) shown += (shown.empty() ? "" : "\n") + kept;
                hidden = static_cast<std::size_t>(summary.hiddenLineCount);
            }
            ToolDetailLine line = markedLine(ToolDetailLine::Kind::command, "$", TorvelTheme::diffAdded,
                                             std::move(shown), white.withAlpha(0.85), maxLines);
            // The cut lines are no longer in the text, so their number has to travel beside it.
            line.hiddenLines = hidden;
            layout.lines.push_back(std::move(line));
        }
        if (const std::optional<std::string> description = stringEntry(input, "description");
            description && showsDescription && !description->empty()) {
            ToolDetailLine line;
            line.kind = ToolDetailLine::Kind::description;
            line.text = *description;
            line.textColor = TorvelTheme::textSecondary;
            line.monospaced = false;
            // No fallback here or on the command line: without a caller's limit, both leave the
            // line limit unset.
            line.lineLimit = maxLines;
            layout.lines.push_back(std::move(line));
        }
    } else if (tool == "Edit") {
        if (const std::optional<std::string> path = stringEntry(input, "file_path")) {
            layout.lines.push_back(pathLine(*path, TorvelTheme::textTertiary));
        }
        // The removed text comes before the added one, and each side is cut to diffCharacters on
        // its own. An empty string is still text, so it gives a line with only its mark.
        if (const std::optional<std::string> old = stringEntry(input, "old_string")) {
            layout.lines.push_back(markedLine(ToolDetailLine::Kind::diff, "\u2212", TorvelTheme::diffRemoved,
                                              Text::graphemePrefix(*old, diffCharacters), TorvelTheme::diffRemoved,
                                              limitOr(2)));
        }
        if (const std::optional<std::string> fresh = stringEntry(input, "new_string")) {
            layout.lines.push_back(markedLine(ToolDetailLine::Kind::diff, "+", TorvelTheme::diffAdded,
                                              Text::graphemePrefix(*fresh, diffCharacters), TorvelTheme::diffAdded,
                                              limitOr(2)));
        }
    } else if (tool == "Write") {
        if (const std::optional<std::string> path = stringEntry(input, "file_path")) {
            layout.lines.push_back(pathLine(*path, TorvelTheme::textTertiary));
        }
        if (const std::optional<std::string> content = stringEntry(input, "content")) {
            ToolDetailLine line;
            line.kind = ToolDetailLine::Kind::content;
            // Cutting by grapheme keeps a character built from several code points whole at the
            // end of the text.
            line.text = Text::graphemePrefix(*content, contentCharacters);
            line.textColor = white.withAlpha(0.6);
            line.lineLimit = limitOr(4);
            layout.lines.push_back(std::move(line));
        }
    } else if (tool == "Read") {
        if (const std::optional<std::string> path = stringEntry(input, "file_path")) {
            layout.lines.push_back(pathLine(*path, white.withAlpha(0.7)));
        }
        const auto offset = input.find("offset");
        const auto limit = input.find("limit");
        // A range needs both fields. If one is missing, or rangeText refuses a value such as 10.5,
        // the path stands alone.
        if (offset != input.end() && limit != input.end()) {
            if (std::optional<std::string> range = rangeText(*offset, *limit, linesWord)) {
                ToolDetailLine line;
                line.kind = ToolDetailLine::Kind::range;
                line.text = std::move(*range);
                line.textColor = TorvelTheme::textTertiary;
                line.monospaced = false;
                line.lineLimit = 1;
                layout.lines.push_back(std::move(line));
            }
        }
    } else if (tool == "Grep" || tool == "Glob") {
        if (const std::optional<std::string> pattern = stringEntry(input, "pattern")) {
            // Grep's pattern gets a "/" mark in the full accent and slightly faded text; Glob's
            // has an empty mark and text in the full accent.
            if (tool == "Grep") {
                layout.lines.push_back(markedLine(ToolDetailLine::Kind::patternRow, "/", accent, *pattern,
                                                  accent.withAlpha(0.8), limitOr(2)));
            } else {
                layout.lines.push_back(
                    markedLine(ToolDetailLine::Kind::patternLine, "", accent, *pattern, accent, limitOr(2)));
            }
        }
        // These tools name their place "path", not "file_path", and it follows the pattern.
        if (const std::optional<std::string> path = stringEntry(input, "path")) {
            layout.lines.push_back(pathLine(*path, TorvelTheme::textTertiary));
        }
    } else {
        // The object's keys come sorted by their UTF-8 bytes, the ascending string order.
        for (const auto& [key, value] : input.items()) {
            // Tested before a row is built, so exactly keyValueRows rows can appear; later keys
            // are dropped without a sign that more exist.
            if (layout.lines.size() == keyValueRows) break;
            ToolDetailLine line;
            line.kind = ToolDetailLine::Kind::keyValue;
            line.key = key;
            line.markColor = TorvelTheme::requestMetadata;
            // The value is turned into text first and cut afterwards, so a long nested object may
            // end in the middle of its JSON.
            line.text = Text::graphemePrefix(textOf(value), valueCharacters);
            line.textColor = white.withAlpha(0.6);
            line.lineLimit = limitOr(2);
            layout.lines.push_back(std::move(line));
        }
    }
    return layout;
}

} // namespace torvel
