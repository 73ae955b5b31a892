#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The small documents of the About page (release notes, notices) as blocks the view stacks:
// titles, headings, paragraphs, bullet items and table rows, each with its inline markup.
namespace torvel::LegalDocumentView {

struct Block {
    enum class Kind { title, heading, paragraph, bullet, tableRow };

    Kind kind = Kind::paragraph;
    // The text of every kind but a table row.
    std::string text;
    // A table row's cells, empty ones included.
    std::vector<std::string> cells;

    bool operator==(const Block&) const = default;
};

// One stretch of inline text with the styles that apply to it; `link` is empty outside a link.
struct InlineRun {
    std::string text;
    bool emphasis = false;
    bool strong = false;
    bool code = false;
    std::string link;

    bool operator==(const InlineRun&) const = default;
};

// The document's blocks, in order: every kind of line end ends a line, a blank line ends a paragraph.
std::vector<Block> blocks(std::string_view document);

// The cells of a trimmed line that starts with "|", none when it holds nothing but dashes, colons
// and blanks. Text after the last pipe is a cell too, so a row without its closing pipe keeps it.
std::optional<std::vector<std::string>> tableCells(std::string_view line);

// The text of a trimmed "- ", "* " or "<number>. " item; none for any other line.
std::optional<std::string> listItemBody(std::string_view line);

// The text with its emphasis, strong emphasis, inline code and links applied; a marker without its
// closing partner stays as written.
std::vector<InlineRun> inlineRuns(std::string_view text);

} // namespace torvel::LegalDocumentView
